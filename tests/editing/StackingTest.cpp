/*
 * Checks how the stacking helpers reorder the active and passive lists and build the drawing
 * order. The fixture puts the value and button watches in the active list and the static text,
 * shape and image in the passive one.
 */
#include "editing/Stacking.h"

#include "watches/WatchTypes.h"

#include <gtest/gtest.h>

namespace orvane::testing {
namespace {

struct StackingTest : ::testing::Test {
    StackingTest() {
        const QString types[] = {WatchType::RamValue, WatchType::RamButton, WatchType::StaticText,
                                 WatchType::Shape, WatchType::Image};
        for (int i = 0; i < 5; ++i) {
            models[i].DataRecord.WatchType = types[i];
            (i < 2 ? active : passive).append(&models[i]);
        }
    }
    TWatchModel models[5];
    TWatchList active, passive;
};

TEST_F(StackingTest, ForegroundPutsTheSelectionFirstInItsListAndBackgroundLast) {
    // Each selected watch goes to the front of the list holding it, and background moves to the
    // end; a call that changes nothing returns false.
    EXPECT_TRUE(MoveToForeground(active, passive, {&models[1], &models[4]}));
    EXPECT_EQ(active, (TWatchList{&models[1], &models[0]}));
    EXPECT_EQ(passive, (TWatchList{&models[4], &models[2], &models[3]}));
    EXPECT_FALSE(MoveToForeground(active, passive, {&models[1]})) << "already in front";
    EXPECT_TRUE(MoveToBackground(active, passive, {&models[4]}));
    EXPECT_EQ(passive, (TWatchList{&models[2], &models[3], &models[4]}));
}

TEST_F(StackingTest, ShapesLieBehindWatchesAndDecorationsPassClicksOnlyOutsideTheEditor) {
    // Back to front.
    EXPECT_EQ(StackingOrder(active, passive, false),
              (TWatchList{&models[3], &models[1], &models[0], &models[4], &models[2]}));
    EXPECT_EQ(StackingOrder(active, passive, true),
              (TWatchList{&models[4], &models[2], &models[3], &models[1], &models[0]}));
    EXPECT_TRUE(PassesClicks(models[2], false));
    EXPECT_FALSE(PassesClicks(models[2], true));
    EXPECT_FALSE(PassesClicks(models[1], false)) << "buttons stay pressable in run mode";
}

}  // namespace
}  // namespace orvane::testing

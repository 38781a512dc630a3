// The screen's geometry and the main window's input rules: resolution texts, scroll
// extents, the height of an unlimited screen, fitting elements into columns, the button
// types the level gates, F1 … F8, dropped files and the mouse hook's pick.
#include "mainwindow/ScreenLayout.h"
#include "mainwindow/ShellInput.h"

#include <gtest/gtest.h>

namespace orvane {
namespace {

// An empty optional stands for an unlimited or unreadable dimension.
struct TResolutionRow {
    const char* Text;
    std::optional<int> X, Y;
};

class Resolution : public ::testing::TestWithParam<TResolutionRow> {};

// Per the rows: the separator and "Infinity" are matched in any letter case. An unreadable part
// becomes unlimited without spoiling the other part. "-5x0" gives neither value, and a third part,
// as in "800x600x1", is ignored.
TEST_P(Resolution, ReadsWidthAndHeightWithUnreadablePartsUnlimited) {
    const TResolution resolution = ParseResolution(QString::fromLatin1(GetParam().Text));
    EXPECT_EQ(resolution.Visual_XRes, GetParam().X) << GetParam().Text;
    EXPECT_EQ(resolution.Visual_YRes, GetParam().Y) << GetParam().Text;
}

INSTANTIATE_TEST_SUITE_P(Rows, Resolution,
                         ::testing::Values(TResolutionRow{"1024x768", 1024, 768},
                                           TResolutionRow{"1024xInfinity", 1024, std::nullopt},
                                           TResolutionRow{"1280XINFINITY", 1280, std::nullopt},
                                           TResolutionRow{"Infinityx600", std::nullopt, 600},
                                           TResolutionRow{"", std::nullopt, std::nullopt},
                                           TResolutionRow{"garbage", std::nullopt, std::nullopt},
                                           TResolutionRow{"-5x0", std::nullopt, std::nullopt},
                                           TResolutionRow{"800x600x1", 800, 600}));

// Worked numbers with frame {16, 30, 40, 20}: width 1024 + 16 = 1040 and height 768 - 40 - 20 + 30
// = 738. An unlimited resolution yields 0 for both extents regardless of the frame.
TEST(ScreenExtents, AddTheWindowFrameToTheNominalSize) {
    const TScreenFrame frame{16, 30, 40, 20};
    const TScrollExtents fixed = CalcResolution(ParseResolution(QStringLiteral("1024x768")), frame);
    EXPECT_EQ(fixed.XRes, 1040);
    EXPECT_EQ(fixed.YRes, 768 - 40 - 20 + 30);
    const TScrollExtents open = CalcResolution(ParseResolution(QStringLiteral("Infinity")), frame);
    EXPECT_EQ(open.XRes, 0);
    EXPECT_EQ(open.YRes, 0);
}

// The lowest bottom edge is 860 + 40 = 900, and the expectations add 20 to it (920). True adds a
// further 300 (1220), and the second argument is added on top (100 gives 1020). With no elements
// the result is just the 20.
TEST(ScreenExtents, AnUnlimitedHeightFollowsTheLowestElement) {
    const std::vector<QRect> elements{{10, 10, 50, 20}, {100, 860, 80, 40}, {300, 400, 10, 10}};
    EXPECT_EQ(UnlimitedScreenHeight(elements, 0, false), 920);
    EXPECT_EQ(UnlimitedScreenHeight(elements, 0, true), 1220);
    EXPECT_EQ(UnlimitedScreenHeight(elements, 100, false), 1020);
    EXPECT_EQ(UnlimitedScreenHeight({}, 0, false), 20);
}

// Traced: the rightmost inside edge is 600 + 100 = 700, so the first column sits at 705 and starts
// at y 5. Element 1 (height 20) pushes the next slot to 5 + 20 + 5 = 30, and element 2 (height
// 300) to 335. After element 3 the slot would begin at 640, past the height of 600, so element 4
// opens a column 100 further right at 805.
TEST(Fitting, MovesOutsideElementsIntoColumnsRightOfTheRightmostInside) {
    const TResolution size = ParseResolution(QStringLiteral("800x600"));
    // Inside up to 700; one beyond the width; three taller ones beyond the height.
    const std::vector<QRect> elements{{600, 10, 100, 20},  {780, 10, 100, 20}, {10, 590, 50, 300},
                                      {10, 700, 50, 300}, {10, 900, 50, 300}, {10, 10, 50, 50}};
    const TFitPlan plan = PlanFitting(elements, size);
    EXPECT_TRUE(plan.AnyOutside);
    EXPECT_EQ(plan.RightmostInside, 700);
    // Elements fully inside get an empty optional rather than a place.
    EXPECT_FALSE(plan.NewPlaces[0]);
    EXPECT_EQ(plan.NewPlaces[1], QPoint(705, 5));
    EXPECT_EQ(plan.NewPlaces[2], QPoint(705, 30));
    EXPECT_EQ(plan.NewPlaces[3], QPoint(705, 335));  // the slot reaches 640: next column
    EXPECT_EQ(plan.NewPlaces[4], QPoint(805, 5));
    EXPECT_FALSE(plan.NewPlaces[5]);
}

// With an unlimited height no y counts as outside, even 5000.
TEST(Fitting, NothingOutsideAnUnlimitedHeight) {
    const TFitPlan plan = PlanFitting({{10, 5000, 50, 50}}, ParseResolution(QStringLiteral("1024xInfinity")));
    EXPECT_FALSE(plan.AnyOutside);
    EXPECT_FALSE(plan.NewPlaces[0]);
}

// All five gated types pass in mixed and upper case. Non-button types and the empty string do not.
TEST(ButtonLevels, GatesAllFiveButtonTypesInAnyLetterCase) {
    for (const char* type : {"ram button", "clear history button", "e2prom button", "flag button",
                             "Read Error Log Button", "RAM BUTTON"})
        EXPECT_TRUE(IsLevelGatedButton(QString::fromLatin1(type))) << type;
    for (const char* type : {"ram value", "shape", "gauge", ""})
        EXPECT_FALSE(IsLevelGatedButton(QString::fromLatin1(type))) << type;
}

// Keys 1 to 8 map to entry key minus 1, and only when that entry exists: F3 needs at least three
// entries. F9 and key 0 select nothing even with 20 entries.
TEST(FunctionKeys, SelectAnExistingEntryOnly) {
    EXPECT_EQ(FunctionKeyEntry(1, 3), 0);
    EXPECT_EQ(FunctionKeyEntry(3, 3), 2);
    EXPECT_EQ(FunctionKeyEntry(3, 2), std::nullopt);
    EXPECT_EQ(FunctionKeyEntry(8, 20), 7);
    EXPECT_EQ(FunctionKeyEntry(9, 20), std::nullopt);
    EXPECT_EQ(FunctionKeyEntry(0, 20), std::nullopt);
}

// Only the first dropped file is considered, so an XML file first refuses the drop even though a
// CSV follows. The extension check ignores case, and an empty drop gives neither a file nor a
// refusal text.
TEST(DroppedFiles, OnlyTheFirstAndOnlyCsv) {
    EXPECT_EQ(ChooseDroppedFile({QStringLiteral("/a/one.csv"), QStringLiteral("/a/two.csv")}).File,
              QStringLiteral("/a/one.csv"));
    EXPECT_EQ(ChooseDroppedFile({QStringLiteral("/a/ONE.CSV")}).File, QStringLiteral("/a/ONE.CSV"));
    const TDropChoice refused = ChooseDroppedFile({QStringLiteral("/a/p.xml"), QStringLiteral("/a/two.csv")});
    EXPECT_TRUE(refused.File.isEmpty());
    EXPECT_EQ(refused.Refusal, QStringLiteral("Allowed only the CSV files"));
    EXPECT_TRUE(ChooseDroppedFile({}).File.isEmpty());
    EXPECT_TRUE(ChooseDroppedFile({}).Refusal.isEmpty());
}

// The result is an active index, or active.size() plus a passive index. At (20, 20) the invisible
// active[0] is skipped and passives 0 to 2 all contain the point. Passives 1 and 2 tie as the
// smallest (30 x 30), and the expectation of 3 means the first of equals wins. At (7, 7) the
// invisible passive 3 is skipped, leaving the 400 x 400 passive 0.
TEST(MouseHook, PicksVisibleActiveFirstThenTheSmallestPassive) {
    const std::vector<TPickCandidate> active{{{0, 0, 100, 100}, false}, {{50, 50, 100, 100}, true}};
    const std::vector<TPickCandidate> passive{{{0, 0, 400, 400}, true}, {{10, 10, 30, 30}, true},
                                              {{10, 10, 30, 30}, true}, {{5, 5, 10, 10}, false}};
    EXPECT_EQ(PickElement(active, passive, {60, 60}), 1u);               // the visible active one
    EXPECT_EQ(PickElement(active, passive, {20, 20}), 2u + 1u);          // invisible active skipped
    EXPECT_EQ(PickElement(active, passive, {7, 7}), 2u + 0u);            // invisible small passive skipped
    EXPECT_EQ(PickElement(active, passive, {300, 300}), 2u + 0u);
    EXPECT_EQ(PickElement(active, passive, {500, 500}), std::nullopt);
}

}  // namespace
}  // namespace orvane

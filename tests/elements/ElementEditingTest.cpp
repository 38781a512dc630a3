// The editor's rules for one element: zones, cursors, grid moves, bounds, the resize
// floor and the pop-up menus' states.
#include "elements/ElementEditing.h"
#include "watches/WatchTypes.h"

#include <gtest/gtest.h>

namespace orvane {
namespace {

TEST(PressZoneTest, FirstMatchingZoneWins) {
    struct TCase {
        int x, y, w, h, mode;
    } const cases[] = {
        {3, 3, 100, 50, rmTopLeft},      {5, 5, 100, 50, rmTopLeft},
        {50, 2, 100, 50, rmTop},         {50, 25, 100, 50, rmMove},
        {20, 2, 40, 40, rmTop},          // no middle handle drawn there, still the zone
        {97, 2, 100, 50, rmTopRight},    {2, 47, 100, 50, rmBottomLeft},
        {97, 47, 100, 50, rmBottomRight}, {50, 47, 100, 50, rmBottom},
        {2, 25, 100, 50, rmLeft},        {97, 25, 100, 50, rmRight},
        {48, 2, 100, 50, rmTop},         {47, 2, 100, 50, rmMove},  // 47 < x < 53 only
        {2, 22, 100, 50, rmMove},        // y at half − 3 is outside
    };
    // Zones are tested in a fixed order, so a point inside both a corner and an edge zone gets the
    // corner. Cases use 100 by 50 unless given: the top middle zone needs x strictly between 47
    // and 53, the left edge y strictly between 22 and 28.
    for (const TCase& c : cases)
        EXPECT_EQ(PressZone(c.x, c.y, c.w, c.h), c.mode) << c.x << "," << c.y << " on " << c.w
                                                         << "x" << c.h;
}

// With two elements selected even a corner shows Move; with none or one, the zone's cursor is
// shown.
TEST(CursorZoneTest, CornersEdgesAndSelections) {
    struct TCase {
        int x, y, selected;
        TEditCursor cursor;
    } const cases[] = {
        {2, 2, 1, TEditCursor::DiagonalNwSe},  {97, 47, 1, TEditCursor::DiagonalNwSe},
        {97, 2, 1, TEditCursor::DiagonalNeSw}, {2, 47, 0, TEditCursor::DiagonalNeSw},
        {50, 2, 1, TEditCursor::Vertical},     {50, 47, 1, TEditCursor::Vertical},
        {2, 25, 1, TEditCursor::Horizontal},   {50, 25, 1, TEditCursor::Move},
        {2, 2, 2, TEditCursor::Move},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(CursorZone(c.x, c.y, 100, 50, c.selected), c.cursor) << c.x << "," << c.y;
}

TEST(GridTest, StepSnapAndMoveOffset) {
    // Without the grid, with the third flag set, or with a size of 0, the step is 1.
    EXPECT_EQ(GridStep(10, true, false), 10);
    EXPECT_EQ(GridStep(10, false, false), 1);
    EXPECT_EQ(GridStep(10, true, true), 1);
    EXPECT_EQ(GridStep(0, true, false), 1);
    // Snap truncates towards zero: 27 becomes 20 and -27 becomes -20.
    EXPECT_EQ(Snap(27, 10), 20);
    EXPECT_EQ(Snap(-27, 10), -20);  // towards zero
    // The offset is the mouse minus the press point, snapped: (30−15, 20−5) = (15, 15) gives (10,
    // 10); (5, −5) gives (0, 0); (−15, −25) gives (−10, −20).
    EXPECT_EQ(MoveOffset({15, 5}, {30, 20}, 10), QPoint(10, 10));
    EXPECT_EQ(MoveOffset({15, 5}, {20, 0}, 10), QPoint(0, 0));
    EXPECT_EQ(MoveOffset({15, 25}, {0, 0}, 10), QPoint(-10, -20));
}

TEST(BoundsTest, NormalWindowByResolutionMaximisedByWindow) {
    // In a normal window the limits come from the resolution and the offset: 1024 − 30 = 994, 768
    // − 40 = 728, and −30 and −40 on the left and top.
    const TScreenBounds normal = MoveBounds(false, {1000, 800}, {1024, 768}, {30, 40});
    EXPECT_EQ(normal.MinLeft, -30);
    EXPECT_EQ(normal.MaxRight, 994);
    EXPECT_EQ(normal.MinTop, -40);
    EXPECT_EQ(normal.MaxBottom, 728);
    const TScreenBounds maximised = MoveBounds(true, {1000, 800}, {1024, 768}, {30, 40});
    EXPECT_EQ(maximised.MaxRight, 1000);
    EXPECT_EQ(maximised.MaxBottom, 700);

    const TScreenBounds screen{0, 200, 0, 100};
    // With grid 10, left −15 is pulled to 0 and top 5 ends at 0; 175 + 50 passes 200, so the left
    // becomes 150, and 95 + 20 passes 100, so the top becomes 80.
    EXPECT_EQ(KeepOnScreen({-15, 5, 50, 20}, screen, 10), QRect(0, 0, 50, 20));
    EXPECT_EQ(KeepOnScreen({175, 95, 50, 20}, screen, 10), QRect(150, 80, 50, 20));
    EXPECT_EQ(KeepOnScreen({33, 47, 50, 20}, screen, 1), QRect(33, 47, 50, 20));
}

// An edge follows the mouse only if at least 10 pixels stay; otherwise that dimension keeps its
// old value, so a corner drag can change one dimension alone.
TEST(ResizeTest, EdgesFollowTheMouseDownToTenPixels) {
    const QRect rect(100, 100, 50, 40);
    struct TCase {
        int mode;
        QPoint mouse;
        QRect result;
    } const cases[] = {
        {rmRight, {180, 0}, {100, 100, 80, 40}},
        {rmRight, {105, 0}, rect},               // would leave 5 pixels: stays
        {rmRight, {110, 0}, {100, 100, 10, 40}},  // exactly the floor
        {rmLeft, {90, 0}, {90, 100, 60, 40}},
        {rmLeft, {145, 0}, rect},
        {rmTop, {0, 80}, {100, 80, 50, 60}},
        {rmBottom, {0, 105}, rect},
        {rmBottomRight, {160, 160}, {100, 100, 60, 60}},
        {rmTopLeft, {140, 139}, {140, 100, 10, 40}},  // only the width may follow
        {rmMove, {0, 0}, rect},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(ResizeRect(rect, c.mode, c.mouse), c.result) << "mode " << c.mode;
}

// A record with just the fields the menus read.
TSetData Watch(const QString& type, bool log = false, int axis = 1, bool locked = false) {
    TSetData record;
    record.WatchType = type;
    record.Log = log;
    record.ChartYAxis = axis;
    record.Locked = locked;
    return record;
}

TEST(PopupMenuTest, StatesByLevelAndType) {
    using S = TMenuItemState;
    struct TCase {
        TSetData record;
        int level;
        TPopupMenuKind menu;
        QMap<QString, S> expected;  // a subset of the entries set
        int setCount;               // -1: not checked
    } const cases[] = {
        {Watch(WatchType::RamValue, true, 2, true), 4, TPopupMenuKind::Object,
         {{"Y-Axis-L", S{true, false}}, {"Y-Axis-R", S{true, true}}, {"Y-Axis 3", S{false, false}},
          {"Log off", S{true, false}}, {"Locked", S{true, true}}, {"Paste", S{false, false}},
          {"Add object", S{false, false}}, {"Edit Object", S{true, false}}},
         -1},
        {Watch(WatchType::Flag), 4, TPopupMenuKind::Object,
         {{"Y-Axis-R", S{false, false}}, {"Log off", S{true, true}}}, -1},
        {Watch(WatchType::Shape, true), 4, TPopupMenuKind::Object,
         {{"Log off", S{true, true}}, {"Locked", S{true, false}}}, -1},
        {Watch(WatchType::Gauge, true, 1), 2, TPopupMenuKind::Run,
         {{"Y-Axis-L", S{true, true}}, {"Log Off", S{true, false}}, {"Locked", S{true, false}}}, 5},
        {Watch(WatchType::RomChecksum), 3, TPopupMenuKind::Run, {{"Log Off", S{true, true}}}, 5},
        {Watch(WatchType::RamButton), 3, TPopupMenuKind::Run, {}, 0},  // run menu untouched
    };
    // Level 4 gives the object menu and levels 2 and 3 the run menu; the Run cases also count
    // every entry set, five for Gauge and RomChecksum and none for RamButton.
    for (const TCase& c : cases) {
        const TPopupMenuItems items = PreparePopupMenuItems(c.record, c.level);
        EXPECT_EQ(items.Menu, c.menu) << c.record.WatchType.toStdString();
        for (auto it = c.expected.begin(); it != c.expected.end(); ++it)
            EXPECT_EQ(items.Items.value(it.key()), it.value())
                << c.record.WatchType.toStdString() << " " << it.key().toStdString();
        if (c.setCount >= 0) {
            EXPECT_EQ(items.Items.size(), c.setCount) << c.record.WatchType.toStdString();
        }
    }
}

// With one element selected Edit Object is offered and Align to is not; with two it is the other
// way round.
TEST(PopupMenuTest, PressWithSeveralSelectedOffersAlignNotEdit) {
    const TSetData record = Watch(WatchType::RamValue);
    const TPopupMenuItems one = ObjectMenuForPress(record, 1);
    EXPECT_EQ(one.Items.value("Edit Object"), (TMenuItemState{true, false}));
    EXPECT_EQ(one.Items.value("Align to"), (TMenuItemState{false, false}));
    const TPopupMenuItems two = ObjectMenuForPress(record, 2);
    EXPECT_EQ(two.Items.value("Edit Object"), (TMenuItemState{false, false}));
    EXPECT_EQ(two.Items.value("Align to"), (TMenuItemState{true, false}));
}

}  // namespace
}  // namespace orvane

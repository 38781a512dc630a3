/*
 * Checks the pure geometry helpers behind screen editing: grid snapping, arrow-key moves and
 * resizes, parsing of typed coordinates, edge and colon alignment, equal spacing and packing, and
 * rubber-band selection. Each helper takes rectangles or points and returns new values, so every
 * test is a table of inputs and traced results. The arrow helpers return an empty list when
 * nothing may change.
 */
#include "editing/Geometry.h"

#include <gtest/gtest.h>

namespace orvane::testing {
namespace {

// Going by the edge cases below, a block may reach x 800 and y 600 but not pass them, and may not
// go below 0.
const TScreenBounds kScreen{0, 800, 0, 600};

TEST(Grid, SnapsTowardZeroAndTakesSizesBelowOneAsOne) {
    struct TCase {
        int v, size;
        bool snap;
        int expected;
    };
    // Snapping truncates toward zero, so -47 becomes -40 rather than -60. A grid of 0 or -5 acts
    // as 1 and leaves 47 unchanged.
    for (const TCase& c : {TCase{47, 20, true, 40}, TCase{-47, 20, true, -40}, TCase{47, 20, false, 47},
                           TCase{47, 0, true, 47}, TCase{47, -5, true, 47}, TCase{0, 20, true, 0}}) {
        EXPECT_EQ(SnapToGrid(c.v, c.size, c.snap), c.expected) << c.v << " grid " << c.size;
    }
}

TEST(Keyboard, ArrowsMoveTheSelectionAsOneBlockWithinTheScreen) {
    struct TCase {
        const char* name;
        TRects rects;
        TArrow arrow;
        TGrid grid;
        TRects expected;  // empty: nothing moves
    };
    // With a grid, a step is a snap and then one cell: 47 snaps to 40, so Left gives 20 and Right
    // gives 60. With grid 0 a step is one pixel. Any element at an edge stops the whole block.
    const TCase cases[] = {
        {"one pixel right", {{10, 10, 20, 20}, {50, 30, 20, 20}}, TArrow::Right, {}, {{11, 10, 20, 20}, {51, 30, 20, 20}}},
        {"snapped left", {{47, 0, 10, 10}}, TArrow::Left, {20, true}, {{20, 0, 10, 10}}},
        {"snapped right", {{47, 0, 10, 10}}, TArrow::Right, {20, true}, {{60, 0, 10, 10}}},
        {"grid 0 moves one pixel", {{47, 5, 10, 10}}, TArrow::Down, {0, true}, {{47, 6, 10, 10}}},
        {"at the left edge", {{0, 10, 20, 20}, {50, 30, 20, 20}}, TArrow::Left, {}, {}},
        {"at the top edge", {{5, 0, 20, 20}}, TArrow::Up, {}, {}},
        {"block keeps its shape at the right edge", {{770, 0, 20, 20}, {700, 40, 99, 20}}, TArrow::Right,
         {20, true}, {{771, 0, 20, 20}, {701, 40, 99, 20}}},
        {"at the bottom edge", {{0, 580, 20, 20}}, TArrow::Down, {}, {}},
    };
    // At the right edge the step shrinks to the room left: the 99-wide element ends at 799, so the
    // block moves one pixel though the grid is 20, keeping its shape.
    for (const TCase& c : cases) EXPECT_EQ(ArrowMove(c.rects, c.arrow, c.grid, kScreen), c.expected) << c.name;
}

TEST(Keyboard, ShiftArrowsResizeDownToFourAndUpToTheScreen) {
    const QSize screen(100, 50);
    // Left narrows and Down lengthens by one pixel. A 3x3 element cannot shrink and a full-screen
    // one cannot grow, so both return an empty list. In a mix, only elements that can change do,
    // and the rest come back as they were.
    EXPECT_EQ(ArrowResize({{0, 0, 10, 10}}, TArrow::Left, screen), (TRects{{0, 0, 9, 10}}));
    EXPECT_EQ(ArrowResize({{0, 0, 10, 10}}, TArrow::Down, screen), (TRects{{0, 0, 10, 11}}));
    EXPECT_EQ(ArrowResize({{0, 0, 3, 3}}, TArrow::Up, screen), TRects{});
    EXPECT_EQ(ArrowResize({{0, 0, 100, 50}}, TArrow::Right, screen), TRects{});
    EXPECT_EQ(ArrowResize({{0, 0, 3, 3}, {0, 0, 5, 5}}, TArrow::Left, screen),
              (TRects{{0, 0, 3, 3}, {0, 0, 4, 5}}));
}

TEST(CoordinateFields, TakeIntegersInRangeAndNameTheFieldOtherwise) {
    struct TCase {
        QString text;
        TCoordinate which;
        bool accepted;
        int value;
        QString message;
    };
    const QSize resolution(800, 600);
    // At 800x600, Width 1600 is taken but 1601 is not, and Top 1201 is refused. Values below 0 and
    // sizes below 4 are refused, spaces around a number are trimmed, and a blank field is refused
    // with no message.
    const TCase cases[] = {
        {"120", TCoordinate::Left, true, 120, ""},
        {" 1600 ", TCoordinate::Width, true, 1600, ""},
        {"1601", TCoordinate::Width, false, 0, "Bad value of coordinate (width): 1601"},
        {"1201", TCoordinate::Top, false, 0, "Bad value of coordinate (top): 1201"},
        {"-1", TCoordinate::Left, false, 0, "Bad value of coordinate (left): -1"},
        {"0", TCoordinate::Top, true, 0, ""},
        {"3", TCoordinate::Height, false, 0, "Bad value of coordinate (height): 3"},
        {"0", TCoordinate::Width, false, 0, "Bad value of coordinate (width): 0"},
        {"4", TCoordinate::Width, true, 4, ""},
        {"12a", TCoordinate::Left, false, 0, "Bad value of coordinate (left): 12a"},
        {"  ", TCoordinate::Left, false, 0, ""},
    };
    for (const TCase& c : cases) {
        const TCoordinateEntry entry = ParseCoordinate(c.text, c.which, resolution);
        EXPECT_EQ(entry.Accepted, c.accepted) << c.text.toStdString();
        EXPECT_EQ(entry.Message, c.message) << c.text.toStdString();
        if (c.accepted) {
            EXPECT_EQ(entry.Value, c.value);
        }
    }
    // SetCoordinate puts the same value into the chosen field of every rectangle. The summary's
    // left and top are the selection's smallest, 10 and 30 here.
    EXPECT_EQ(SetCoordinate({{1, 2, 3, 4}, {5, 6, 7, 8}}, TCoordinate::Height, 30),
              (TRects{{1, 2, 3, 30}, {5, 6, 7, 30}}));
    EXPECT_EQ(CoordinateSummary({{10, 40, 30, 5}, {20, 30, 10, 15}}), QRect(10, 30, 30, 15));
}

TEST(Alignment, EachEdgeTakesTheOutermostOneSnappedWhenSnapping) {
    const TRects rects{{30, 50, 20, 10}, {15, 70, 40, 30}, {25, 10, 10, 10}};
    struct TCase {
        TAlign align;
        TGrid grid;
        TRects expected;
    };
    // Left takes the smallest left, 15, or 10 once snapped. Right aligns right edges on the
    // largest, 55, so each left is 55 minus width; with grid 20 that edge snaps to 40 first,
    // giving 20, 0 and 30. Top uses 10, Bottom the lowest bottom, 100.
    const TCase cases[] = {
        {TAlign::Left, {}, {{15, 50, 20, 10}, {15, 70, 40, 30}, {15, 10, 10, 10}}},
        {TAlign::Left, {10, true}, {{10, 50, 20, 10}, {10, 70, 40, 30}, {10, 10, 10, 10}}},
        {TAlign::Right, {}, {{35, 50, 20, 10}, {15, 70, 40, 30}, {45, 10, 10, 10}}},
        {TAlign::Right, {20, true}, {{20, 50, 20, 10}, {0, 70, 40, 30}, {30, 10, 10, 10}}},
        {TAlign::Top, {}, {{30, 10, 20, 10}, {15, 10, 40, 30}, {25, 10, 10, 10}}},
        {TAlign::Bottom, {}, {{30, 90, 20, 10}, {15, 70, 40, 30}, {25, 90, 10, 10}}},
    };
    for (const TCase& c : cases) EXPECT_EQ(Align(rects, c.align, c.grid), c.expected) << int(c.align);
}

TEST(Alignment, ColonsLineUpUnderTheActiveElementsColon) {
    // A fake font: every character is 5 pixels wide, 7 in a font of size 10.
    const TTextMeasurer measure = [](const QString& text, const TFontData& font) {
        return static_cast<int>(text.size()) * (font.Size == 10 ? 7 : 5);
    };
    TFontData big;
    big.Size = 10;
    const std::vector<TColonItem> items{
        {{100, 0, 80, 20}, 2, "Temp:", {}},       // colon at 100 + 2 + 25 = 127
        {{10, 30, 80, 20}, 4, "Pressure:", big},   // 9 characters of 7: 63
        {{40, 60, 80, 20}, 2, "no colon", {}},
    };
    // A colon sits at left plus offset plus measured text, 127 for active item 0. Pressure:
    // measures 63, so its left becomes 127 - 4 - 63 = 60, and the item without a colon is left
    // alone.
    EXPECT_EQ(AlignColons(items, 0, measure),
              (TRects{{100, 0, 80, 20}, {60, 30, 80, 20}, {40, 60, 80, 20}}));
    EXPECT_EQ(AlignColons(items, 2, measure), (TRects{{100, 0, 80, 20}, {10, 30, 80, 20}, {40, 60, 80, 20}}))
        << "an active element without a colon changes nothing";
}

TEST(Spacing, SpreadsThreeOrMoreAndPackingCloses) {
    struct TCase {
        const char* name;
        TRects rects;
        bool pack;
        TDirection direction;
        TRects expected;
    };
    const TCase cases[] = {
        {"vertical, gap from the ends", {{0, 101, 10, 20}, {0, 0, 10, 20}, {0, 50, 10, 20}}, false,
         TDirection::Vertical, {{0, 100, 10, 20}, {0, 0, 10, 20}, {0, 50, 10, 20}}},
        {"vertical gap at least -3", {{0, 0, 10, 50}, {0, 10, 10, 50}, {0, 20, 10, 50}}, false,
         TDirection::Vertical, {{0, 0, 10, 50}, {0, 47, 10, 50}, {0, 94, 10, 50}}},
        {"horizontal keeps the last", {{0, 0, 20, 5}, {25, 0, 20, 5}, {101, 0, 20, 5}}, false,
         TDirection::Horizontal, {{0, 0, 20, 5}, {50, 0, 20, 5}, {101, 0, 20, 5}}},
        {"two elements stay", {{0, 0, 20, 5}, {90, 0, 20, 5}}, false, TDirection::Horizontal,
         {{0, 0, 20, 5}, {90, 0, 20, 5}}},
        {"pack vertical", {{5, 80, 10, 15}, {5, 10, 10, 20}}, true, TDirection::Vertical,
         {{5, 30, 10, 15}, {5, 10, 10, 20}}},
        {"pack horizontal", {{70, 0, 10, 5}, {10, 9, 30, 5}, {50, 3, 5, 5}}, true, TDirection::Horizontal,
         {{45, 0, 10, 5}, {10, 9, 30, 5}, {40, 3, 5, 5}}},
    };
    // Spacing sorts by position and shares the free span out among the gaps, truncating. Tops 0 to
    // 121 hold 60 pixels, so the gap is 30 and the last lands at 100; the gap never drops below
    // -3. Horizontally the last keeps its place, and two elements never move. Packing closes gaps
    // from the first on: 10 + 20 gives 30, and 10 + 30 then + 5 give 40 and 45. Results keep input
    // order.
    for (const TCase& c : cases) {
        const TRects result =
            c.pack ? PackTogether(c.rects, c.direction) : SpaceEqually(c.rects, c.direction);
        EXPECT_EQ(result, c.expected) << c.name;
    }
}

TEST(RubberBand, WorksInEveryDirectionAndCancelsAtTheStartX) {
    const QPoint start(100, 100);
    for (const QPoint end : {QPoint(200, 180), QPoint(20, 30), QPoint(200, 30), QPoint(20, 180)}) {
        const QRect band = BandRect(start, end);
        // BandRect orders the corners whatever the drag direction, so the top left is always the
        // smaller of each coordinate.
        EXPECT_EQ(band.topLeft(), QPoint(std::min(100, end.x()), std::min(100, end.y())));
        EXPECT_TRUE(InsideBand(band, QRect(std::min(100, end.x()) + 1, std::min(100, end.y()) + 1, 10, 10)));
    }
    // Only elements wholly inside the band count, so one crossing its edge at 150 does not.
    EXPECT_FALSE(InsideBand(BandRect(start, {150, 150}), QRect(140, 140, 20, 20)));
    // Returning to the start X cancels the band even far below it; matching only the Y does not.
    EXPECT_TRUE(BandCancelled(start, {100, 300}));
    EXPECT_FALSE(BandCancelled(start, {101, 100}));
}

}  // namespace
}  // namespace orvane::testing

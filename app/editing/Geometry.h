// The screen editor's geometry on plain rectangles: grid snapping, keyboard moves and
// resizes, the coordinate fields, alignment, spacing, packing and the rubber band. Each
// command takes the selected elements' rectangles and gives them back changed, in the
// same order.
#pragma once

#include "elements/ElementEditing.h"
#include "watches/SetData.h"

#include <QPoint>
#include <QRect>
#include <QString>
#include <functional>
#include <vector>

namespace orvane {

using TRects = std::vector<QRect>;

// A "GridSize" below 1 counts as 1, as the grid drawing does.
int GridStepOf(int gridSize);
// v rounded towards zero to the grid when snapping is on.
int SnapToGrid(int v, int gridSize, bool snapGrid);

struct TGrid {
    int Size = 1;
    bool Snap = false;
};

enum class TArrow { Up, Down, Left, Right };

// The selection moved as one block by one pixel, or with snapping from the first
// element's snapped edge one grid step on; it stops at the bounds. Nothing when the
// block cannot move.
TRects ArrowMove(const TRects& rects, TArrow arrow, TGrid grid, const TScreenBounds& bounds);
// Shift+arrow: Up and Left shrink by 1 while above 3, Down and Right grow by 1 while
// below the screen's size. Nothing when no element changes.
TRects ArrowResize(const TRects& rects, TArrow arrow, QSize screen);

enum class TCoordinate { Left, Top, Width, Height };

struct TCoordinateEntry {
    bool Accepted = false;
    int Value = 0;
    QString Message;  // the refusal; empty for blank text
};

// Enter in a coordinate field: an integer from 0 (4 for width and height, the keyboard's
// floor) up to twice the resolution, or the "Bad value of coordinate (...)" message.
TCoordinateEntry ParseCoordinate(const QString& text, TCoordinate which, QSize resolution);
// Every rectangle takes the value in that coordinate.
TRects SetCoordinate(const TRects& rects, TCoordinate which, int value);
// The fields' contents: the smallest left and top, the largest width and height.
QRect CoordinateSummary(const TRects& rects);

enum class TAlign { Left, Right, Top, Bottom };
TRects Align(const TRects& rects, TAlign align, TGrid grid);

// One element for the "Colon" alignment: its rectangle, the left of its description
// label inside it, its description and font.
struct TColonItem {
    QRect Rect;
    int LabelLeft = 0;
    QString Description;
    TFontData Font;
};
using TTextMeasurer = std::function<int(const QString& text, const TFontData& font)>;
// The colons line up under the active element's colon; elements without one stay.
TRects AlignColons(const std::vector<TColonItem>& items, int activeIndex,
                   const TTextMeasurer& measure);

enum class TDirection { Vertical, Horizontal };
// Fewer than 3 elements stay where they are.
TRects SpaceEqually(const TRects& rects, TDirection direction);
TRects PackTogether(const TRects& rects, TDirection direction);

// The rubber band from its start to the mouse, whichever way it was dragged.
QRect BandRect(QPoint start, QPoint current);
// Released at the start's x: the band selects nothing.
bool BandCancelled(QPoint start, QPoint release);
bool InsideBand(const QRect& band, const QRect& element);

}  // namespace orvane

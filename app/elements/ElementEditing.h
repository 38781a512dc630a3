// The screen editor's rules for one element, apart from the widgets: which edge or
// corner a press grabs, which cursor shows where, how a drag moves or resizes on the
// grid and within the screen, and the states of the two pop-up menus.
#pragma once

#include "watches/SetData.h"

#include <QMap>
#include <QPoint>
#include <QRect>
#include <QString>

namespace orvane {

// What a left drag does: 0 move, 1 left edge, 2 right edge, 3 top edge, 4 bottom edge,
// 5 top-left, 6 top-right, 7 bottom-right, 8 bottom-left corner.
enum TResizeMode : int {
    rmMove = 0,
    rmLeft = 1,
    rmRight = 2,
    rmTop = 3,
    rmBottom = 4,
    rmTopLeft = 5,
    rmTopRight = 6,
    rmBottomRight = 7,
    rmBottomLeft = 8,
};

// The zone a press at (x, y) grabs on an element of w × h (the first matching zone wins;
// the middle zones exist even where no middle handle is drawn).
int PressZone(int x, int y, int w, int h);

enum class TEditCursor { Move, DiagonalNwSe, DiagonalNeSw, Vertical, Horizontal };

// The editor's cursor over (x, y); with two or more selected elements always Move.
TEditCursor CursorZone(int x, int y, int w, int h, int selectedCount);

// The grid step of a drag: the grid size, or 1 when snapping is off or Alt is held.
int GridStep(int gridSize, bool snapGrid, bool altHeld);

// v rounded towards zero to a multiple of g.
int Snap(int v, int g);

// How far a move drag carries the selection: the press point and the (snapped) mouse,
// both in screen coordinates, give whole grid steps.
QPoint MoveOffset(QPoint movePoint, QPoint snappedMouse, int g);

// Where an element may stand: left ≥ MinLeft, right edge ≤ MaxRight, and so on.
struct TScreenBounds {
    int MinLeft = 0;
    int MaxRight = 0;
    int MinTop = 0;
    int MaxBottom = 0;
};

// The bounds of the screen: a maximised main window limits by its own size (less 100 at
// the bottom), a normal one by the project screen's resolution; the scroll position
// shifts both.
TScreenBounds MoveBounds(bool maximised, QSize windowSize, QSize resolution, QPoint scroll);

// The rectangle moved into the bounds, then its left and top snapped to the grid.
QRect KeepOnScreen(QRect rect, const TScreenBounds& bounds, int g);

// A resize drag: each edge the mode moves follows the mouse while the element keeps at
// least 10 pixels in that direction.
QRect ResizeRect(QRect rect, int resizeMode, QPoint snappedMouse);

// One pop-up menu entry as the element leaves it.
struct TMenuItemState {
    bool Enabled = true;
    bool Checked = false;
    bool operator==(const TMenuItemState&) const = default;
};

enum class TPopupMenuKind { Object, Run };

// The entries a press or the watches list sets, by entry caption ("Logging", "Locked",
// "Add object", "Edit Object", "Cut", "Copy", "Delete", "Paste", "Align to", "Y-Axis-L",
// "Y-Axis-R", "Y-Axis 3", "Log off" / "Log Off"); entries not named stay as they are.
struct TPopupMenuItems {
    TPopupMenuKind Menu = TPopupMenuKind::Run;
    QMap<QString, TMenuItemState> Items;
};

// Level 4 and above: the object menu; below: the run menu (for value elements only).
TPopupMenuItems PreparePopupMenuItems(const TSetData& record, int userLevel);

// The object menu of a right press in the editor: with two or more selected elements
// "Edit Object" is off and "Align to" on.
TPopupMenuItems ObjectMenuForPress(const TSetData& record, int selectedCount);

// The object menu of a right click on the screen's background: only "Add object" and
// "Paste" (when the clipboard holds elements) can be chosen; below level 4 the menu has
// nothing to offer.
TPopupMenuItems BackgroundMenuItems(int userLevel, bool copyAllowed);

// Whether the element opens the run menu and takes value entries by double click.
bool HasRunMenu(const QString& watchType);

}  // namespace orvane

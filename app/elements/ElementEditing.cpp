/*
 * Stateless geometry and menu rules for editing one screen element. PressZone and CursorZone map a
 * point to a 6-pixel border band, a corner or a middle handle. GridStep, Snap and MoveOffset turn
 * a drag into whole grid steps, MoveBounds and KeepOnScreen clamp a moved rectangle, and
 * ResizeRect moves the grabbed edges. The menu builders return entry states keyed by caption, for
 * the caller to apply.
 */
#include "elements/ElementEditing.h"

#include "watches/WatchTypes.h"

#include <algorithm>

namespace orvane {

namespace {

bool InMiddle(int v, int size) {
    // The middle handle's span, with the exact half of the size.
    const double half = size / 2.0;
    // A 6-pixel window around the true half: for size 21 the half is 10.5, so v from 8 to 13
    // counts.
    return half - 3 < v && v < half + 3;
}

bool LogsToChart(const QString& type) {
    return type == WatchType::RamValue || type == WatchType::E2promValue ||
           type == WatchType::Flag || type == WatchType::Gauge || type == WatchType::ValueImage;
}

// The axis entries and "Locked" of a value element; "Log off" / "Log Off" by menu.
void SetLoggingEntries(TPopupMenuItems& menu, const TSetData& record, const QString& logOff) {
    const bool flag = record.WatchType == WatchType::Flag;
    // An axis is checked only while logging is on. The left axis is always enabled, the right one
    // is enabled for every kind but flags, and the third is never enabled.
    menu.Items[QStringLiteral("Y-Axis-L")] = {true, record.Log && record.ChartYAxis == 1};
    menu.Items[QStringLiteral("Y-Axis-R")] = {!flag, record.Log && record.ChartYAxis == 2};
    menu.Items[QStringLiteral("Y-Axis 3")] = {false, record.Log && record.ChartYAxis == 3};
    menu.Items[logOff] = {true, !record.Log};
    menu.Items[QStringLiteral("Locked")] = {true, record.Locked};
}

}  // namespace

int PressZone(int x, int y, int w, int h) {
    // Corners are tested before middles and edges, so where zones overlap on a small element the
    // corner wins; on 40 × 30 the top-right corner is x ≥ 35 with y ≤ 5.
    if (x <= 5 && y <= 5)
        return rmTopLeft;
    if (x > w - 6 && y < 6)
        return rmTopRight;
    if (x < 6 && y > h - 6)
        return rmBottomLeft;
    if (x > w - 6 && y > h - 6)
        return rmBottomRight;
    if (InMiddle(x, w) && y < 6)
        return rmTop;
    if (InMiddle(x, w) && y > h - 6)
        return rmBottom;
    if (x < 6 && InMiddle(y, h))
        return rmLeft;
    if (x > w - 6 && InMiddle(y, h))
        return rmRight;
    return rmMove;
}

TEditCursor CursorZone(int x, int y, int w, int h, int selectedCount) {
    // With a multiple selection only moving is offered, so no resize cursor appears.
    if (selectedCount >= 2)
        return TEditCursor::Move;
    if ((x < 6 && y < 6) || (x > w - 6 && y > h - 6))
        return TEditCursor::DiagonalNwSe;
    if ((x > w - 6 && y < 6) || (x < 6 && y > h - 6))
        return TEditCursor::DiagonalNeSw;
    if (InMiddle(x, w) && (y < 6 || y > h - 6))
        return TEditCursor::Vertical;
    if ((x < 6 || x > w - 6) && InMiddle(y, h))
        return TEditCursor::Horizontal;
    return TEditCursor::Move;
}

int GridStep(int gridSize, bool snapGrid, bool altHeld) {
    // A grid size below 1 also falls back to single pixels, which keeps MoveOffset from dividing
    // by zero.
    if (!snapGrid || altHeld || gridSize < 1)
        return 1;
    return gridSize;
}

int Snap(int v, int g) {
    // Integer division truncates towards zero, so negative values snap upward: Snap(-7, 5) is -5.
    return g <= 1 ? v : (v / g) * g;
}

QPoint MoveOffset(QPoint movePoint, QPoint snappedMouse, int g) {
    // The truncated step count of press minus mouse is negated: press 103, mouse 118 and grid 10
    // give (103 − 118) / 10 = −1, an offset of +10.
    const int dx = (movePoint.x() - snappedMouse.x()) / g;
    const int dy = (movePoint.y() - snappedMouse.y()) / g;
    return {-dx * g, -dy * g};
}

TScreenBounds MoveBounds(bool maximised, QSize windowSize, QSize resolution, QPoint scroll) {
    if (maximised)
        return {-scroll.x(), windowSize.width(), -scroll.y(), windowSize.height() - 100};
    return {-scroll.x(), resolution.width() - scroll.x(), -scroll.y(),
            resolution.height() - scroll.y()};
}

QRect KeepOnScreen(QRect rect, const TScreenBounds& bounds, int g) {
    int left = rect.x();
    int top = rect.y();
    // The right and bottom limits are applied after the left and top ones, so an element wider
    // than the bounds ends with its left at MaxRight − width, left of MinLeft.
    left = std::max(left, bounds.MinLeft);
    if (left + rect.width() > bounds.MaxRight)
        left = bounds.MaxRight - rect.width();
    top = std::max(top, bounds.MinTop);
    if (top + rect.height() > bounds.MaxBottom)
        top = bounds.MaxBottom - rect.height();
    return {Snap(left, g), Snap(top, g), rect.width(), rect.height()};
}

QRect ResizeRect(QRect rect, int resizeMode, QPoint mouse) {
    constexpr int kFloor = 10;
    int left = rect.x();
    int top = rect.y();
    int width = rect.width();
    int height = rect.height();
    const auto moves = [resizeMode](std::initializer_list<int> modes) {
        return std::find(modes.begin(), modes.end(), resizeMode) != modes.end();
    };
    // A left-edge drag keeps the right edge fixed: with width 50 at x 100, a mouse at 120 gives
    // width 30 and left 120, while a mouse at 145 would leave 5 < 10, so nothing changes.
    if (moves({rmLeft, rmTopLeft, rmBottomLeft}) && width + left - mouse.x() >= kFloor) {
        width = width + left - mouse.x();
        left = mouse.x();
    }
    if (moves({rmRight, rmTopRight, rmBottomRight}) && mouse.x() - left >= kFloor)
        width = mouse.x() - left;
    if (moves({rmTop, rmTopLeft, rmTopRight}) && height + top - mouse.y() >= kFloor) {
        height = height + top - mouse.y();
        top = mouse.y();
    }
    if (moves({rmBottom, rmBottomRight, rmBottomLeft}) && mouse.y() - top >= kFloor)
        height = mouse.y() - top;
    return {left, top, width, height};
}

bool HasRunMenu(const QString& watchType) {
    return LogsToChart(watchType) || watchType == WatchType::RomChecksum;
}

TPopupMenuItems PreparePopupMenuItems(const TSetData& record, int userLevel) {
    TPopupMenuItems menu;
    // Levels up to 3 get the run menu, with axis and logging entries only for chart-logging kinds
    // and ROM checksums.
    if (userLevel <= 3) {
        menu.Menu = TPopupMenuKind::Run;
        if (HasRunMenu(record.WatchType))
            SetLoggingEntries(menu, record, QStringLiteral("Log Off"));
        return menu;
    }
    menu.Menu = TPopupMenuKind::Object;
    for (const char* entry : {"Logging", "Edit Object", "Cut", "Copy", "Delete"})
        menu.Items[QLatin1String(entry)] = {true, false};
    for (const char* entry : {"Add object", "Paste", "Align to"})
        menu.Items[QLatin1String(entry)] = {false, false};
    if (LogsToChart(record.WatchType)) {
        SetLoggingEntries(menu, record, QStringLiteral("Log off"));
    } else {
        // Kinds that cannot log show "Log off" checked and "Locked" unchecked, both enabled.
        menu.Items[QStringLiteral("Log off")] = {true, true};
        menu.Items[QStringLiteral("Locked")] = {true, false};
    }
    return menu;
}

TPopupMenuItems BackgroundMenuItems(int userLevel, bool copyAllowed) {
    TPopupMenuItems menu;
    menu.Menu = TPopupMenuKind::Object;
    if (userLevel < 4)
        return menu;
    for (const char* entry : {"Logging", "Edit Object", "Cut", "Copy", "Delete", "Align to", "Locked"})
        menu.Items[QLatin1String(entry)] = {false, false};
    menu.Items[QStringLiteral("Add object")] = {true, false};
    menu.Items[QStringLiteral("Paste")] = {copyAllowed, false};
    return menu;
}

TPopupMenuItems ObjectMenuForPress(const TSetData& record, int selectedCount) {
    // Built as for level 4, so the run-menu branch never applies here.
    TPopupMenuItems menu = PreparePopupMenuItems(record, 4);
    const bool several = selectedCount >= 2;
    menu.Items[QStringLiteral("Edit Object")] = {!several, false};
    menu.Items[QStringLiteral("Align to")] = {several, false};
    return menu;
}

}  // namespace orvane

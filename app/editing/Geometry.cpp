/*
 * Plain rectangle arithmetic behind the screen editor's layout commands, with no access to the
 * elements themselves. Each command takes the selected rectangles and returns a vector in the same
 * order. ArrowMove and ArrowResize return an empty vector when nothing changes, so callers can
 * skip the update. Moves and alignment work on Block, the union of the whole selection, and snap
 * through SnapToGrid. Spacing and packing walk the rectangles in SortedBy's positional order but
 * write each result back at its original index.
 */
#include "editing/Geometry.h"

#include <algorithm>
#include <numeric>

namespace orvane {
namespace {

// Used instead of QRect::right(), which is one less: x 10 and width 5 give 15, the first column
// past the rectangle.
int RightOf(const QRect& r) {
    return r.x() + r.width();
}

int BottomOf(const QRect& r) {
    return r.y() + r.height();
}

// Needs at least one rectangle because it starts from front(); ArrowMove and Align check for empty
// before calling it.
QRect Block(const TRects& rects) {
    QRect block = rects.front();
    for (const QRect& r : rects) block = block.united(r);
    return block;
}

// Indices of the rectangles sorted by left (or top) edge, ties in selection order.
std::vector<std::size_t> SortedBy(const TRects& rects, bool vertical) {
    // The stable sort keeps rectangles with equal edges in selection order, so spacing and packing
    // treat ties predictably.
    std::vector<std::size_t> order(rects.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        return vertical ? rects[a].y() < rects[b].y() : rects[a].x() < rects[b].x();
    });
    return order;
}

// The step from `edge` one grid step back or on: one pixel without snapping.
int StepFrom(int edge, int direction, TGrid grid) {
    if (!grid.Snap)
        return direction;
    // With grid 8 and snapping on, edge 13 moving on gives SnapToGrid(21) = 16, a step of 3;
    // moving back gives SnapToGrid(5) = 0, a step of -13. So the block lands on a grid line rather
    // than moving a full step.
    return SnapToGrid(edge + direction * GridStepOf(grid.Size), grid.Size, true) - edge;
}

TRects Translated(const TRects& rects, int dx, int dy) {
    // An empty result for a zero offset is how ArrowMove reports that the block could not move.
    if (dx == 0 && dy == 0)
        return {};
    TRects moved;
    moved.reserve(rects.size());
    for (const QRect& r : rects) moved.push_back(r.translated(dx, dy));
    return moved;
}

QString CoordinateName(TCoordinate which) {
    switch (which) {
        case TCoordinate::Left:
            return QStringLiteral("left");
        case TCoordinate::Top:
            return QStringLiteral("top");
        case TCoordinate::Width:
            return QStringLiteral("width");
        case TCoordinate::Height:
            return QStringLiteral("height");
    }
    return {};
}

}  // namespace

int GridStepOf(int gridSize) {
    // Keeps the divisor in SnapToGrid and the step in StepFrom at 1 or more, so a grid size of 0
    // or below never divides by zero.
    return std::max(gridSize, 1);
}

int SnapToGrid(int v, int gridSize, bool snapGrid) {
    const int g = GridStepOf(gridSize);
    // Integer division truncates towards zero: with grid 8, 13 becomes 8 and -13 becomes -8.
    return snapGrid ? (v / g) * g : v;
}

TRects ArrowMove(const TRects& rects, TArrow arrow, TGrid grid, const TScreenBounds& bounds) {
    if (rects.empty())
        return {};
    const QRect block = Block(rects);
    int dx = 0;
    int dy = 0;
    switch (arrow) {
        case TArrow::Left:
            // The step is limited to the distance left to MinLeft. With block x 2, MinLeft 0 and a
            // step of -8, the move is max(-8, -2) = -2. The following min with 0 keeps a block
            // already past the bound from being pushed the other way.
            dx = std::max(StepFrom(block.x(), -1, grid), bounds.MinLeft - block.x());
            dx = std::min(dx, 0);
            break;
        case TArrow::Right:
            // As for Left, but limited by the room between the block's far edge and MaxRight, and
            // never negative.
            dx = std::min(StepFrom(block.x(), 1, grid), bounds.MaxRight - RightOf(block));
            dx = std::max(dx, 0);
            break;
        case TArrow::Up:
            dy = std::max(StepFrom(block.y(), -1, grid), bounds.MinTop - block.y());
            dy = std::min(dy, 0);
            break;
        case TArrow::Down:
            dy = std::min(StepFrom(block.y(), 1, grid), bounds.MaxBottom - BottomOf(block));
            dy = std::max(dy, 0);
            break;
    }
    return Translated(rects, dx, dy);
}

TRects ArrowResize(const TRects& rects, TArrow arrow, QSize screen) {
    TRects sized = rects;
    bool changed = false;
    for (QRect& r : sized) {
        const QSize before = r.size();
        // Each rectangle changes by at most one pixel. Shrinking stops at 3, and growing stops at
        // the screen's size, so a rectangle already at its limit stays while the others still
        // change.
        if (arrow == TArrow::Up && r.height() > 3)
            r.setHeight(r.height() - 1);
        else if (arrow == TArrow::Left && r.width() > 3)
            r.setWidth(r.width() - 1);
        else if (arrow == TArrow::Down && r.height() < screen.height())
            r.setHeight(r.height() + 1);
        else if (arrow == TArrow::Right && r.width() < screen.width())
            r.setWidth(r.width() + 1);
        // The result is empty only if no rectangle changed at all.
        changed = changed || r.size() != before;
    }
    return changed ? sized : TRects{};
}

TCoordinateEntry ParseCoordinate(const QString& text, TCoordinate which, QSize resolution) {
    TCoordinateEntry entry;
    const QString trimmed = text.trimmed();
    // Blank text is refused with an empty message, which tells the caller there is nothing to
    // report.
    if (trimmed.isEmpty())
        return entry;
    const QString prefix = QStringLiteral("Bad value of coordinate (%1): ").arg(CoordinateName(which));
    bool ok = false;
    const int value = trimmed.toInt(&ok);
    if (!ok) {
        // Unparsable input is echoed as typed, untrimmed; a number out of range is echoed in its
        // parsed form.
        entry.Message = prefix + text;
        return entry;
    }
    const bool horizontal = which == TCoordinate::Left || which == TCoordinate::Width;
    const bool size = which == TCoordinate::Width || which == TCoordinate::Height;
    // The limit is twice the matching resolution axis. At 800x600, Left and Width accept up to
    // 1600 and Top and Height up to 1200, with width and height needing at least 4.
    const int limit = 2 * (horizontal ? resolution.width() : resolution.height());
    if (value < (size ? 4 : 0) || value > limit) {
        entry.Message = prefix + QString::number(value);
        return entry;
    }
    entry.Accepted = true;
    entry.Value = value;
    return entry;
}

TRects SetCoordinate(const TRects& rects, TCoordinate which, int value) {
    TRects set = rects;
    for (QRect& r : set) {
        switch (which) {
            case TCoordinate::Left:
                r.moveLeft(value);
                break;
            case TCoordinate::Top:
                r.moveTop(value);
                break;
            case TCoordinate::Width:
                r.setWidth(value);
                break;
            case TCoordinate::Height:
                r.setHeight(value);
                break;
        }
    }
    return set;
}

QRect CoordinateSummary(const TRects& rects) {
    if (rects.empty())
        return {};
    // Left and top start from the first rectangle and width and height from 0. The four values can
    // come from different rectangles, so the summary need not be any one element's geometry.
    int left = rects.front().x(), top = rects.front().y(), width = 0, height = 0;
    for (const QRect& r : rects) {
        left = std::min(left, r.x());
        top = std::min(top, r.y());
        width = std::max(width, r.width());
        height = std::max(height, r.height());
    }
    return {left, top, width, height};
}

TRects Align(const TRects& rects, TAlign align, TGrid grid) {
    if (rects.empty())
        return {};
    TRects aligned = rects;
    const QRect block = Block(rects);
    // Right and Bottom snap the block's far edge, one past its last pixel. With block right 37 and
    // grid 8, snapping gives 32, so a rectangle of width 10 moves to left 22.
    const int snapped = [&] {
        switch (align) {
            case TAlign::Left:
                return SnapToGrid(block.x(), grid.Size, grid.Snap);
            case TAlign::Right:
                return SnapToGrid(RightOf(block), grid.Size, grid.Snap);
            case TAlign::Top:
                return SnapToGrid(block.y(), grid.Size, grid.Snap);
            case TAlign::Bottom:
                return SnapToGrid(BottomOf(block), grid.Size, grid.Snap);
        }
        return 0;
    }();
    for (QRect& r : aligned) {
        if (align == TAlign::Left)
            r.moveLeft(snapped);
        else if (align == TAlign::Right)
            r.moveLeft(snapped - r.width());
        else if (align == TAlign::Top)
            r.moveTop(snapped);
        else
            r.moveTop(snapped - r.height());
    }
    return aligned;
}

TRects AlignColons(const std::vector<TColonItem>& items, int activeIndex,
                   const TTextMeasurer& measure) {
    TRects aligned;
    for (const TColonItem& item : items) aligned.push_back(item.Rect);
    const auto colonWidth = [&](const TColonItem& item) {
        const qsizetype colon = item.Description.indexOf(QLatin1Char(':'));
        // The width measured runs up to and including the first colon; -1 marks a description
        // without a colon, which is then left in place.
        return colon < 0 ? -1 : measure(item.Description.left(colon + 1), item.Font);
    };
    // An active index outside the items leaves every rectangle where it was.
    if (activeIndex < 0 || activeIndex >= static_cast<int>(items.size()))
        return aligned;
    const TColonItem& active = items[static_cast<std::size_t>(activeIndex)];
    const int activeWidth = colonWidth(active);
    if (activeWidth < 0)
        return aligned;
    // The x where the active colon ends. With rect x 100, LabelLeft 4 and colon width 30 the
    // target is 134, so an item with LabelLeft 2 and colon width 20 moves to left 112.
    const int target = active.Rect.x() + active.LabelLeft + activeWidth;
    for (std::size_t i = 0; i < items.size(); ++i) {
        const int w = colonWidth(items[i]);
        if (w >= 0)
            aligned[i].moveLeft(target - items[i].LabelLeft - w);
    }
    return aligned;
}

TRects SpaceEqually(const TRects& rects, TDirection direction) {
    const std::size_t count = rects.size();
    if (count < 3)
        return rects;
    const bool vertical = direction == TDirection::Vertical;
    const auto pos = [vertical](const QRect& r) { return vertical ? r.y() : r.x(); };
    const auto extent = [vertical](const QRect& r) { return vertical ? r.height() : r.width(); };
    const std::vector<std::size_t> order = SortedBy(rects, vertical);
    const QRect& first = rects[order.front()];
    int between = 0;
    // The middle rectangles' extents are summed. The first's extent is subtracted from the span,
    // so the gap is the free space from the first's far edge to the last's start, shared by count
    // - 1 gaps.
    for (std::size_t k = 1; k + 1 < count; ++k) between += extent(rects[order[k]]);
    // At x 0, 30 and 100 with width 10 each, between is 10 and the gap is (100 - 0 - 10 - 10) / 2
    // = 40. The middle moves to 50 and the horizontal last stays at 100.
    int gap = (pos(rects[order.back()]) - pos(first) - extent(first) - between) /
              static_cast<int>(count - 1);
    if (vertical)
        gap = std::max(gap, -3);
    TRects spaced = rects;
    const std::size_t last = vertical ? count : count - 1;  // horizontally the last stays
    for (std::size_t k = 1; k < last; ++k) {
        // Each placement reads the already moved previous rectangle from spaced, so the positions
        // build on one another along the sorted order.
        const QRect& previous = spaced[order[k - 1]];
        QRect& r = spaced[order[k]];
        if (vertical)
            r.moveTop(BottomOf(previous) + gap);
        else
            r.moveLeft(RightOf(previous) + gap);
    }
    return spaced;
}

TRects PackTogether(const TRects& rects, TDirection direction) {
    const bool vertical = direction == TDirection::Vertical;
    const std::vector<std::size_t> order = SortedBy(rects, vertical);
    TRects packed = rects;
    // The first rectangle in sorted order stays, and each next one is butted against the far edge
    // of the one before. An empty selection returns empty.
    for (std::size_t k = 1; k < order.size(); ++k) {
        const QRect& previous = packed[order[k - 1]];
        QRect& r = packed[order[k]];
        if (vertical)
            r.moveTop(BottomOf(previous));
        else
            r.moveLeft(RightOf(previous));
    }
    return packed;
}

QRect BandRect(QPoint start, QPoint current) {
    // The two-point QRect constructor includes both corners, so a drag from x 10 to x 20 gives
    // width 11.
    return QRect(QPoint(std::min(start.x(), current.x()), std::min(start.y(), current.y())),
                 QPoint(std::max(start.x(), current.x()), std::max(start.y(), current.y())));
}

bool BandCancelled(QPoint start, QPoint release) {
    // Only x is compared, so a release at the start's x cancels the band whatever its y.
    return start.x() == release.x();
}

bool InsideBand(const QRect& band, const QRect& element) {
    // An element is inside only when the band contains it wholly; a partial overlap does not
    // select it.
    return band.contains(element);
}

}  // namespace orvane

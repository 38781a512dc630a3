/*
 * Reorders the active and passive element lists for the foreground and background commands, merges
 * both into one back-to-front drawing order, and decides which elements let clicks through outside
 * the editor.
 */
#include "editing/Stacking.h"

#include "watches/WatchTypes.h"

namespace orvane {
namespace {

bool MoveSelected(TWatchList& list, const TWatchList& selected, bool toFront) {
    TWatchList chosen;
    TWatchList others;
    // Both parts keep the list's own order, so the selected elements move as a block without
    // reordering among themselves; selected elements that are not in this list are ignored.
    for (TWatchModel* element : list) (selected.contains(element) ? chosen : others).append(element);
    const TWatchList reordered = toFront ? chosen + others : others + chosen;
    if (reordered == list)
        return false;
    list = reordered;
    return true;
}

bool IsShape(const TWatchModel* element) {
    return element->DataRecord.WatchType.compare(WatchType::Shape, Qt::CaseInsensitive) == 0;
}

// The list's elements back to front (the list holds them front to back).
void AppendBackToFront(TWatchList& order, const TWatchList& list, bool shapes) {
    for (auto it = list.rbegin(); it != list.rend(); ++it)
        if (IsShape(*it) == shapes)
            order.append(*it);
}

}  // namespace

bool MoveToForeground(TWatchList& active, TWatchList& passive, const TWatchList& selected) {
    // Both lists are reordered before the results are joined; with both calls inside one || the
    // passive list would be skipped whenever the active one changed.
    const bool a = MoveSelected(active, selected, true);
    const bool p = MoveSelected(passive, selected, true);
    return a || p;
}

bool MoveToBackground(TWatchList& active, TWatchList& passive, const TWatchList& selected) {
    const bool a = MoveSelected(active, selected, false);
    const bool p = MoveSelected(passive, selected, false);
    return a || p;
}

// Example: with passive [text T, shape S] and active [A1, A2], front first, the order is S, A2,
// A1, T, or T, S, A2, A1 when restoring.
TWatchList StackingOrder(const TWatchList& active, const TWatchList& passive, bool restore) {
    TWatchList order;
    order.reserve(active.size() + passive.size());
    if (restore)
        AppendBackToFront(order, passive, false);
    AppendBackToFront(order, passive, true);
    for (auto it = active.rbegin(); it != active.rend(); ++it) order.append(*it);
    if (!restore)
        AppendBackToFront(order, passive, false);
    return order;
}

bool PassesClicks(const TWatchModel& element, bool editOn) {
    const TElementKind kind = ElementKindOf(element.DataRecord.WatchType);
    const bool decoration = kind == TElementKind::StaticText || kind == TElementKind::Shape ||
                            kind == TElementKind::Image;
    return !editOn && decoration;
}

}  // namespace orvane

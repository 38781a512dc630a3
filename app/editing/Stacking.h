// The order in which the screen's elements are drawn and hit. Within each list the first
// element is the frontmost: "Move to foreground" puts the selected elements first (drawn
// in front and hit first by the mouse), "Move to background" last.
#pragma once

#include "watches/WatchModel.h"

namespace orvane {

// Each selected element moves to the front (or the back) of its own list, keeping the
// selection's order among them. True when an order changed.
bool MoveToForeground(TWatchList& active, TWatchList& passive, const TWatchList& selected);
bool MoveToBackground(TWatchList& active, TWatchList& passive, const TWatchList& selected);

// Back to front: shapes, then the active elements, then the other passive elements
// (their text lies over the shapes); restoring puts those passive elements at the back.
TWatchList StackingOrder(const TWatchList& active, const TWatchList& passive, bool restore);

// Outside the editor, decorations (static texts, shapes, images) let clicks through to
// what lies under them; buttons, text boxes and value watches keep taking them.
bool PassesClicks(const TWatchModel& element, bool editOn);

}  // namespace orvane

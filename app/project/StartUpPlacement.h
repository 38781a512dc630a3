// Where the main window comes up: the placement stored at the last exit (or 800 × 600),
// kept on the monitor it belongs to. The monitor's geometry is given as data.
#pragma once

#include "platform/PlacementStore.h"

#include <QRect>

namespace orvane {

// A size more than 20 pixels above the monitor's becomes the monitor's; a left edge more
// than 10 pixels left of the monitor or less than 75 pixels from its right edge moves to
// the monitor's left; a top edge more than 10 pixels above the monitor or less than 75
// pixels from its bottom moves to the monitor's top + 40.
TWindowPlacement ClampToMonitor(TWindowPlacement placement, const QRect& monitor);

// The stored placement, or `current` at 800 × 600 when none is stored; a stored
// minimised state comes back as normal.
TWindowPlacement PlacementForStart(const TPlacementStore& store, const TWindowPlacement& current);

}  // namespace orvane

/*
 * Computes where the main window opens. PlacementForStart chooses the stored or default placement,
 * and ClampToMonitor keeps it within the monitor's limits.
 */
#include "project/StartUpPlacement.h"

namespace orvane {

TWindowPlacement ClampToMonitor(TWindowPlacement placement, const QRect& monitor) {
    // On a 1920 × 1080 monitor at (0,0), a width of 1950 exceeds 1940 and becomes 1920. A left
    // edge of 1850 exceeds 1845 and becomes 0. A top of -20 is below -10 and becomes 40.
    if (placement.Width > monitor.width() + 20)
        placement.Width = monitor.width();
    if (placement.Height > monitor.height() + 20)
        placement.Height = monitor.height();
    if (placement.Left < monitor.x() - 10 || placement.Left > monitor.x() + monitor.width() - 75)
        placement.Left = monitor.x();
    if (placement.Top < monitor.y() - 10 || placement.Top > monitor.y() + monitor.height() - 75)
        placement.Top = monitor.y() + 40;
    return placement;
}

TWindowPlacement PlacementForStart(const TPlacementStore& store, const TWindowPlacement& current) {
    if (auto stored = store.Read()) {
        // A stored minimised state (1) comes back as normal, so the window never opens minimised.
        if (stored->State == 1)
            stored->State = 0;
        return *stored;
    }
    TWindowPlacement placement = current;
    placement.Width = 800;
    placement.Height = 600;
    placement.State = 0;
    return placement;
}

}  // namespace orvane

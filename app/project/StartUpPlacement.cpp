#include "project/StartUpPlacement.h"

namespace orvane {

TWindowPlacement ClampToMonitor(TWindowPlacement placement, const TMonitorGeometry& monitor) {
    if (placement.Width > monitor.Width + 20)
        placement.Width = monitor.Width;
    if (placement.Height > monitor.Height + 20)
        placement.Height = monitor.Height;
    if (placement.Left < monitor.Left - 10 || placement.Left > monitor.Left + monitor.Width - 75)
        placement.Left = monitor.Left;
    if (placement.Top < monitor.Top - 10 || placement.Top > monitor.Top + monitor.Height - 75)
        placement.Top = monitor.Top + 40;
    return placement;
}

TWindowPlacement PlacementForStart(const TPlacementStore& store, const TWindowPlacement& current) {
    if (auto stored = store.Read()) {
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

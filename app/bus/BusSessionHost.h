// What the bus session needs from the main window. The main window implements it; the
// session calls it on the GUI thread only.
#pragma once

#include "bus/BusCallbacks.h"
#include "bus/StatusBarTexts.h"
#include "bus/StatusIndicator.h"

#include <QString>

namespace orvane {

class TBusSessionHost {
public:
    virtual ~TBusSessionHost() = default;

    // Watches.
    virtual void RefreshWatchList() = 0;              // the watches list window
    virtual void ResetWatchCommunicationState() = 0;  // every watch's per-cycle state

    // The update cycle's timer (100 ms).
    virtual void SetUpdateTimerEnabled(bool enabled) = 0;

    // Start is enabled while the communication is stopped, Stop while it runs (menu
    // items and tool buttons).
    virtual void SetStartStopEnabled(bool startEnabled) = 0;

    // Status bar: the session's panels, the bar's hint, the indicator bitmap.
    virtual void ShowStatusPanels(const TStatusPanels& panels) = 0;
    virtual void SetStatusHint(const QString& hint) = 0;
    virtual void RedrawIndicator(const TStatusIndicatorView& view) = 0;

    // Chart window: leave the mode that shows a log file instead of live data.
    virtual void LeaveChartExternalLogMode() = 0;

    // Logging: the tool bar's logging icons and check, whether a log file is being
    // written (the indicator's lamps turn red), the scheduled-logging check.
    virtual void RefreshLoggingIcons() = 0;
    virtual bool LogFileWriting() = 0;
    virtual void RunScheduledLoggingCheck() = 0;

    // Program state.
    virtual bool WorkingOnProject() = 0;  // a project is being loaded
    virtual bool EditorMode() = 0;
    virtual bool MemoryReadoutOpen() = 0;  // the memory readout window is open
    virtual void RestartProgram(const QString& reason) = 0;

    // Statistics window (the monitor drains the session's monitor buffer itself).
    virtual void ShowStatisticsNews(const TBusStatisticsNews& news) = 0;

    // Devices: the device list reacts to stations found or lost (bus overview); the
    // checksum check of all devices before an update run (false: stop communication);
    // reloading the watch addresses after the selectable device address changed.
    virtual void DevicesDiscoveredOrLost() = 0;
    virtual bool CheckAllDevices() = 0;
    virtual void ReloadAddresses(const QString& reason) = 0;
};

}  // namespace orvane

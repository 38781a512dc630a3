/*
 * Runs the session's periodic checks on the GUI thread, reading its communication object and state
 * and acting through its host. The indicator timer redraws the lamps, runs the watchdog, samples
 * the library's byte counts into the rates and refreshes the status bar. BeginUpdateRun and
 * EndUpdateRun bracket each update run: the update timer goes off at the start and comes on again
 * at the end. When StopUpdateTimer is set, EndUpdateRun instead clears it and stops the
 * communication.
 */
#include "bus/SessionSupervisor.h"

#include "bus/BusSession.h"
#include "platform/DebugTrace.h"
#include "platform/MessageBoxes.h"

namespace orvane {

namespace {

constexpr TMonotonicMs kMsPerSecond = 1000;

}  // namespace

void TSessionSupervisor::UpdateStatusIndicator(bool step) {
    TKSCommunication& comm = session_.Comm();
    TStatusIndicatorInput input;
    input.Connected = comm.Connected;
    // Any protocol other than point-to-point counts as a bus.
    input.BusProtocol = comm.GetProtocol() != kPointToPointProtocol;
    input.Performing_Bus_Init = comm.Performing_Bus_Init;
    input.InputEnabled = session_.State().InputEnabled;
    input.LogFileWriting = session_.Host().LogFileWriting();
    input.comInterface = session_.State().comInterface;
    session_.Host().RedrawIndicator(indicator_.UpdateStatusIndicator(step, input));
}

void TSessionSupervisor::RefreshStatusBar() {
    TKSCommunication& comm = session_.Comm();
    TSessionState& state = session_.State();
    TStatusTextInput input;
    input.Connected = comm.Connected;
    input.BusProtocol = comm.GetProtocol() != kPointToPointProtocol;
    input.KSCommPort = comm.KSCommPort;
    input.searchCompleted = state.searchCompleted;
    input.FastConnect = comm.FastConnectEnabledRuntime;
    input.ConnectTxToRx = comm.ConnectTxToRx;
    input.NoMatchingPort = state.NoMatchingPort;
    input.EditorMode = session_.Host().EditorMode();
    input.RxBytesPerSecond = rates_.RxBytesPerSecond();
    input.TxBytesPerSecond = rates_.TxBytesPerSecond();
    TBusLibrary& library = session_.Library();
    const TStatusPanels panels =
        StatusBarTexts(input, session_.Data().DeviceList,
                       [&library](int address) { return library.phcDeviceChecksum(address); });
    // The interface text is stored back in the state, where UpdateStatusIndicator reads it on the
    // next redraw.
    state.comInterface = panels.comInterface;
    session_.Host().ShowStatusPanels(panels);
}

void TSessionSupervisor::UpdateIndicatorTimerTimer() {
    TKSCommunication& comm = session_.Comm();
    TSessionState& state = session_.State();
    try {
        session_.Host().RefreshLoggingIcons();
        if (comm.Performing_Bus_Init) {
            UpdateStatusIndicator(false);
            // During a bus init the lamps do not step, and the last-data time is cleared, so the
            // freshness check below skips it.
            comm.LastDataReceived = 0;
        } else {
            UpdateStatusIndicator(comm.IndicateReadOk);
        }
        // The watchdog is skipped while a project is worked on or a stop is pending; when it
        // restarts something, the rest of this run is skipped.
        if (!session_.Host().WorkingOnProject() && !state.StopUpdateTimer && Watchdog())
            return;
        const TMonotonicMs now = session_.Clock().MonotonicMs();
        const TMonotonicMs lastData = comm.LastDataReceived;
        // Data within one indicator interval marks the read as OK and the search as completed.
        if (lastData != 0 && now - lastData < TBusSession::kIndicatorIntervalMs) {
            comm.IndicateReadOk = true;
            state.searchCompleted = true;
        }
        PhcStatistics statistics{};
        session_.Library().phcStatistics(&statistics);
        rates_.Sample(statistics.rxBytes, statistics.txBytes, now);
        // More than one bus init, after data has been seen, turns fast connect off for the running
        // program and restarts the communication.
        if (statistics.busInits > 1 && comm.FastConnectEnabledRuntime && state.searchCompleted) {
            comm.FastConnectEnabledRuntime = false;
            DebugTrace(
                QStringLiteral("MASTERS: disable FastConnect and restart communication "
                               "because of mulitple businits"));
            session_.RestartCommunication(QStringLiteral("disable FastConnect"));
            return;
        }
        session_.Host().RunScheduledLoggingCheck();
        RefreshStatusBar();
    } catch (...) {
        const QString text = QStringLiteral("Error in TMainForm.UpdateIndicatorTimerTimer");
        DebugTrace(text);
        ShowErrorModal(text);
    }
}

bool TSessionSupervisor::Watchdog() {
    const TSessionState& state = session_.State();
    const TMonotonicMs silence =
        session_.Clock().MonotonicMs() - state.LastCommunicationTime.load();
    const QString reason = QStringLiteral("no data for last %1 sec").arg(silence / kMsPerSecond);
    // Reconnect is checked first and needs input enabled; for example, a 60 s timeout and 61000 ms
    // of silence restart the communication.
    if (state.TimeOutForAutoReconnect > 0 &&
        silence > state.TimeOutForAutoReconnect * kMsPerSecond && state.InputEnabled) {
        session_.RestartCommunication(reason);
        return true;
    }
    if (state.TimeOutForAutoRestart > 0 && silence > state.TimeOutForAutoRestart * kMsPerSecond) {
        // During a long operation the program is not restarted, yet true is still returned, so the
        // timer run ends.
        if (!session_.LongOperationRunning())
            session_.Host().RestartProgram(reason);
        return true;
    }
    return false;
}

void TSessionSupervisor::CheckCommunicationTimerTimer() {
    TKSCommunication& comm = session_.Comm();
    const TMonotonicMs silence = session_.Clock().MonotonicMs() - comm.LastDataReceived.load();
    // Data within the timer's own interval means OK; a silent link keeps its OK state only when
    // the GSM link was found.
    if (silence < session_.CheckCommunicationTimer().Interval())
        comm.IndicateReadOk = true;
    else if (!session_.State().GSMFound)
        comm.IndicateReadOk = false;
}

void TSessionSupervisor::RelayonToGSMConmmunicationTimerTimer() {
    session_.State().GSMFound =
        session_.Library().phcVersion().contains(QStringLiteral("Relayon-to-GSM"));
    session_.RelayonToGSMConmmunicationTimer().SetEnabled(false);
}

bool TSessionSupervisor::BeginUpdateRun() {
    TKSCommunication& comm = session_.Comm();
    TSessionState& state = session_.State();
    session_.Host().SetUpdateTimerEnabled(false);
    if (!comm.Connected) {
        // Setting the flag makes EndUpdateRun stop the communication.
        state.StopUpdateTimer = true;
        return false;
    }
    // exchange reads and clears the worker's flag in one step, so a change reported between the
    // read and the clear is not lost.
    if (state.RunDeviceDiscoveredOrLost.exchange(false))
        session_.Host().DevicesDiscoveredOrLost();
    if (state.StopUpdateTimer)
        return false;
    // Point-to-point has no bus init, so a leftover flag is cleared.
    if (comm.GetProtocol() == kPointToPointProtocol)
        comm.Performing_Bus_Init = false;
    // During a bus init the run is skipped unless the cache allows reading then.
    if (comm.Performing_Bus_Init && !session_.Cache().ReadDuringBusInit())
        return false;
    if (!session_.Host().CheckAllDevices()) {
        state.StopUpdateTimer = true;
        return false;
    }
    return true;
}

void TSessionSupervisor::EndUpdateRun() {
    TSessionState& state = session_.State();
    if (!state.StopUpdateTimer) {
        session_.Host().SetUpdateTimerEnabled(true);
        return;
    }
    // The flag is cleared before stopping, so the next run starts without a pending stop.
    state.StopUpdateTimer = false;
    session_.StopCommunication();
}

}  // namespace orvane

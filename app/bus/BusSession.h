// The bus session: the library binding, the communication object, the callbacks and the
// main window's operations that start, stop, restart and supervise the communication.
// The main window owns one session and implements TBusSessionHost; the device table, the
// global device list and the watch lists stay the main window's and are lent here.
//
// Everything runs on the GUI thread except the callbacks (see BusCallbacks.h): their
// window work waits in a queue that the session takes every kWorkTurnMs. Work from a
// connection that has since been stopped or restarted is dropped there.
//
// A restart replaces the loaded library, so it runs only when nothing else is in the
// middle of using the bus: one restart at a time, and none while a long operation (an
// EEPROM image, a readout, a wait for the bus) holds a TLongOperationGuard; such a restart
// is deferred until the last guard is gone. Nothing here sleeps or spins: waits run a
// local event loop with a time limit.
#pragma once

#include "bus/BusCallbacks.h"
#include "bus/BusLibrary.h"
#include "bus/BusSessionHost.h"
#include "bus/BusWorkQueue.h"
#include "bus/CacheAccess.h"
#include "bus/EventWaiter.h"
#include "bus/KSCommunication.h"
#include "bus/PcAddressAnnouncer.h"
#include "bus/SelectableDeviceAddress.h"
#include "bus/SessionState.h"
#include "bus/SessionSupervisor.h"
#include "bus/SessionTimer.h"
#include "devices/GlobalDeviceList.h"
#include "watches/WatchModel.h"

#include <QString>
#include <functional>
#include <memory>

namespace orvane {

// The main window's lists the session works on.
struct TSessionData {
    TDeviceTable& DeviceList;
    TGlobalDeviceList& GlobalDeviceList;
    TWatchList& ActiveElements;
    TWatchList& PassiveElements;
};

// The seams tests replace: the clock, the timers and the waiting.
struct TSessionSeams {
    const TClock* Clock = nullptr;         // the system clock when null
    TTimerFactory Timers;                  // Qt timers when empty
    std::unique_ptr<TEventWaiter> Waiter;  // a local event loop when null
};

class TBusSession : private TKSCommunicationOwner {
public:
    static constexpr int kWorkTurnMs = 20;
    static constexpr int kIndicatorIntervalMs = 300;
    static constexpr int kFirstAnnouncementMs = 3'000;
    static constexpr TMonotonicMs kWaitForSearchMs = 30'000;
    static constexpr TMonotonicMs kWaitForEmptyQueueMs = 5'000;

    // Loads the library from `library` and creates the communication object.
    TBusSession(std::unique_ptr<TBusLibrarySource> library, TSessionData data,
                TBusSessionHost& host, TSessionSeams seams = {});
    ~TBusSession() override;
    TBusSession(const TBusSession&) = delete;
    TBusSession& operator=(const TBusSession&) = delete;

    TBusLibrary& Library() { return library_; }
    TKSCommunication& Comm() { return comm_; }
    TSessionState& State() { return state_; }
    TCacheAccess& Cache() { return cache_; }
    // Waits on the session's clock while events run (scripted in tests).
    TEventWaiter& Waiter() { return *waiter_; }
    TBusCallbackHandler& Callbacks() { return callbacks_; }
    TSessionData& Data() { return data_; }
    TBusSessionHost& Host() { return host_; }
    const TClock& Clock() const { return clock_; }
    TSessionSupervisor& Supervisor() { return supervisor_; }
    TPcAddressAnnouncer& Announcer() { return announcer_; }
    TSelectableDeviceAddress& DeviceAddress() { return deviceAddress_; }

    // The main window's timers of the session: the indicator and watchdog (300 ms, while
    // communication runs), the communication check, the PC-address announcement and the
    // GSM check.
    TSessionTimer& UpdateIndicatorTimer() { return *updateIndicatorTimer_; }
    TSessionTimer& CheckCommunicationTimer() { return *checkCommunicationTimer_; }
    TSessionTimer& RLCheckTimer() { return *rlCheckTimer_; }
    TSessionTimer& RelayonToGSMConmmunicationTimer() { return *gsmTimer_; }

    // The device search tells whether it runs (the bus requests are left alone then).
    void SetSearchState(std::function<bool()> isSearching) {
        isSearching_ = std::move(isSearching);
    }
    bool isSearching() const { return isSearching_ && isSearching_(); }
    // Runs while a running connection is about to stop, before anything else stops: frames
    // queued then can still be waited out (the test-mode window sends its end there).
    void SetStoppingHook(std::function<void()> hook) { stoppingHook_ = std::move(hook); }

    // Stops, then connects with the current settings, then switches the update cycle,
    // the communication check, the PC-address announcement and the GSM check on.
    void StartCommunication();
    // Disconnects, switches the timers off, resets the device table to the global device
    // list and every watch's communication state.
    void StopCommunication();
    // Stops, unloads and reloads the library, gives the communication object its initial
    // values back with the connection settings, the protocol and this connection's fast
    // connect switch kept, and starts again.
    void RestartCommunication(const QString& reason);
    // Clears the transmit queue and the cache requests (and the freshness masks when
    // asked). During a device search: false at once without `wait`, else waits for the
    // search to end. With `wait` it also clears the queue until it stays empty. False when
    // a wait ran out of time.
    bool ClearBusRequests(bool wait, bool clearMasks);

    // The monitor listens while it is visible: only then are frames copied for it (into
    // State().Monitor, which it drains); what is waiting goes when it stops listening.
    void SetMonitorListening(bool listening) {
        state_.MonitorListening = listening;
        if (!listening)
            state_.Monitor.Clear();
    }
    // Takes the callbacks' queued work and does it (the work-turn timer calls it); also
    // runs a deferred restart once no long operation holds a guard.
    void ProcessQueuedWork();

    // Held by a long operation that waits on the bus while window events run: a restart
    // asked for meanwhile is deferred until every guard is gone.
    class TLongOperationGuard {
    public:
        explicit TLongOperationGuard(TBusSession& session) : session_(session) {
            ++session_.longOperations_;
        }
        ~TLongOperationGuard() { --session_.longOperations_; }
        TLongOperationGuard(const TLongOperationGuard&) = delete;
        TLongOperationGuard& operator=(const TLongOperationGuard&) = delete;

    private:
        TBusSession& session_;
    };
    bool LongOperationRunning() const { return longOperations_ > 0; }
    bool RestartDeferred() const { return !pendingRestart_.isEmpty(); }

private:
    // TKSCommunicationOwner
    void ConnectionStarting() override;
    void RegisterCallbacks() override;
    void SetCheckCommunicationInterval(int milliseconds) override;
    void RedrawIndicator() override;

    // StartCommunication; `fastConnectRuntime` keeps the connection's fast-connect switch
    // instead of going back to the configured one.
    void StartCommunicationKeeping(bool fastConnectRuntime);
    void ResetDeviceTable();
    void DoWorkItem(const TBusWorkItem& item, bool& redraw);
    void ReloadLibrary();

    const TClock& clock_;
    TSessionData data_;
    TBusSessionHost& host_;
    TTimerFactory timerFactory_;
    std::unique_ptr<TEventWaiter> waiter_;
    TBusLibrary library_;
    TSessionState state_;
    TBusWorkQueue queue_;
    TKSCommunication comm_;
    TBusCallbackHandler callbacks_;
    TCacheAccess cache_;
    TSessionSupervisor supervisor_;
    TPcAddressAnnouncer announcer_;
    TSelectableDeviceAddress deviceAddress_;
    std::function<bool()> isSearching_;
    std::function<void()> stoppingHook_;
    std::unique_ptr<TSessionTimer> updateIndicatorTimer_;
    std::unique_ptr<TSessionTimer> checkCommunicationTimer_;
    std::unique_ptr<TSessionTimer> rlCheckTimer_;
    std::unique_ptr<TSessionTimer> gsmTimer_;
    std::unique_ptr<TSessionTimer> workTurnTimer_;
    int longOperations_ = 0;
    bool restarting_ = false;
    QString pendingRestart_;
};

}  // namespace orvane

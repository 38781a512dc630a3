/*
 * Builds the session's parts over one library binding and runs the communication's start, stop and
 * restart sequences on the GUI thread. The generation in the shared state is raised when a
 * connection starts, when it stops and when the library is reloaded, and ProcessQueuedWork skips
 * every queued item posted under another generation, so work from an ended worker never acts. A
 * restart is refused while one runs and deferred while a long-operation guard is held; the
 * deferred reason is retried at the end of each work turn.
 */
#include "bus/BusSession.h"

#include "platform/DebugTrace.h"

namespace orvane {

namespace {

// The connection settings a restart keeps.
struct TConnectionSettings {
    // The fields RestartCommunication carries across ReloadLibrary; Of and RestoreTo must name the
    // same fields, or a field added to one side is lost over a restart.
    QString KSCommPort;
    std::uint8_t mmpMYA = 0;
    int SetDeviceAddr = 0;
    int Baudrate = 0;
    std::uint8_t ActiveTime = 0;
    bool FastConnectEnabledIni = false;
    bool FastConnectEnabledRuntime = false;
    bool ConnectTxToRx = false;
    int CommunicationProtocol = kBusProtocol;

    // Aggregate initialisation follows the field order above, so this list must keep that order.
    static TConnectionSettings Of(const TKSCommunication& comm) {
        return {comm.KSCommPort,
                comm.mmpMYA,
                comm.SetDeviceAddr,
                comm.Baudrate,
                comm.ActiveTime,
                comm.FastConnectEnabledIni,
                comm.FastConnectEnabledRuntime,
                comm.ConnectTxToRx,
                comm.CommunicationProtocol};
    }
    void RestoreTo(TKSCommunication& comm) const {
        comm.KSCommPort = KSCommPort;
        comm.mmpMYA = mmpMYA;
        comm.SetDeviceAddr = SetDeviceAddr;
        comm.Baudrate = Baudrate;
        comm.ActiveTime = ActiveTime;
        comm.FastConnectEnabledIni = FastConnectEnabledIni;
        comm.FastConnectEnabledRuntime = FastConnectEnabledRuntime;
        comm.ConnectTxToRx = ConnectTxToRx;
        comm.CommunicationProtocol = CommunicationProtocol;
    }
};

// Needed before any member is built: clock_ is the first member and the waiter and the cache take
// it.
const TClock& ClockOf(const TSessionSeams& seams) {
    return seams.Clock != nullptr ? *seams.Clock : SystemClock();
}

}  // namespace

// Members initialise in declaration order, so library_, state_ and queue_ exist before comm_,
// callbacks_ and cache_ take references to them.
TBusSession::TBusSession(std::unique_ptr<TBusLibrarySource> library, TSessionData data,
                         TBusSessionHost& host, TSessionSeams seams)
    : clock_(ClockOf(seams)),
      data_(data),
      host_(host),
      timerFactory_(seams.Timers ? std::move(seams.Timers) : QtTimerFactory()),
      waiter_(seams.Waiter ? std::move(seams.Waiter) : std::make_unique<TEventLoopWaiter>(clock_)),
      library_(std::move(library)),
      comm_(library_, state_, *this),
      callbacks_(comm_, state_, library_, queue_, clock_),
      cache_(library_, comm_, state_, queue_, clock_),
      supervisor_(*this),
      announcer_(*this),
      deviceAddress_(*this) {
    // Only the work-turn timer is switched on here; the others are switched on by
    // StartCommunicationKeeping.
    updateIndicatorTimer_ =
        timerFactory_(kIndicatorIntervalMs, [this] { supervisor_.UpdateIndicatorTimerTimer(); });
    checkCommunicationTimer_ = timerFactory_(
        comm_.BusCheckInterval(), [this] { supervisor_.CheckCommunicationTimerTimer(); });
    rlCheckTimer_ = timerFactory_(kFirstAnnouncementMs, [this] { announcer_.RLCheckTimerTimer(); });
    gsmTimer_ = timerFactory_(kIndicatorIntervalMs,
                              [this] { supervisor_.RelayonToGSMConmmunicationTimerTimer(); });
    workTurnTimer_ = timerFactory_(kWorkTurnMs, [this] { ProcessQueuedWork(); });
    workTurnTimer_->SetEnabled(true);
    // A failed Load is traced and shown by Load itself; Create still runs, and the wrappers then
    // give their neutral values.
    library_.Load();
    comm_.Create();
}

// callbacks_ is declared after library_ and so is destroyed first; unloading here joins the worker
// while the handler still exists.
TBusSession::~TBusSession() {
    // No callback may reach the handler once it is gone.
    library_.Unload();
}

// Called when a connection begins: the new generation separates its work, AutoCacheClearDone
// allows one automatic cache clear for it, and without the fresh LastFrameTime a last frame 10 s
// old would clear the cache on the first read.
void TBusSession::ConnectionStarting() {
    ++state_.Generation;
    state_.AutoCacheClearDone = false;
    state_.LastFrameTime = clock_.MonotonicMs();  // the silence counts from the start
    callbacks_.BeginConnection();
}

void TBusSession::RegisterCallbacks() {
    callbacks_.Register();
}

void TBusSession::SetCheckCommunicationInterval(int milliseconds) {
    checkCommunicationTimer_->SetInterval(milliseconds);
}

void TBusSession::RedrawIndicator() {
    supervisor_.UpdateStatusIndicator(false);
}

void TBusSession::StartCommunication() {
    StartCommunicationKeeping(false);
}

void TBusSession::StartCommunicationKeeping(bool fastConnectRuntime) {
    // Saved because StopCommunication sets the runtime switch back to the configured one.
    const bool fastConnect = comm_.FastConnectEnabledRuntime;
    StopCommunication();
    if (fastConnectRuntime)
        comm_.FastConnectEnabledRuntime = fastConnect;
    state_.LastCommunicationTime = clock_.MonotonicMs();
    // A failed connect is stopped again so the timers, the buttons and the device table return to
    // the stopped state.
    if (!comm_.Connect()) {
        StopCommunication();
        return;
    }
    host_.LeaveChartExternalLogMode();
    host_.RefreshWatchList();
    state_.StopUpdateTimer = false;
    host_.SetUpdateTimerEnabled(true);
    checkCommunicationTimer_->SetInterval(comm_.BusCheckInterval());
    checkCommunicationTimer_->SetEnabled(true);
    state_.InputEnabled = false;
    // Each start announces the PC address first after 3 s.
    rlCheckTimer_->SetInterval(kFirstAnnouncementMs);
    rlCheckTimer_->SetEnabled(true);
    gsmTimer_->SetEnabled(true);
    updateIndicatorTimer_->SetEnabled(true);
    host_.SetStartStopEnabled(false);
}

void TBusSession::StopCommunication() {
    // The hook runs only for a running connection and before anything stops, so frames it queues
    // can still be sent.
    if (comm_.Connected && stoppingHook_)
        stoppingHook_();
    state_.LastCommunicationTime = clock_.MonotonicMs();
    state_.StopUpdateTimer = true;
    state_.InputEnabled = false;
    host_.RefreshWatchList();
    checkCommunicationTimer_->SetEnabled(false);
    rlCheckTimer_->SetEnabled(false);
    host_.SetStatusHint(CommunicationStoppedHint());
    supervisor_.ResetRates();
    comm_.FastConnectEnabledRuntime = comm_.FastConnectEnabledIni;
    comm_.Disconnect();
    // Raised after Disconnect, once the worker has ended, so nothing it posted afterwards under
    // the old generation survives.
    ++state_.Generation;  // the worker has ended: what it queued is stale
    library_.phcStatisticsClear();
    updateIndicatorTimer_->SetEnabled(false);
    host_.SetStartStopEnabled(true);
    supervisor_.RefreshStatusBar();
    supervisor_.UpdateStatusIndicator(false);
    ResetDeviceTable();
    host_.ResetWatchCommunicationState();
}

void TBusSession::ResetDeviceTable() {
    // Each of the kDeviceCount addresses goes back to the global list's name and list file, and
    // its checksum state is cleared so the next connection checks it again.
    for (int address = 0; address < kDeviceCount; ++address) {
        TDeviceRecord& device = data_.DeviceList[address];
        device.DeviceName = data_.GlobalDeviceList[address].DeviceName;
        device.ListFile = data_.GlobalDeviceList[address].ListFile;
        device.ChecksumChecked = false;
        device.ListfileCheckedChecksum = 0;
        device.DeviceCheckedChecksum = 0;
        device.MyListFile = TListFile{};
    }
}

void TBusSession::RestartCommunication(const QString& reason) {
    if (restarting_) {
        DebugTrace(QStringLiteral("RestartCommunication [%1] ignored: a restart runs").arg(reason));
        return;
    }
    // A long operation is still using the loaded library; the last reason asked for is kept and
    // ProcessQueuedWork retries it.
    if (longOperations_ > 0) {
        DebugTrace(QStringLiteral("RestartCommunication [%1] deferred").arg(reason));
        pendingRestart_ = reason;
        return;
    }
    restarting_ = true;
    pendingRestart_.clear();
    DebugTrace(QStringLiteral("RestartCommunication [%1]").arg(reason));
    // Taken before StopCommunication, which resets the fast-connect switch. Example: configured
    // on, watchdog switched it off; the snapshot holds off, Stop sets on, RestoreTo writes off,
    // and StartCommunicationKeeping(true) keeps off through its own stop.
    const TConnectionSettings settings = TConnectionSettings::Of(comm_);
    StopCommunication();
    ReloadLibrary();
    settings.RestoreTo(comm_);
    // Starting stops first, which would give fast connect its configured value back; a
    // restart keeps what this connection had (the watchdog may have switched it off).
    StartCommunicationKeeping(true);
    state_.LastCommunicationTime = clock_.MonotonicMs();
    restarting_ = false;
}

void TBusSession::ReloadLibrary() {
    // The generation is raised only after the join, so no late post from the old worker carries
    // the new value.
    library_.Unload();  // callbacks off and the worker joined before the code goes
    ++state_.Generation;
    library_.Load();
    // Create runs after Load so the communication object works with the newly loaded library.
    comm_.Create();
}

bool TBusSession::ClearBusRequests(bool wait, bool clearMasks) {
    if (isSearching()) {
        if (!wait)
            return false;
        // The guard defers any restart asked for while this waits up to 30 s for the search.
        TLongOperationGuard guard(*this);
        if (!waiter_->WaitUntil([this] { return !isSearching(); }, kWaitForSearchMs))
            return false;
    }
    library_.phcClearQueue();
    library_.ksCacheRequestClear();
    if (clearMasks)
        library_.ksCacheMaskClear();
    // Without `wait` the result is true even if the worker has queued frames again.
    if (!wait)
        return true;
    TLongOperationGuard guard(*this);
    return waiter_->WaitUntil(
        [this] {
            // Cleared on every check because the worker may queue frames after the first clear;
            // gives up after 5 s.
            library_.phcClearQueue();
            return library_.phcItemsInQueue() == 0;
        },
        kWaitForEmptyQueueMs);
}

void TBusSession::ProcessQueuedWork() {
    // Many redraw items in one turn give a single redraw.
    bool redraw = false;
    for (const TBusWorkItem& item : queue_.TakeAll()) {
        if (item.Generation == state_.Generation)
            DoWorkItem(item, redraw);
    }
    if (redraw)
        supervisor_.UpdateStatusIndicator(false);
    const TBusStatisticsNews news = callbacks_.TakeStatisticsNews();
    // A negative field means nothing new for that side.
    if (news.Master >= 0 || news.Destination >= 0)
        host_.ShowStatisticsNews(news);
    if (!pendingRestart_.isEmpty() && longOperations_ == 0 && !restarting_) {
        // Copied because RestartCommunication clears pendingRestart_ while its reference would
        // still point there.
        const QString reason = pendingRestart_;
        RestartCommunication(reason);
    }
}

void TBusSession::DoWorkItem(const TBusWorkItem& item, bool& redraw) {
    using TKind = TBusWorkItem::TKind;
    switch (item.Kind) {
        case TKind::RedrawIndicator:
            redraw = true;
            break;
        case TKind::EnableUpdateTimer:
            // An EnableUpdateTimer item arriving while a guard is held is dropped, not kept for
            // later.
            if (longOperations_ == 0)  // a maintenance operation keeps the update off
                host_.SetUpdateTimerEnabled(true);
            break;
        case TKind::GprsStatus:
            state_.strRelayon_to_GPRS_Status = item.Text;
            break;
    }
}

}  // namespace orvane

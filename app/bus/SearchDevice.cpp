/*
 * Runs the device search as a state machine, ticked by the 100 ms memStat timer. UpdateStat calls
 * scanDev, which counts the answering devices and calls StepSearch; StepSearch moves ComState from
 * BUSINIT through SCANDEVICE to DEVFOUND, or gives the combination up. GiveUpComSet starts the
 * next untried combination of ComSetList on the current port, then moves to the next port, and
 * stops once it wraps back to the starting port. All times come from the session's monotonic
 * clock.
 */
#include "bus/SearchDevice.h"

#include "bus/BusObjects.h"
#include "bus/BusSession.h"
#include "bus/SearchEstimate.h"

#include <algorithm>

namespace orvane {

namespace {

constexpr int kLastListedAddress = 254;
constexpr int kLowAddressLimit = 13;
constexpr TMonotonicMs kMsPerSecond = 1000;
constexpr TMonotonicMs kGiveUpAfterWholeSeconds = 3;
constexpr TMonotonicMs kScanPerDeviceMs = 500;
constexpr TMonotonicMs kScanBaseMs = 500;
constexpr TMonotonicMs kScanPerLowDeviceMs = 16'000;
constexpr TMonotonicMs kCloseAfterFoundMs = 1'500;
constexpr std::uint32_t kChecksumRequestPriority = 5;
constexpr std::uint32_t kPcChecksum = 0xFFFFFFFF;  // what another PC answers
constexpr int kFullBar = 255;

}  // namespace

TSearchDevice::TSearchDevice(TBusSession& session, TSearchDeviceView& view, TTimerFactory timers)
    : session_(session), view_(view) {
    // Without an injected factory, Qt timers drive the search.
    if (!timers)
        timers = QtTimerFactory();
    memStatTimer_ = timers(kMemStatIntervalMs, [this] { UpdateStat(); });
    refreshComportTimer_ =
        timers(kRefreshComportIntervalMs, [this] { RefreshComportTimerTimer(); });
    memStatTimer_->SetEnabled(true);
    // The session asks this lambda whether a search runs. The destructor clears it, so the session
    // never calls into a destroyed search.
    session_.SetSearchState([this] { return searching; });
}

TSearchDevice::~TSearchDevice() {
    session_.SetSearchState({});
}

TMonotonicMs TSearchDevice::Now() const {
    return session_.Clock().MonotonicMs();
}

bool TSearchDevice::FastConnect() const {
    return session_.Comm().FastConnectEnabledRuntime;
}

void TSearchDevice::ApplyComSets(const QString& ComSets) {
    orvane::ApplyComSets(ComSets, ComSetList);
}

void TSearchDevice::GetAvailablePorts() {
    TKSCommunication& comm = session_.Comm();
    // The list is not rebuilt during a search or while connected, so the indices the search walks
    // stay fixed.
    if (searching || comm.Connected)
        return;
    texts_.ButtonEnabled = ports_.Refresh(session_.Library());
    // Reselects the port the settings name, or item 0. The setting is overwritten only by a real
    // port name, never by the placeholder.
    ports_.Select(ports_.GetComPortIndex(comm.KSCommPort));
    if (!ports_.CurrentPortName().isEmpty())
        comm.KSCommPort = ports_.CurrentPortName();
    view_.SearchChanged();
}

void TSearchDevice::StartStop(bool start) {
    TKSCommunication& comm = session_.Comm();
    // A search started while the window is hidden shows the window once a combination fails.
    if (start && !view_.Showing())
        showOnRetry = true;
    // When no device list supplied any combination, the current loopback and baud rate are the
    // only one tried.
    if (ComSetList.empty())
        ComSetList.push_back({comm.ConnectTxToRx, comm.Baudrate});
    GetAvailablePorts();
    TriedComSets.clear();
    ComState = COMSTOP;
    searching = start;
    // Without a port, no search starts and communication is stopped instead, even when start was
    // asked.
    if (searching && texts_.ButtonEnabled) {
        StepSearch(TStep::Begin);
        searchStart = Now();
    } else {
        session_.StopCommunication();
    }
    UpdateStat();
}

void TSearchDevice::BeginComSet() {
    TKSCommunication& comm = session_.Comm();
    // Each combination counts afresh and may request checksums once. It is recorded as tried, so
    // GiveUpComSet skips it on this port.
    devicesFound = 0;
    busInitStart = Now();
    requestChecksums = true;
    ComState = BUSINIT;
    session_.StartCommunication();
    TriedComSets.push_back({comm.ConnectTxToRx, comm.Baudrate});
}

void TSearchDevice::scanDev() {
    if (!searching)
        return;
    TKSCommunication& comm = session_.Comm();
    TBusLibrary& library = session_.Library();
    const TGlobalDeviceList& global = session_.Data().GlobalDeviceList;
    // The counts are rebuilt on every tick, from address 254 down to 0, skipping the PC's own
    // address and unlisted addresses.
    devicesInList = lowDevicesInList = devicesFound = 0;
    const bool request = requestChecksums;
    for (int address = kLastListedAddress; address >= 0; --address) {
        if (address == comm.mmpMYA || !global.Listed(address))
            continue;
        ++devicesInList;
        if (address < kLowAddressLimit)
            ++lowDevicesInList;
        // A known checksum counts only outside BUSINIT, so answers from an earlier combination do
        // not end the search. After the init, every device still unanswered in this one pass gets
        // a ROM checksum request; requestChecksums then goes false, so nobody is asked again until
        // BeginComSet.
        if (library.phcDeviceChecksum(address) != 0 && ComState != BUSINIT) {
            ++devicesFound;
        } else if (request && comm.Bus_Init_Finished) {
            library.phcScheduleFrame(0, kChecksumRequestPriority, address, comm.mmpMYA,
                                     obj::kReadRomChecksum, 0, nullptr);
            requestChecksums = false;
        }
    }
    // With nothing listed, discovered stations count instead, so a first run can still find
    // devices.
    if (devicesInList == 0)
        CountDiscoveredStations();
    StepSearch(TStep::Step);
}

// Nothing listed: every station whose identity the library learned counts, other PCs
// (which answer with no checksum, FF FF FF FF) excepted.
void TSearchDevice::CountDiscoveredStations() {
    if (ComState == BUSINIT)
        return;
    TBusLibrary& library = session_.Library();
    for (int address = 0; address <= kLastListedAddress; ++address) {
        const std::uint32_t checksum = library.phcDeviceChecksum(address);
        if (address != session_.Comm().mmpMYA && checksum != 0 && checksum != kPcChecksum)
            ++devicesFound;
    }
}

// How long the answers may take: 0.5 s per listed device and 0.5 s, and without fast
// connect 16 s per device below address 13 on top. With nothing listed the wait is that of
// one low device, time for the stations to show themselves.
TMonotonicMs TSearchDevice::ScanWaitMs() const {
    // For example, 3 listed devices with 1 below 13 and no fast connect wait 0.5*3 + 0.5 + 16 = 18
    // s. With nothing listed the wait is 0.5 + 0.5 + 16 = 17 s, or 1 s with fast connect.
    const bool nothingListed = devicesInList == 0;
    const TMonotonicMs listed = nothingListed ? 1 : devicesInList;
    const TMonotonicMs low = nothingListed ? 1 : lowDevicesInList;
    TMonotonicMs wait = kScanPerDeviceMs * listed + kScanBaseMs;
    if (!FastConnect())
        wait += kScanPerLowDeviceMs * low;
    return wait;
}

void TSearchDevice::StepSearch(TStep step) {
    if (step == TStep::Begin) {
        BeginComSet();
        startPortIndex = ports_.ItemIndex();
        portStart = Now();
        portsTried = 0;
        return;
    }
    const TMonotonicMs now = Now();
    TKSCommunication& comm = session_.Comm();
    switch (ComState) {
        case BUSINIT:
            StepBusInit();
            break;
        case SCANDEVICE:
            // Any found device moves the search to DEVFOUND and stamps foundTime. Otherwise the
            // combination is given up once every listed device has timed out a frame, or once the
            // deadline has passed.
            if (devicesFound != 0) {
                ComState = DEVFOUND;
                foundTime = now;
            } else if ((devicesInList != 0 && comm.FrameTimeouts >= devicesInList) ||
                       now > scanDeadline) {
                GiveUpComSet();
            }
            break;
        case DEVFOUND:
            // The window closes, with communication left running, once every listed device
            // answered or timed out (or the deadline passed) and more than 1.5 s have gone by
            // since the first find.
            if ((devicesFound + comm.FrameTimeouts >= devicesInList || now > scanDeadline) &&
                now - foundTime > kCloseAfterFoundMs) {
                searching = false;
                view_.CloseWindow();
            }
            break;
        case COMSTOP:
        case NODEVFOUND:
            break;
    }
}

void TSearchDevice::StepBusInit() {
    TKSCommunication& comm = session_.Comm();
    const TMonotonicMs now = Now();
    // The statistics and timeouts are cleared so that FrameTimeouts counts only this scan, and the
    // deadline starts now. There is no return: the give-up check below still applies.
    if (comm.Bus_Init_Finished) {
        session_.Library().phcStatisticsClear();
        comm.FrameTimeouts = 0;
        ComState = SCANDEVICE;
        scanDeadline = now + ScanWaitMs();
    }
    // Whole seconds come from integer division, so 2999 ms counts as 2. Giving up needs at least
    // 3000 ms both since the init began and since the last received frame.
    const bool combinationOld = (now - busInitStart) / kMsPerSecond >= kGiveUpAfterWholeSeconds;
    const bool lineSilent =
        (now - comm.GetDateTimeLastFrameReceived()) / kMsPerSecond >= kGiveUpAfterWholeSeconds;
    if (combinationOld && lineSilent) {
        ComState = NODEVFOUND;
        GiveUpComSet();
    }
}

void TSearchDevice::GiveUpComSet() {
    if (!searching)
        return;
    // The window is shown here only if a search started while hidden and FormShow has not reset
    // showOnRetry since.
    if (!view_.Showing() && showOnRetry)
        view_.ShowWindow();
    TKSCommunication& comm = session_.Comm();
    // The first untried combination, in ComSetList order, becomes current and starts on this port.
    for (const TComSet& set : ComSetList) {
        if (std::find(TriedComSets.begin(), TriedComSets.end(), set) != TriedComSets.end())
            continue;
        comm.ConnectTxToRx = set.ConnectTxToRx;
        comm.Baudrate = set.Baudrate;
        BeginComSet();
        return;
    }
    // With every combination tried, the search moves to the next port, wrapping to 0. TriedComSets
    // is cleared, so every combination runs again there.
    const int next = (ports_.ItemIndex() + 1) % std::max(1, ports_.Count());
    ports_.Select(next);
    comm.KSCommPort = ports_.CurrentPortName();
    // Arriving back at startPortIndex means every port was tried. For example, with 3 ports
    // starting at 1 the order is 1, 2, 0, and the search stops on returning to 1.
    if (next != startPortIndex) {
        TriedComSets.clear();
        BeginComSet();
        ++portsTried;
        portStart = Now();
        return;
    }
    // ComState is set after StartStop, which resets it to COMSTOP, so the next tick's texts report
    // "No device(s) found".
    StartStop(false);
    ComState = NODEVFOUND;
}

TMonotonicMs TSearchDevice::RemainingMs() const {
    TSearchEstimateInput input;
    // Once a device is found, only the current port counts as left. The remaining time runs from
    // portStart and is clamped at 0.
    input.PortsLeft = ComState == DEVFOUND ? 1 : ports_.Count() - portsTried;
    input.ComSets = static_cast<int>(ComSetList.size());
    input.devicesInList = devicesInList;
    input.lowDevicesInList = lowDevicesInList;
    input.FastConnect = FastConnect();
    const TMonotonicMs end = portStart + EstimatedSearchSeconds(input) * kMsPerSecond;
    return std::max<TMonotonicMs>(0, end - Now());
}

void TSearchDevice::UpdateStat() {
    // A lost connection ends the search. The estimate is taken before scanDev changes the counts
    // and the state.
    if (!session_.Comm().Connected)
        searching = false;
    const TMonotonicMs remaining = RemainingMs();
    if (searching)
        scanDev();
    SetTexts(remaining);
    view_.SearchChanged();
}

void TSearchDevice::SetTexts(TMonotonicMs remainingMs) {
    if (searching) {
        texts_.ButtonCancelStart = QStringLiteral("Cancel");
        texts_.LabelStatus =
            QStringLiteral("Status: Searching device(s) at %1 baud").arg(session_.Comm().Baudrate);
        texts_.LabelEstim = QStringLiteral("Time remaining : ") + SearchTimeText(remainingMs);
        texts_.ProgressError = false;
        texts_.ProgressPosition = SearchProgressPosition(Now() - searchStart, remainingMs);
        texts_.LabelDevicesFound = QStringLiteral("Device(s) found : %1").arg(devicesFound);
    } else {
        texts_.ButtonCancelStart = QStringLiteral("Start");
        const bool none = ComState == NODEVFOUND;
        texts_.LabelStatus = none ? QStringLiteral("Status: No device(s) found")
                                  : QStringLiteral("Status: Communication stopped");
        // 255 is a full bar, shown in error style when nothing was found.
        texts_.ProgressPosition = none ? kFullBar : 0;
        texts_.ProgressError = none;
    }
    texts_.LabelEstimVisible = searching;
    texts_.LabelDevicesFoundVisible = searching;
    // With no port, the label asks for a USB device and the refresh timer polls.
    // RefreshComportTimerTimer disables the timer on each firing, and this re-enables it while no
    // port exists.
    if (ports_.ShowsNoPortsFound()) {
        texts_.LabelDevicesFoundVisible = true;
        texts_.LabelDevicesFound = QStringLiteral("Connect usb device");
        refreshComportTimer_->SetEnabled(true);
    }
}

void TSearchDevice::PortChosen(int index) {
    ports_.Select(index);
    if (!ports_.CurrentPortName().isEmpty())
        session_.Comm().KSCommPort = ports_.CurrentPortName();
    // Restarts a running search from the port the user picked.
    if (searching)
        StartStop(true);
    view_.SearchChanged();
}

void TSearchDevice::FormShow() {
    // The window is showing now, so a later failure need not show it.
    showOnRetry = false;
    GetAvailablePorts();
}

void TSearchDevice::RefreshComportTimerTimer() {
    refreshComportTimer_->SetEnabled(false);
    GetAvailablePorts();
    // A port has appeared while the window is showing, so the search starts by itself.
    if (!ports_.ShowsNoPortsFound() && view_.Showing())
        StartStop(true);
}

}  // namespace orvane

// Starting, stopping and restarting the communication, clearing the bus requests, and the
// cache as the program reads it.
#include "SessionFixture.h"

namespace orvane::testing {
namespace {

using SessionOperationsTest = SessionTest;

// With FastConnect on in both settings, starting connects, disables the start button and input,
// enables the update timer, and runs the four supervision timers; the communication check runs
// every 10 s and the RL check every 3 s.
TEST_F(SessionOperationsTest, StartSwitchesTheSessionOn) {
    Comm().FastConnectEnabledIni = Comm().FastConnectEnabledRuntime = true;
    session->StartCommunication();
    EXPECT_TRUE(Comm().Connected);
    EXPECT_FALSE(host.StartEnabled);
    EXPECT_TRUE(host.UpdateTimerEnabled);
    EXPECT_FALSE(State().StopUpdateTimer);
    EXPECT_FALSE(State().InputEnabled);
    EXPECT_TRUE(host.Log.contains("LeaveChartExternalLogMode"));
    EXPECT_TRUE(session->CheckCommunicationTimer().Enabled());
    EXPECT_EQ(session->CheckCommunicationTimer().Interval(), 10'000);
    EXPECT_TRUE(session->RLCheckTimer().Enabled());
    EXPECT_EQ(session->RLCheckTimer().Interval(), 3'000);
    EXPECT_TRUE(session->RelayonToGSMConmmunicationTimer().Enabled());
    EXPECT_TRUE(session->UpdateIndicatorTimer().Enabled());
}

// Device 1 still carries state from an earlier connection. Stopping restores its name and list
// file from global[1] and drops the checksum confirmations and the found list file, but keeps
// RamList.
TEST_F(SessionOperationsTest, StopSwitchesOffAndResetsDevicesToTheGlobalList) {
    global[1] = {"Boiler", "boiler.lst"};
    devices[1].DeviceName = "Old";
    devices[1].ChecksumChecked = true;
    devices[1].ListfileCheckedChecksum = devices[1].DeviceCheckedChecksum = 0x1234;
    devices[1].MyListFile.Found = true;
    devices[1].RamList << "X=1";
    Comm().FastConnectEnabledIni = true;
    session->StartCommunication();
    // FastConnect is switched off at runtime after starting; stopping is expected to turn it back
    // on from the ini setting.
    Comm().FastConnectEnabledRuntime = false;
    // Calls and log are cleared so that only what stopping does is checked: one statistics clear,
    // then the two host calls in that order.
    bus.ClearCalls();
    host.Log.clear();
    session->StopCommunication();
    EXPECT_FALSE(Comm().Connected);
    EXPECT_TRUE(Comm().FastConnectEnabledRuntime);
    EXPECT_TRUE(host.StartEnabled);
    EXPECT_TRUE(State().StopUpdateTimer);
    EXPECT_FALSE(session->CheckCommunicationTimer().Enabled());
    EXPECT_FALSE(session->RLCheckTimer().Enabled());
    EXPECT_FALSE(session->UpdateIndicatorTimer().Enabled());
    EXPECT_EQ(host.StatusHint,
              "Communication stopped.\rPress the play button in the toolbar to "
              "start the communication");
    EXPECT_EQ(host.Panels.Panel4, "Rx 0 B/s Tx 0 B/s");
    EXPECT_EQ(bus.CallsNamed("phcStatisticsClear").size(), 1);
    EXPECT_EQ(devices[1].DeviceName, "Boiler");
    EXPECT_EQ(devices[1].ListFile, "boiler.lst");
    EXPECT_FALSE(devices[1].ChecksumChecked);
    EXPECT_EQ(devices[1].ListfileCheckedChecksum, 0u);
    EXPECT_EQ(devices[1].DeviceCheckedChecksum, 0u);
    EXPECT_FALSE(devices[1].MyListFile.Found);
    EXPECT_EQ(devices[1].RamList, QStringList{"X=1"});
    EXPECT_EQ(host.Log, (QStringList{"RefreshWatchList", "ResetWatchCommunicationState"}));
}

// The settings made before starting must survive the library reload. MaxFrameLength is the
// exception and takes the value of the newly opened library.
TEST_F(SessionOperationsTest, RestartReloadsTheLibraryAndKeepsTheSettingsAndProtocol) {
    Comm().CommunicationProtocol = kPointToPointProtocol;
    Comm().mmpMYA = 13;
    Comm().SetDeviceAddr = 7;
    Comm().Baudrate = 9600;
    Comm().ConnectTxToRx = true;
    Comm().MaxFrameLength = 64;
    session->StartCommunication();
    bus.ClearCalls();
    session->RestartCommunication("main menu");
    EXPECT_EQ(trace.Count("RestartCommunication [main menu]"), 1);
    const QStringList calls = bus.Calls();
    // Expected order: go offline and unregister the receive callback, then close the old library,
    // then open the new one.
    EXPECT_LT(calls.indexOf("phcOffline"), calls.indexOf("close"));
    EXPECT_LT(calls.indexOf("phcRegisterRxCallback 0"), calls.indexOf("close"));
    EXPECT_LT(calls.indexOf("close"), calls.indexOf("open"));
    EXPECT_TRUE(Comm().Connected);
    EXPECT_EQ(Comm().CommunicationProtocol, kPointToPointProtocol);
    // The point-to-point protocol reaches the reopened library as "ksSetProtocol 0".
    EXPECT_EQ(bus.CallsNamed("ksSetProtocol").last(), "ksSetProtocol 0");
    EXPECT_EQ(Comm().mmpMYA, 13);
    EXPECT_EQ(Comm().SetDeviceAddr, 7);
    EXPECT_EQ(Comm().Baudrate, 9600);
    EXPECT_TRUE(Comm().ConnectTxToRx);
    EXPECT_EQ(Comm().KSCommPort, "COM7");
    EXPECT_EQ(Comm().MaxFrameLength, 32);  // the new object's value
}

TEST_F(SessionOperationsTest, OneRestartAtATimeAndNoneDuringALongOperation) {
    session->StartCommunication();
    // The nested request comes through the host during the outer restart's RefreshWatchList call.
    // It is refused with a trace line instead of being run.
    host.OnRefreshWatchList = [this] { session->RestartCommunication("nested"); };
    session->RestartCommunication("outer");
    host.OnRefreshWatchList = nullptr;
    // EXPECT_GE, because the hook may be called more than once during the outer restart.
    EXPECT_GE(trace.Count("RestartCommunication [nested] ignored: a restart runs"), 1);
    EXPECT_EQ(trace.Count("RestartCommunication [outer]"), 1);
    EXPECT_EQ(trace.Count("RestartCommunication [nested]"), 0);

    trace.Clear();
    {
        // While the guard lives, a restart request is only recorded; even ProcessQueuedWork inside
        // the scope does not run it.
        TBusSession::TLongOperationGuard guard(*session);
        session->RestartCommunication("watchdog");
        session->ProcessQueuedWork();
        EXPECT_TRUE(session->RestartDeferred());
        EXPECT_EQ(trace.Count("RestartCommunication [watchdog]"), 0);
    }
    // Once the guard is gone, queued work runs the held restart exactly once and leaves the
    // session connected.
    session->ProcessQueuedWork();
    EXPECT_FALSE(session->RestartDeferred());
    EXPECT_EQ(trace.Count("RestartCommunication [watchdog]"), 1);
    EXPECT_TRUE(Comm().Connected);
}

// Each row gives whether a search runs, whether to wait, when the search ends, after how many
// clears the queue empties, the expected result, and whether the cache clears are sent. In row 2 a
// search runs and wait is false: the result is false and nothing is cleared. In the last row the
// queue never empties: the clears are still sent, but the result is false.
TEST_F(SessionOperationsTest, ClearBusRequestsWaitsWithALimit) {
    struct {
        bool searching;
        bool wait;
        TMonotonicMs searchEndsAfter;  // -1: never
        int queueEmptiesAfterClears;   // -1: never
        bool result;
        bool cleared;
    } cases[] = {
        {false, false, 0, 0, true, true}, {true, false, 0, 0, false, false},
        {true, true, 200, 0, true, true}, {true, true, -1, 0, false, false},
        {false, true, 0, 3, true, true},  {false, true, 0, -1, false, true},
    };
    for (const auto& c : cases) {
        // Shows the row index in failure messages.
        SCOPED_TRACE(&c - cases);
        bool searching = c.searching;
        session->SetSearchState([&searching] { return searching; });
        const TMonotonicMs start = clock.MonotonicMs();
        // Runs inside the virtual waiter's loop, so in row 3 the search ends once the manual clock
        // is 200 ms past start.
        Waiter->Each = [&] {
            if (c.searchEndsAfter >= 0 && clock.MonotonicMs() - start >= c.searchEndsAfter)
                searching = false;
        };
        // A row that needs 0 clears starts with an empty queue; the others start with 5 items,
        // which the fake empties after the given number of clears.
        bus.ItemsInQueue = c.queueEmptiesAfterClears == 0 ? 0 : 5;
        bus.QueueEmptiesAfterClears = c.queueEmptiesAfterClears;
        bus.ClearCalls();
        EXPECT_EQ(session->ClearBusRequests(c.wait, true), c.result);
        EXPECT_EQ(!bus.CallsNamed("ksCacheRequestClear").isEmpty(), c.cleared);
        EXPECT_EQ(!bus.CallsNamed("ksCacheMaskClear").isEmpty(), c.cleared);
        EXPECT_LE(clock.MonotonicMs() - start,
                  TBusSession::kWaitForSearchMs + TBusSession::kWaitForEmptyQueueMs);
    }
    // The stored hook refers to a variable local to the loop, so it is replaced by an empty one.
    session->SetSearchState({});
}

TEST_F(SessionOperationsTest, ARestartAskedForDuringAWaitRunsAfterIt) {
    session->StartCommunication();
    bus.ItemsInQueue = 5;
    bus.QueueEmptiesAfterClears = 4;
    // Each runs on every 10 ms poll, so the restart is asked for on each poll while
    // ClearBusRequests waits. It is expected to be held until the wait ends and then run once.
    Waiter->Each = [this] { session->RestartCommunication("watchdog"); };
    EXPECT_TRUE(session->ClearBusRequests(true, false));
    EXPECT_TRUE(session->RestartDeferred());
    Waiter->Each = nullptr;
    session->ProcessQueuedWork();
    EXPECT_EQ(trace.Count("RestartCommunication [watchdog]"), 1);
}

TEST_F(SessionOperationsTest, CacheClearsItselfOnceAfterThreeSilentSeconds) {
    StartRunning();
    session->SetMonitorListening(true);
    std::uint8_t buffer[2];
    // Reads are what trigger the silence check here; no timer is fired in this test.
    auto read = [&] { return session->Cache().ksCacheRead(0, 1, 0x80, 2, buffer); };
    bus.Frame(14, 1, 0x02);
    DrainMonitor();
    bus.ClearCalls();
    // At 3'999 ms after the frame, a read must not clear. The reads at 4'000 ms and at 14'000 ms
    // must together produce exactly one clear.
    clock.Advance(3'999);
    read();
    EXPECT_TRUE(bus.CallsNamed("ksCacheRequestClear").isEmpty());
    clock.Advance(1);
    read();
    read();
    clock.Advance(10'000);
    read();
    EXPECT_EQ(bus.CallsNamed("ksCacheRequestClear").size(), 1);
    EXPECT_EQ(bus.CallsNamed("ksCacheMaskClear").size(), 1);
    // The clear also calls phcDeviceInformationClear once for each of 256 addresses.
    EXPECT_EQ(bus.CallsNamed("phcDeviceInformationClear").size(), 256);
    const std::vector<TMonitorLine> lines = DrainMonitor();
    ASSERT_EQ(lines.size(), 1u);
    // The clear leaves one marker row in the monitor buffer.
    EXPECT_EQ(lines[0].OBJ, "<Auto Cache Clear>");

    // A new frame allows the clear again, and 4'000 ms of silence later the next read clears a
    // second time.
    bus.Frame(14, 1, 0x02);  // data flows again, then stops again
    clock.Advance(4'000);
    read();
    EXPECT_EQ(bus.CallsNamed("ksCacheRequestClear").size(), 2);
}

TEST_F(SessionOperationsTest, ThePseudoDeviceIsTheSelectableAddressWithoutBusTraffic) {
    StartRunning();
    bus.Frame(14, 1, 0x02);
    Comm().SetDeviceAddr = 0x1234;
    bus.ClearCalls();
    std::uint8_t buffer[4] = {9, 9, 9, 9};
    // Address 256 is answered from SetDeviceAddr without touching the bus. The read returns -1 and
    // writes only the low byte: 0x1234 gives 0x34, then zeros.
    EXPECT_EQ(session->Cache().ksCacheRead(0, 256, 0, 4, buffer), -1);
    EXPECT_EQ(std::vector<std::uint8_t>(buffer, buffer + 4),
              (std::vector<std::uint8_t>{0x34, 0, 0, 0}));
    std::uint8_t data[2] = {1, 2};
    // Writing to that address also returns -1 and overwrites the caller's first byte with the same
    // 0x34.
    EXPECT_EQ(session->Cache().ksCacheWrite(0, 256, 0, 2, data), -1);
    EXPECT_EQ(data[0], 0x34);
    EXPECT_TRUE(session->Cache().ReadCache(0, 256, 0, 1, buffer));
    EXPECT_TRUE(bus.Calls().isEmpty());
    // With a null buffer the read returns 0.
    EXPECT_EQ(session->Cache().ksCacheRead(0, 256, 0, 4, nullptr), 0);
}

}  // namespace
}  // namespace orvane::testing

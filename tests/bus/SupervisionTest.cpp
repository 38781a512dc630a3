// The timers that watch over a running communication, the indicator, the status bar, the
// PC-address announcement, the update cycle's session part and the selectable address.
#include "SessionFixture.h"
#include "bus/StatusBarTexts.h"
#include "watches/WatchTypes.h"

namespace orvane::testing {
namespace {

using SupervisionTest = SessionTest;

// Rows traced: connected and bus but no step, or no input, give the waiting colour. A bus init
// during bus communication gives amber and the init hint. A bus init without bus keeps the normal
// look. Disconnected gives the waiting colour and the stop text without the interface tail.
TEST(StatusIndicator, BackgroundAndHintFollowTheState) {
    const QColor waiting(0xA3, 0xBA, 0x1E);
    const QColor busInit(0xFB, 0xB9, 0x00);
    const QString tail = "\rCommunication interface: RL-BUS / RL-BASIC\rCTRL+M for more info";
    struct {
        bool connected, bus, busInit, input, step;
        std::optional<QColor> background;
        QString hint;
    } cases[] = {
        {true, true, false, true, true, std::nullopt, "Communicating normally..." + tail},
        {true, true, false, true, false, waiting, "Waiting until all data is received..." + tail},
        {true, true, false, false, true, waiting, "Waiting until all data is received..." + tail},
        {true, true, true, true, true, busInit, "Performing bus init" + tail},
        {true, false, true, true, true, std::nullopt, "Communicating normally..." + tail},
        {false, true, true, true, true, waiting,
         "Communication stopped.\rPress the play button in the toolbar to start the "
         "communication"},
    };
    for (const auto& c : cases) {
        TStatusIndicator indicator;
        const TStatusIndicatorView view = indicator.UpdateStatusIndicator(
            c.step, {c.connected, c.bus, c.busInit, c.input, false, "RL-BUS / RL-BASIC"});
        // The hint is streamed with the failure to identify the row.
        EXPECT_EQ(view.Background, c.background) << c.hint.toStdString();
        EXPECT_EQ(view.Hint, c.hint);
    }
}

TEST(StatusIndicator, LampsRunBackAndForthAndTurnRedWhileLogging) {
    TStatusIndicator indicator;
    std::vector<int> lead;
    TStatusIndicatorView view;
    // Calls with step true move the lamps: the leading lamp ranges from 0 to 14 across kSteps
    // calls.
    for (int i = 0; i < TStatusIndicator::kSteps; ++i) {
        view = indicator.UpdateStatusIndicator(true, {});
        lead.push_back(view.LampPositions[0]);
    }
    EXPECT_EQ(view.Step, 0);  // wrapped after 32 steps
    EXPECT_EQ(*std::max_element(lead.begin(), lead.end()), 14);
    EXPECT_EQ(*std::min_element(lead.begin(), lead.end()), 0);
    // With step false the step does not move.
    EXPECT_EQ(indicator.UpdateStatusIndicator(false, {}).Step, 0);
    EXPECT_EQ(view.LampColor, QColor(Qt::blue));
    TStatusIndicatorInput logging;
    logging.LogFileWriting = true;
    // Lamps are blue normally and red while a log file is being written.
    EXPECT_EQ(indicator.UpdateStatusIndicator(false, logging).LampColor, QColor(Qt::red));
    EXPECT_EQ(TStatusIndicator::kWidth, 109);
}

TEST(StatusBarTexts, PanelsFollowTheConnection) {
    TDeviceTable devices;
    devices[1].DeviceName = "Boiler";
    devices[100].DeviceName = "Room unit";
    devices[5].DeviceName = "Gone";
    // The lookup returns nonzero values for 1, 100 and 0. Device 5 has a name but gets 0 and is
    // expected to be missing from Panel3, which lists address[checksum] pairs; address 0's value
    // appears only in the editor row.
    const TChecksumLookup checksum = [](int address) -> std::uint32_t {
        return address == 1 ? 0x5E1A3C4D : address == 100 ? 0x7C2E91B5 : address == 0 ? 0xAB : 0;
    };
    struct {
        bool connected, bus, searched, fast, txToRx, noPort, editor;
        std::uint32_t rx, tx;
        QString panel0, hint0, panel1, panel4, comInterface;
    } cases[] = {
        {true, true, true, false, false, false, false, 100, 2048, "COM7", "", "Msg_Checksum_List",
         "Rx 100 B/s Tx 2,00 kB/s", "RL-BUS / RL-BASIC"},
        {true, true, false, true, true, true, false, 1500000, 0, "Searching COM7... (FastConnect)",
         "Connect: no matching port", "Msg_Checksum_List", "Rx 1,43 MB/s Tx 0 B/s",
         "RS485/RS232/RS422"},
        {true, false, true, false, false, false, true, 1023, 1024, "Echo is autosearch", "",
         "Msg_Checksum 0000 00AB", "Rx 1023 B/s Tx 1,00 kB/s", "ECHO"},
        {false, true, true, false, false, false, false, 0, 0, "Msg_Com_Closed", "",
         "Msg_Checksum_List", "Rx 0 B/s Tx 0 B/s", "RL-BUS / RL-BASIC"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.panel0.toStdString());
        // The port comes in as " COM7 " and Panel0 shows "COM7", so it is trimmed. Rates: 2048 B
        // gives "2,00 kB/s", 1024 gives "1,00 kB/s", 1023 stays in bytes, and 1500000 / 1048576
        // gives "1,43 MB/s".
        TStatusTextInput input{c.connected, c.bus,    " COM7 ", c.searched, c.fast,
                               c.txToRx,    c.noPort, c.editor, c.rx,       c.tx};
        const TStatusPanels panels = StatusBarTexts(input, devices, checksum);
        EXPECT_EQ(panels.Panel0, c.panel0);
        EXPECT_EQ(panels.Panel0Hint, c.hint0);
        EXPECT_EQ(panels.Panel1, c.panel1);
        EXPECT_EQ(panels.Panel4, c.panel4);
        EXPECT_EQ(panels.comInterface, c.comInterface);
        // In editor mode Panel3 is left unset.
        EXPECT_EQ(panels.Panel3,
                  c.editor ? std::nullopt : std::optional<QString>("1[5E1A3C4D], 100[7C2E91B5]"));
    }
}

// Sample takes rx bytes, tx bytes and a time in ms. The sample at 10'900 is under a second after
// the base at 10'000 and changes nothing. At 12'000, rx (3000 - 1000) / 2 s gives 1000 and tx 200
// / 2 s gives 100. Falling counters give 0, then 10 to 610 over one second gives 600.
TEST(RateMeter, BytesPerSecondOverWholeSeconds) {
    TRateMeter meter;
    meter.Sample(1000, 0, 10'000);
    meter.Sample(1600, 100, 10'900);  // under a second: unchanged
    EXPECT_EQ(meter.RxBytesPerSecond(), 0u);
    meter.Sample(3000, 200, 12'000);
    EXPECT_EQ(meter.RxBytesPerSecond(), 1000u);
    EXPECT_EQ(meter.TxBytesPerSecond(), 100u);
    meter.Sample(10, 0, 13'000);  // statistics cleared
    EXPECT_EQ(meter.RxBytesPerSecond(), 0u);
    meter.Sample(610, 0, 14'000);
    EXPECT_EQ(meter.RxBytesPerSecond(), 600u);
    EXPECT_EQ(ChartRateText(600, 0), "Rx 600 B/s Tx 0 B/s");
}

TEST_F(SupervisionTest, IndicatorTimerMarksRecentDataAndRefreshesTheStatusBar) {
    StartRunning();
    // The first fire, before any frame, leaves IndicateReadOk false.
    Timer(session->UpdateIndicatorTimer()).Fire();
    EXPECT_FALSE(Comm().IndicateReadOk);
    bus.Frame(14, 1, 0x02);
    // A frame 299 ms old still counts as recent; the same fire also marks the search completed and
    // writes the status panels.
    clock.Advance(299);
    State().searchCompleted = false;
    Timer(session->UpdateIndicatorTimer()).Fire();
    EXPECT_TRUE(Comm().IndicateReadOk);
    EXPECT_TRUE(State().searchCompleted);
    EXPECT_EQ(host.Panels.Panel0, "COM7");
    EXPECT_EQ(State().comInterface, "RL-BUS / RL-BASIC");

    bus.Event(2);  // a bus init: drawn still, the data time forgotten
    Timer(session->UpdateIndicatorTimer()).Fire();
    // The time of the last data is reset to 0.
    EXPECT_EQ(Comm().LastDataReceived, 0);
    // Only the first line of the hint, before the first '\r', is compared.
    EXPECT_EQ(host.Indicator.Hint.section('\r', 0, 0), "Performing bus init");
}

// Rows with a 10 s reconnect limit: 10'001 ms of silence restarts, but exactly 10'000 ms does
// nothing, so the limit must be exceeded. Disabled input or a loading project suppresses the
// restart. A long operation turns it into a deferred trace line. With only a 20 s program-restart
// limit, 21 s asks the host to restart the program, except during a long operation. With both
// limits at 0, nothing happens even after 600 s. Seconds in the messages are whole: 60'000 ms
// reads "60 sec".
TEST_F(SupervisionTest, WatchdogRestartsAfterTheConfiguredSilence) {
    struct {
        int reconnect, restart;
        bool input, loadingProject, longOperation;
        TMonotonicMs silence;
        const char* expected;  // trace or host log line, "" for nothing
    } cases[] = {
        {10, 0, true, false, false, 10'001, "RestartCommunication [no data for last 10 sec]"},
        {10, 0, true, false, false, 10'000, ""},
        {10, 0, false, false, false, 60'000, ""},
        {10, 0, true, true, false, 60'000, ""},
        {10, 0, true, false, true, 60'000,
         "RestartCommunication [no data for last 60 sec] deferred"},
        {0, 20, false, false, false, 21'000, "RestartProgram no data for last 21 sec"},
        {0, 20, false, false, true, 21'000, ""},
        {0, 0, true, false, false, 600'000, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(&c - cases);
        // Every row reuses the same session and clock, so each one starts communication again
        // before setting its limits.
        session->StartCommunication();
        State().TimeOutForAutoReconnect = c.reconnect;
        State().TimeOutForAutoRestart = c.restart;
        State().InputEnabled = c.input;
        host.LoadingProject = c.loadingProject;
        clock.Advance(c.silence);
        trace.Clear();
        host.Log.clear();
        {
            // The guard is optional so that only some rows hold it, and it is gone before queued
            // work runs.
            std::optional<TBusSession::TLongOperationGuard> guard;
            if (c.longOperation)
                guard.emplace(*session);
            Timer(session->UpdateIndicatorTimer()).Fire();
        }
        // Communication restarts show up in the trace and program restarts in the host log; both
        // are gathered here.
        const QStringList seen = trace.Lines() + host.Log.filter("RestartProgram");
        const QStringList restarts = seen.filter("Restart");
        EXPECT_EQ(restarts,
                  QString(c.expected).isEmpty() ? QStringList{} : QStringList{c.expected});
        // Runs any deferred restart so the next row starts without one.
        session->ProcessQueuedWork();  // a deferred restart runs now
    }
}

// With FastConnect on, the search completed and two bus inits counted, one indicator fire logs the
// decision and restarts, turns runtime FastConnect off, sends "phcFastConnect 0" and sets the
// communication check to 30 s.
TEST_F(SupervisionTest, RepeatedBusInitsSwitchFastConnectOffForTheConnection) {
    Comm().FastConnectEnabledIni = Comm().FastConnectEnabledRuntime = true;
    StartRunning();
    State().searchCompleted = true;
    bus.Statistics.busInits = 2;
    bus.ClearCalls();
    Timer(session->UpdateIndicatorTimer()).Fire();
    EXPECT_EQ(trace.Count("MASTERS: disable FastConnect and restart communication because of "
                          "mulitple businits"),
              1);
    EXPECT_EQ(trace.Count("RestartCommunication [disable FastConnect]"), 1);
    EXPECT_FALSE(Comm().FastConnectEnabledRuntime);
    EXPECT_EQ(bus.CallsNamed("phcFastConnect").last(), "phcFastConnect 0");
    EXPECT_EQ(session->CheckCommunicationTimer().Interval(), 30'000);
}

TEST_F(SupervisionTest, CommunicationCheckAndGsmCheck) {
    StartRunning();
    bus.Frame(14, 1, 0x02);
    Timer(session->CheckCommunicationTimer()).Fire();
    EXPECT_TRUE(Comm().IndicateReadOk);
    // After 30 s without frames, the check clears IndicateReadOk.
    clock.Advance(30'000);
    Timer(session->CheckCommunicationTimer()).Fire();
    EXPECT_FALSE(Comm().IndicateReadOk);

    // A version text naming Relayon-to-GSM marks the GSM link as found and stops the GSM check
    // timer.
    bus.Version = "Relayon-to-GSM 1.0";
    Timer(session->RelayonToGSMConmmunicationTimer()).Fire();
    EXPECT_TRUE(State().GSMFound);
    EXPECT_FALSE(session->RelayonToGSMConmmunicationTimer().Enabled());
    Comm().IndicateReadOk = true;
    Timer(session->CheckCommunicationTimer()).Fire();
    EXPECT_TRUE(Comm().IndicateReadOk);  // the GSM link keeps it
}

TEST_F(SupervisionTest, UpdateRunGoesOnOnlyWhenTheBusIsReadyAndTheDevicesCheckOut) {
    TSessionSupervisor& supervisor = session->Supervisor();
    // Refused while disconnected, which also sets StopUpdateTimer; EndUpdateRun then leaves the
    // update timer off.
    EXPECT_FALSE(supervisor.BeginUpdateRun());  // not connected
    EXPECT_TRUE(State().StopUpdateTimer);
    supervisor.EndUpdateRun();
    EXPECT_FALSE(host.UpdateTimerEnabled);

    session->StartCommunication();
    // Right after this event the run is refused, but EndUpdateRun switches the update timer back
    // on because the session is connected.
    bus.Event(0);
    EXPECT_FALSE(supervisor.BeginUpdateRun());  // bus init
    supervisor.EndUpdateRun();
    EXPECT_TRUE(host.UpdateTimerEnabled);
    clock.Advance(4'000);  // a bus init without frames (a lost port): the watches run
    EXPECT_TRUE(supervisor.BeginUpdateRun());
    bus.Frame(14, 1, 0x02);
    // A frame arriving makes the run refused again until the next event.
    EXPECT_FALSE(supervisor.BeginUpdateRun());

    bus.Event(11);
    host.Log.clear();
    EXPECT_TRUE(supervisor.BeginUpdateRun());
    // An accepted run turns the update timer off for its duration and tells the host that devices
    // may have changed.
    EXPECT_EQ(host.Log, (QStringList{"UpdateTimer 0", "DevicesDiscoveredOrLost"}));

    host.DevicesCheck = false;
    // When the host's device check fails, the run is refused, and EndUpdateRun leaves the session
    // disconnected with the update timer off.
    EXPECT_FALSE(supervisor.BeginUpdateRun());
    supervisor.EndUpdateRun();
    EXPECT_FALSE(Comm().Connected);
    EXPECT_FALSE(host.UpdateTimerEnabled);
}

// Builds a one-element RAM value watch on busAddress; settable sets SettableDeviceAddr to 1.
TWatchModel Watch(std::uint32_t busAddress, bool settable = false) {
    TWatchModel watch;
    watch.DataRecord.WatchType = WatchType::RamValue;
    watch.DataRecord.BusAddress = busAddress;
    watch.DataRecord.SettableDeviceAddr = settable ? 1 : 0;
    watch.DataRecord.ArrayLength = 1;
    return watch;
}

TEST_F(SupervisionTest, AnnouncementSetsWriteSizesAndTellsDevicesThePcAddress) {
    global[1] = {"Boiler", "boiler.lst"};
    global[100] = {"Room unit", "room.lst"};
    global[7] = {"No list", ""};
    devices[1].writeRamSize = 8;
    devices[1].writeEepromSize = 0;
    devices[1].writeXRamSize = 2;
    devices[1].RamList << "RL_PC_ADDR=0x0058";
    // Watches sit on devices 1, 5 (settable) and 100 (passive list), and the selectable address is
    // 100.
    TWatchModel onBoiler = Watch(1), onRoom = Watch(100), onSettable = Watch(5, true);
    active = {&onBoiler, &onSettable};
    passive = {&onRoom};
    Comm().SetDeviceAddr = 100;
    StartRunning();  // the start resets the checksum confirmations
    // Set after the start so that they are still in place when the timer fires.
    devices[1].AllowMemUnlock = devices[1].ChecksumChecked = true;
    devices[100].AllowMemUnlock = devices[100].ChecksumChecked = true;
    bus.ClearCalls();
    trace.Clear();
    Timer(session->RLCheckTimer()).Fire();

    // Memory kinds 0 to 3 are sent for each device. Device 1 uses its sizes 8 and 2, while its
    // size 0 and the unset ones go out as 1; device 100 gets 1 for every kind.
    EXPECT_EQ(bus.CallsNamed("ksWriteSize"),
              (QStringList{"ksWriteSize 0 1 8", "ksWriteSize 1 1 1", "ksWriteSize 2 1 2",
                           "ksWriteSize 3 1 1", "ksWriteSize 0 100 1", "ksWriteSize 1 100 1",
                           "ksWriteSize 2 100 1", "ksWriteSize 3 100 1"}));
    EXPECT_EQ(bus.CallsNamed("ksCacheRequestClear").size(), 1);  // label first seen
    EXPECT_TRUE(devices[1].DetectedRlPCAddress);
    // Device 1 gets OBJ 0x03 with the RL_PC_ADDR value 0x0058 high byte first, followed by 14.
    // Device 100, the selected address, gets the unlock frame OBJ 0x27 with 0x5A.
    const std::vector<TSentFrame> frames = bus.ScheduledFrames();
    ASSERT_EQ(frames.size(), 2u);
    EXPECT_EQ(frames[0].DA, 1u);
    EXPECT_EQ(frames[0].OBJ, 0x03u);
    EXPECT_EQ(frames[0].Data, (std::vector<std::uint8_t>{0x00, 0x58, 14}));
    EXPECT_EQ(frames[1].DA, 100u);
    EXPECT_EQ(frames[1].OBJ, 0x27u);
    EXPECT_EQ(frames[1].Data, std::vector<std::uint8_t>{0x5A});
    EXPECT_EQ(trace.Lines(),
              (QStringList{"RLCheckTimerTimer started", "RLCheckTimerTimer send request for DA=1",
                           "RLCheckTimerTimer send Unlock memory command frame to DA=100",
                           "RLCheckTimerTimer stopped"}));
    // After a run the RL check slows to 20 s and the update timer is switched back on.
    EXPECT_EQ(session->RLCheckTimer().Interval(), 20'000);
    EXPECT_TRUE(host.UpdateTimerEnabled);

    bus.ClearCalls();
    Timer(session->RLCheckTimer()).Fire();  // the label is known now: no second clear
    EXPECT_TRUE(bus.CallsNamed("ksCacheRequestClear").isEmpty());

    // Under point-to-point, the next fire stops the RL check timer.
    Comm().SetProtocol(kPointToPointProtocol);
    Timer(session->RLCheckTimer()).Fire();
    EXPECT_FALSE(session->RLCheckTimer().Enabled());
}

// Two devices whose labels are both seen for the first time: the one clear comes before
// either announcement, so the first device's announcement stays queued.
TEST_F(SupervisionTest, AnnouncementsOfAFirstPassAllStayQueued) {
    // Both devices carry an RL_PC_ADDR label that has not been seen yet.
    for (const int address : {1, 100}) {
        global[address] = {"Device", "device.lst"};
        devices[address].RamList << "RL_PC_ADDR=0x0058";
    }
    TWatchModel onBoiler = Watch(1), onRoom = Watch(100);
    active = {&onBoiler, &onRoom};
    StartRunning();
    for (const int address : {1, 100})
        devices[address].AllowMemUnlock = devices[address].ChecksumChecked = true;
    bus.ClearCalls();
    Timer(session->RLCheckTimer()).Fire();

    const QStringList calls = bus.Calls();
    const auto firstScheduled = std::find_if(calls.begin(), calls.end(), [](const QString& c) {
        return c.startsWith(QLatin1String("phcScheduleFrame"));
    });
    ASSERT_NE(firstScheduled, calls.end());
    // Exactly one mask clear comes before the first scheduled frame, and no queue clear follows
    // it, so device 1's frame is not dropped when device 100's label is handled.
    EXPECT_EQ(std::count(calls.begin(), firstScheduled, QStringLiteral("ksCacheMaskClear")), 1);
    EXPECT_EQ(std::count(firstScheduled, calls.end(), QStringLiteral("phcClearQueue")), 0)
        << calls.join(QLatin1Char('\n')).toStdString();
    const std::vector<TSentFrame> frames = bus.ScheduledFrames();
    ASSERT_EQ(frames.size(), 2u);
    EXPECT_EQ(frames[0].DA, 1u);
    EXPECT_EQ(frames[1].DA, 100u);
    EXPECT_EQ(frames[1].Data, (std::vector<std::uint8_t>{0x00, 0x58, 14}));
}

TEST_F(SupervisionTest, SelectableDeviceAddressBox) {
    // Only 3 and 7 are selectable; items read "address - name" in address order.
    devices[3] = TDeviceRecord{};
    devices[3].SettableAsDevAddr = true;
    devices[3].DeviceName = "Boiler";
    devices[7].SettableAsDevAddr = true;
    devices[7].DeviceName = "Room";
    TWatchModel plain = Watch(1), settable = Watch(1, true);
    active = {&plain};
    TSelectableDeviceAddress& selector = session->DeviceAddress();
    struct {
        int current;
        int after;
        int index;
    } cases[] = {{7, 7, 1}, {100, 3, 0}, {3, 3, 0}};
    for (const auto& c : cases) {
        Comm().SetDeviceAddr = c.current;
        const TDeviceAddressBox box = selector.UpdateCbSelectableDeviceAddress();
        EXPECT_EQ(box.Items, (QStringList{"3 - Boiler", "7 - Room"}));
        EXPECT_EQ(Comm().SetDeviceAddr, c.after);
        EXPECT_EQ(box.ItemIndex, c.index);
        EXPECT_FALSE(box.Enabled);
    }
    passive = {&settable};
    // A settable watch in the passive list is enough to enable the box.
    EXPECT_TRUE(selector.UpdateCbSelectableDeviceAddress().Enabled);

    for (const auto& [entry, address] :
         std::vector<std::pair<QString, int>>{{"7 - Room", 7}, {"junk", 100}, {"x - y", 100}}) {
        host.Log.clear();
        bus.ClearCalls();
        selector.cbSelectableDeviceAddressChange(entry);
        EXPECT_EQ(Comm().SetDeviceAddr, address);
        EXPECT_EQ(host.Log, QStringList{"ReloadAddresses cbSelectableDeviceAddressChange"});
        EXPECT_EQ(bus.CallsNamed("ksCacheMaskClear").size(), 1);
    }
}

}  // namespace
}  // namespace orvane::testing

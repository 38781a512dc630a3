// The device search: ports, combinations, listed devices and where they answer, against
// the texts, the final state and the combinations it tried.
#include "SessionFixture.h"
#include "bus/SearchDevice.h"
#include "bus/SearchEstimate.h"

#include <QTemporaryDir>

namespace orvane::testing {
namespace {

class TFakeView : public TSearchDeviceView {
public:
    // Starts as if shown; show and close keep the flag and count the calls, so tests can check a
    // hidden window was shown once.
    bool Showing() override { return showing; }
    void ShowWindow() override {
        showing = true;
        ++shown;
    }
    void CloseWindow() override {
        showing = false;
        ++closed;
    }
    void SearchChanged() override {}
    bool showing = true;
    int shown = 0;
    int closed = 0;
};

// A bus on one port: it speaks one combination of settings, and its stations answer
// checksum requests (or make themselves known to the library when `selfKnown`).
struct TSimBus {
    // kFirstComIndex + 7 is the port the cases write as 39, the one named COM7; in these tests COM
    // n sits at 32 + n.
    std::uint32_t port = kFirstComIndex + 7;
    // The pair is the loopback flag and the baud rate, which the search tries as "port
    // loopback:baud".
    TComSet settings{false, 1200};
    std::map<std::uint32_t, std::uint32_t> stations;  // address -> checksum
    bool selfKnown = false;
};

// Plays the buses against the session as virtual time passes.
class TBusScript {
public:
    // A call starting with phcFastConnect marks a new connection, and OnOnline reports the port
    // index that went online; the destructor clears both hooks because they capture this.
    TBusScript(TSessionRig& rig, std::vector<TSimBus> buses) : rig_(rig), buses_(std::move(buses)) {
        rig_.bus.OnCall = [this](const QString& call) {
            if (call.startsWith(QLatin1String("phcFastConnect")))
                Connecting();
        };
        rig_.bus.OnOnline = [this](std::uint32_t index) { Online(index); };
    }
    ~TBusScript() {
        rig_.bus.OnCall = nullptr;
        rig_.bus.OnOnline = nullptr;
    }

    // One step of 100 ms.
    void Tick() {
        // Nothing happens until Online has matched a bus, so a combination no bus speaks never
        // sees traffic or answers.
        if (live_ == nullptr)
            return;
        const TMonotonicMs since = rig_.clock.MonotonicMs() - onlineAt_;
        // Event 11 goes out once, kBusInitMs after going online, and only after it do frames flow
        // and requests get answered.
        if (since >= kBusInitMs && !initDone_) {
            initDone_ = true;
            rig_.bus.Event(11);
        }
        if (!initDone_)
            return;
        rig_.bus.Frame(0xFE, live_->stations.begin()->first, 0xAA);  // traffic on the line
        // Self-known stations appear in the library's checksums 600 ms after going online without
        // being asked.
        if (live_->selfKnown && since >= kBusInitMs + kAnswerMs) {
            for (const auto& [address, checksum] : live_->stations)
                rig_.bus.Checksums[address] = checksum;
        }
        AnswerChecksumRequests();
    }

    QStringList tried;  // "port loopback:baud" for every connection made

private:
    static constexpr TMonotonicMs kBusInitMs = 400;
    static constexpr TMonotonicMs kAnswerMs = 200;

    // Each connection clears the live bus and the checksums and marks every frame sent so far as
    // handled, so only requests made on this connection are answered.
    void Connecting() {
        const TKSCommunication& comm = rig_.Comm();
        tried << QStringLiteral("%1 %2:%3")
                     .arg(comm.KSCommPort)
                     .arg(comm.ConnectTxToRx)
                     .arg(comm.Baudrate);
        live_ = nullptr;
        initDone_ = false;
        rig_.bus.Checksums.clear();
        handledRequests_ = rig_.bus.ScheduledFrames().size();
    }
    // A bus goes live only if both its port and its settings match the connection; otherwise live_
    // stays null.
    void Online(std::uint32_t index) {
        const TComSet settings{rig_.Comm().ConnectTxToRx, rig_.Comm().Baudrate};
        for (const TSimBus& bus : buses_) {
            if (bus.port == index && bus.settings == settings)
                live_ = &bus;
        }
        onlineAt_ = rig_.clock.MonotonicMs();
    }
    // Only requests with OBJ 0x09 count: a station on the live bus gets its checksum set, any
    // other address makes event 4; other frames are passed over.
    void AnswerChecksumRequests() {
        const std::vector<TSentFrame> frames = rig_.bus.ScheduledFrames();
        for (; handledRequests_ < frames.size(); ++handledRequests_) {
            const TSentFrame& request = frames[handledRequests_];
            const auto station = live_->stations.find(request.DA);
            if (request.OBJ == 0x09 && station != live_->stations.end())
                rig_.bus.Checksums[station->first] = station->second;
            else if (request.OBJ == 0x09)
                rig_.bus.Event(4);  // nobody answers
        }
    }

    TSessionRig& rig_;
    std::vector<TSimBus> buses_;
    const TSimBus* live_ = nullptr;
    TMonotonicMs onlineAt_ = 0;
    bool initDone_ = false;
    std::size_t handledRequests_ = 0;
};

struct TSearchRig : TSessionRig {
    // The search runs on the rig's virtual timers, so Run drives it tick by tick.
    TSearchRig() { search = std::make_unique<TSearchDevice>(*session, view, timers.Factory()); }
    // Ticks of 100 ms until the search ends; the virtual time it took.
    TMonotonicMs Run(TBusScript& script, TMonotonicMs limitMs = 900'000) {
        const TMonotonicMs start = clock.MonotonicMs();
        while (search->searching && clock.MonotonicMs() - start < limitMs) {
            clock.Advance(100);
            script.Tick();
            session->ProcessQueuedWork();
            search->UpdateStat();
            lastSearchingTexts = search->searching ? search->Texts() : lastSearchingTexts;
        }
        return clock.MonotonicMs() - start;
    }

    TFakeView view;
    std::unique_ptr<TSearchDevice> search;
    TSearchTexts lastSearchingTexts;
};

// COM7 at no loopback and 1200 baud with stations 1 and 100, the two devices the search should
// find.
const TSimBus kDemoBus{kFirstComIndex + 7, {false, 1200}, {{1, 0x5E1A3C4D}, {100, 0x7C2E91B5}}};

// Each case gives the port list, the com sets, the listed addresses and the buses, and expects the
// combinations tried in order, whether the search ends connected, and the found count.
TEST(SearchDevice, CombinationsTriedAndTheOutcome) {
    struct {
        const char* name;
        std::map<std::uint32_t, std::pair<std::uint32_t, QString>> ports;
        QString comSets;
        std::vector<int> listed;
        std::vector<TSimBus> buses;
        QStringList tried;
        bool found;
        int devicesFound;
    } cases[] = {
        {"both demo devices on COM7",
         {{39, {1, "COM7"}}},
         "",
         {1, 100},
         {kDemoBus},
         {"COM7 0:1200"},
         true,
         2},
        {"second com set only",
         {{39, {1, "COM7"}}},
         "0:1200;1:19200",
         {1},
         {{39, {true, 19200}, {{1, 0x5E1A3C4D}}}},
         {"COM7 0:1200", "COM7 1:19200"},
         true,
         1},
        {"COM1 busy, COM10 free",
         {{33, {2, "COM1 [in use]"}}, {42, {1, "COM10"}}},
         "",
         {1},
         {{42, {false, 1200}, {{1, 0x5E1A3C4D}}}},
         {"COM1 0:1200", "COM10 0:1200"},
         true,
         1},
        {"a bus without controllers",
         {{39, {1, "COM7"}}, {40, {1, "COM8"}}},
         "0:1200;1:1200",
         {1},
         {},
         {"COM7 0:1200", "COM7 1:1200", "COM8 1:1200", "COM8 0:1200"},
         false,
         0},
        {"listed device absent",
         {{39, {1, "COM7"}}},
         "",
         {9},
         {{39, {false, 1200}, {{1, 0x5E1A3C4D}}}},
         {"COM7 0:1200"},
         false,
         0},
        {"nothing listed: stations known by themselves",
         {{39, {1, "COM7"}}},
         "",
         {},
         {{39, {false, 1200}, {{1, 0x5E1A3C4D}, {100, 0x7C2E91B5}}, true}},
         {"COM7 0:1200"},
         true,
         2},
    };
    // The "without controllers" case shows the order: every com set on COM7, then COM8 starting
    // from the last set tried, 1:1200, before 0:1200.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TSearchRig rig;
        rig.bus.Ports = c.ports;
        for (const int address : c.listed)
            rig.global[address].DeviceName = QStringLiteral("Device %1").arg(address);
        // The port starts as the first item's name up to its first space, so "COM1 [in use]" gives
        // COM1, which is still tried before COM10.
        rig.Comm().KSCommPort = c.ports.begin()->second.second.section(' ', 0, 0);
        rig.search->ApplyComSets(c.comSets);
        TBusScript script(rig, c.buses);
        rig.search->StartStop(true);
        const TMonotonicMs took = rig.Run(script);
        EXPECT_FALSE(rig.search->searching);
        EXPECT_EQ(script.tried, c.tried);
        EXPECT_EQ(rig.Comm().Connected, c.found);
        EXPECT_EQ(rig.search->ComState, c.found ? DEVFOUND : NODEVFOUND);
        EXPECT_EQ(rig.lastSearchingTexts.LabelDevicesFound,
                  QStringLiteral("Device(s) found : %1").arg(c.devicesFound));
        EXPECT_EQ(rig.view.closed, c.found ? 1 : 0);
        EXPECT_EQ(rig.search->Texts().LabelStatus,
                  c.found ? "Status: Communication stopped" : "Status: No device(s) found");
        EXPECT_EQ(rig.search->Texts().ProgressError, !c.found);
        EXPECT_EQ(rig.search->Texts().ButtonCancelStart, "Start");
        if (c.found) {
            // After the last device is found the search keeps going for at least 1.5 s before it
            // ends.
            EXPECT_GE(took - (rig.search->foundTime - rig.search->searchStart), 1'500);
        }
    }
}

TEST(SearchDevice, EveryListedDeviceIsAskedOncePerCombination) {
    TSearchRig rig;
    // Address 9 is listed but on no bus, so it is asked once and stays unfound: 2 found of 3
    // listed.
    for (const int address : {1, 100, 9}) rig.global[address].DeviceName = "Device";
    TBusScript script(rig, {kDemoBus});
    rig.search->StartStop(true);
    rig.Run(script);
    std::map<std::uint32_t, int> asked;
    // Each scheduled frame must be a checksum request with OBJ 0x09 at priority 5, and no address
    // may be asked twice on the one combination.
    for (const TSentFrame& frame : rig.bus.ScheduledFrames()) {
        EXPECT_EQ(frame.OBJ, 0x09u);
        EXPECT_EQ(frame.Priority, 5u);
        ++asked[frame.DA];
    }
    EXPECT_EQ(asked, (std::map<std::uint32_t, int>{{1, 1}, {9, 1}, {100, 1}}));
    EXPECT_EQ(rig.search->devicesFound, 2);
    EXPECT_EQ(rig.search->devicesInList, 3);
    EXPECT_EQ(rig.search->lowDevicesInList, 2);
}

// With no bus answering, cancelling mid-search stops the communication and hides the estimate.
TEST(SearchDevice, CancelStopsTheCommunication) {
    TSearchRig rig;
    rig.global[1].DeviceName = "Boiler";
    TBusScript script(rig, {});
    rig.search->StartStop(true);
    EXPECT_TRUE(rig.Comm().Connected);
    EXPECT_EQ(rig.search->Texts().ButtonCancelStart, "Cancel");
    EXPECT_TRUE(rig.search->Texts().LabelEstimVisible);
    rig.search->ButtonCancelStartClick();
    EXPECT_FALSE(rig.search->searching);
    EXPECT_FALSE(rig.Comm().Connected);
    EXPECT_EQ(rig.search->ComState, COMSTOP);
    EXPECT_EQ(rig.search->Texts().LabelStatus, "Status: Communication stopped");
    EXPECT_FALSE(rig.search->Texts().LabelEstimVisible);
}

// After 3.5 s the first combination on COM7 has been given up; choosing COM8 moves the search
// there, starting again from the set it had reached, 1:9600, and then 0:1200, where the bus
// answers.
TEST(SearchDevice, ChoosingAnotherPortRestartsTheSearchThere) {
    TSearchRig rig;
    rig.bus.Ports = {{39, {1, "COM7"}}, {40, {1, "COM8"}}};
    rig.global[1].DeviceName = "Boiler";
    rig.search->ApplyComSets("0:1200;1:9600");
    TBusScript script(rig, {{40, {false, 1200}, {{1, 0x5E1A3C4D}}}});
    rig.search->StartStop(true);
    rig.clock.Advance(3'500);
    rig.search->UpdateStat();  // COM7 0:1200 given up, COM7 1:9600 begun
    rig.search->PortChosen(1);
    EXPECT_EQ(rig.Comm().KSCommPort, "COM8");
    EXPECT_EQ(rig.search->TriedComSets, (TComSetList{{true, 9600}}));  // begins as set
    rig.Run(script);
    EXPECT_EQ(script.tried,
              (QStringList{"COM7 0:1200", "COM7 1:9600", "COM8 1:9600", "COM8 0:1200"}));
    EXPECT_TRUE(rig.Comm().Connected);
}

// With no port, the list holds only a placeholder, the button is disabled and a timer polls for
// ports; the session's port keeps its old name.
TEST(SearchDevice, WithoutPortsItWaitsForOneAndThenSearchesByItself) {
    TSearchRig rig;
    rig.bus.Ports.clear();
    rig.global[1].DeviceName = "Boiler";
    rig.search->StartStop(true);
    EXPECT_FALSE(rig.search->searching);
    EXPECT_FALSE(rig.search->Texts().ButtonEnabled);
    EXPECT_EQ(rig.search->Ports().CurrentText(), "No ports found");
    EXPECT_EQ(rig.Comm().KSCommPort, "COM7");  // the placeholder never becomes the port
    EXPECT_TRUE(rig.search->Texts().LabelDevicesFoundVisible);
    EXPECT_EQ(rig.search->Texts().LabelDevicesFound, "Connect usb device");
    EXPECT_TRUE(rig.search->RefreshComportTimer().Enabled());

    // The timer is fired directly, without advancing the clock; with the list still empty, nothing
    // starts.
    TSessionRig::Timer(rig.search->RefreshComportTimer()).Fire();
    EXPECT_FALSE(rig.search->searching);  // still nothing
    rig.bus.Ports = {{39, {1, "COM7"}}};
    TBusScript script(rig, {kDemoBus});
    // Once a port shows up, the timer stops and the search starts on its own.
    TSessionRig::Timer(rig.search->RefreshComportTimer()).Fire();
    EXPECT_FALSE(rig.search->RefreshComportTimer().Enabled());
    EXPECT_TRUE(rig.search->searching);
    rig.Run(script);
    EXPECT_TRUE(rig.Comm().Connected);
}

TEST(SearchDevice, AGivenUpCombinationShowsAHiddenWindow) {
    TSearchRig rig;
    rig.view.showing = false;
    rig.global[1].DeviceName = "Boiler";
    rig.search->ApplyComSets("0:1200;1:1200");
    // The bus answers only at the second set, so the first combination is given up, and the window
    // that was hidden when the search began is shown exactly once.
    TBusScript script(rig, {{39, {true, 1200}, {{1, 0x5E1A3C4D}}}});
    rig.search->StartStop(true);
    EXPECT_TRUE(rig.search->showOnRetry);
    rig.Run(script);
    EXPECT_EQ(rig.view.shown, 1);
    EXPECT_TRUE(rig.Comm().Connected);
}

TEST(SearchDevice, EstimateProgressAndTimeText) {
    struct {
        TSearchEstimateInput input;
        int seconds;
    } estimates[] = {
        {{1, 1, 2, 1, false}, 27},  // 3 + 1.8 + 0.5 + 6 + 16 = 27.3
        {{1, 1, 2, 1, true}, 5},    // 5.3
        {{2, 2, 1, 0, true}, 15},   // 2 x 7.4 = 14.8
        {{1, 1, 0, 0, true}, 4},    // 3.5: halves to even
        {{1, 1, 0, 0, false}, 10},  // 9.5
    };
    for (const auto& e : estimates)
        EXPECT_EQ(EstimatedSearchSeconds(e.input), e.seconds) << e.seconds;
    EXPECT_EQ(SearchProgressPosition(0, 10'000), 0);
    EXPECT_EQ(SearchProgressPosition(5'000, 5'000), 128);  // 127.5: halves to even
    EXPECT_EQ(SearchProgressPosition(20'000, 0), 243);     // elapsed + 1 as the total
    // Under a minute the time shows as whole seconds, cut down (9999 ms gives 9); from a minute on
    // it shows as m:ss with the seconds padded, 65 s giving 1:05.
    EXPECT_EQ(SearchTimeText(75'500), "1:15 minutes");
    EXPECT_EQ(SearchTimeText(65'000), "1:05 minutes");
    EXPECT_EQ(SearchTimeText(9'999), "9 seconds");
}

TEST(SearchDevice, TextsWhileSearching) {
    TSearchRig rig;
    rig.global[1].DeviceName = "Boiler";
    TBusScript script(rig, {});
    rig.search->StartStop(true);
    // texts is a reference, so it shows the values UpdateStat writes later.
    const TSearchTexts& texts = rig.search->Texts();
    EXPECT_EQ(texts.LabelStatus, "Status: Searching device(s) at 1200 baud");
    EXPECT_EQ(texts.LabelEstim, "Time remaining : 10 seconds");  // nothing counted yet
    rig.clock.Advance(100);
    rig.search->UpdateStat();
    EXPECT_EQ(texts.LabelEstim,
              "Time remaining : 25 seconds");  // 26 (3 + 0.9 + 0.5 + 6 + 16) - 0.1
    EXPECT_EQ(texts.LabelDevicesFound, "Device(s) found : 0");
    EXPECT_TRUE(texts.LabelDevicesFoundVisible);
    EXPECT_EQ(texts.ProgressPosition, 0);
}

// Items are split at ';' and read as loopback:baud; 0, 1, true or false in any case, and any other
// number as true, give the flag; each malformed item counts as bad and is left out.
TEST(ComSets, ItemsConvertAndABadItemIsSkipped) {
    struct {
        QString text;
        TComSetList sets;
        int bad;
    } cases[] = {
        {"0:1200;1:19200", {{false, 1200}, {true, 19200}}, 0},
        {"TRUE:9600;false:1200;2:4800", {{true, 9600}, {false, 1200}, {true, 4800}}, 0},
        {"x:1200;1:0;1:abc;;1;0:1200", {{false, 1200}}, 4},
        {"0:1200;0:1200; 1 : 2400 ", {{false, 1200}, {true, 2400}}, 0},
        {"", {}, 0},
    };
    for (const auto& c : cases) {
        TComSetList sets;
        EXPECT_EQ(ApplyComSets(c.text, sets), c.bad) << c.text.toStdString();
        EXPECT_EQ(sets, c.sets) << c.text.toStdString();
    }
    TComSetList shared{{false, 1200}};
    // A set already in the list is not added again, so several devices' sets can be merged into
    // one list.
    ApplyComSets("1:19200;0:1200", shared);  // another device's item is not added again
    EXPECT_EQ(shared, (TComSetList{{false, 1200}, {true, 19200}}));
}

TEST(PortList, ItemsIndexAndTooltips) {
    QTemporaryDir ports;
    // COM3 is linked to a pseudo-terminal in the folder ORVANE_PORTS_DIR names, and the test
    // expects the link's target as COM3's tooltip.
    QFile::link("/dev/pts/9", ports.filePath("COM3"));
    qputenv("ORVANE_PORTS_DIR", ports.path().toLocal8Bit());
    TFakeBus bus;
    bus.Ports = {{0, {1, "A1B2C3D4: RL-Bus-to-USB device 0"}},
                 {33, {1, "COM1"}},
                 {35, {2, "COM3 [in use]"}},
                 {36, {0, "COM4 [unavailable]"}},
                 {42, {1, "COM10"}}};
    TBusLibrary library(std::make_unique<TFakeLibrarySource>(bus));
    library.Load();
    TPortList list;
    // The port with status 0 is left out, and the first item's text loses its trailing " device
    // 0", which the tooltip keeps.
    EXPECT_TRUE(list.Refresh(library));
    // The variable is unset right after the refresh so no later test sees the temporary folder.
    qunsetenv("ORVANE_PORTS_DIR");
    QStringList texts;
    for (const TPortItem& item : list.Items()) texts << item.Text;
    EXPECT_EQ(texts, (QStringList{"A1B2C3D4: RL-Bus-to-USB", "COM1", "COM3 [in use]", "COM10"}));
    EXPECT_EQ(list.Items()[0].ToolTip, "A1B2C3D4: RL-Bus-to-USB device 0");
    EXPECT_EQ(list.Items()[2].ToolTip, "/dev/pts/9");
    struct {
        const char* name;
        int index;
    } lookups[] = {{"COM1", 1}, {"com10", 3}, {"COM3 [in", 2}, {"a1b2c3d4", 0},
                   {"COM2", 0}, {"", 0},      {"A1B2", 0}};
    // Lookups ignore case and match a prefix of an item's text or its name before the colon; an
    // unknown name, an empty name or a part of the name before the colon gives 0.
    for (const auto& l : lookups) EXPECT_EQ(list.GetComPortIndex(l.name), l.index) << l.name;
    EXPECT_EQ(list.PortNameAt(0), "A1B2C3D4");
    EXPECT_EQ(list.PortNameAt(2), "COM3");

    // With no ports, Refresh returns false and the list holds one placeholder item, whose port
    // name is empty and whose text looks up as 0.
    bus.Ports.clear();
    EXPECT_FALSE(list.Refresh(library));
    EXPECT_EQ(list.Count(), 1);
    EXPECT_TRUE(list.ShowsNoPortsFound());
    EXPECT_EQ(list.PortNameAt(0), "");
    EXPECT_EQ(list.GetComPortIndex("No ports found"), 0);
}

}  // namespace
}  // namespace orvane::testing

// A field recording of the demo bus, replayed ten times faster onto another port, to the real
// bus library listening there: the cache it fills by snooping equals the one it filled on the
// live bus, and the frames the recording shows damaged reach it damaged.
#include <gtest/gtest.h>

#include <sstream>

#include "library_harness.h"
#include "line_trace.h"
#include "replay_run.h"

namespace orvane::sim {
namespace {

using harness::SimulatorOnPty;
using harness::statistics;
using harness::waitFor;

constexpr const char* kLivePort = "COM25";
constexpr const char* kReplayPort = "COM26";
constexpr std::uint32_t kListener = 0x20;  // above the masters' addresses: it only listens
constexpr std::uint8_t kRoomUnit = 100;
// The demo's boiler searches the ring for 8 s of line time before it polls the room unit.
constexpr double kLiveSpeed = 4.0;
constexpr double kReplaySpeed = 10.0;

bool listenOn(const char* port, const std::filesystem::path& folder) {
    setenv("ORVANE_PORTS_DIR", folder.c_str(), 1);
    ksSetProtocol(1);
    phcSlaveConnect(0);
    phcBaudrate(1200);
    phcConnectTxToRx(0);
    phcAddress(kListener);
    return phcOnlineByName(port) != 0;
}

// The room unit's live value as the listener's cache holds it; empty while not fresh.
Bytes cachedLiveValue(std::uint16_t address) {
    Bytes value(2);
    return ksCacheRead(0, kRoomUnit, address, 2, value.data()) == 1 ? value : Bytes{};
}

std::size_t occurrences(const std::string& text, const std::string& what) {
    std::size_t count = 0;
    for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) {
        ++count;
    }
    return count;
}

struct LiveRun {
    std::string recording;
    std::uint16_t liveAddress = 0;
    Bytes controllerValue;  // the room unit's RAM at the end
    Bytes cachedValue;      // what the listener had cached then
};

// Records the demo bus with the library listening: one answer of the room unit with a bad
// check byte, one cut by a gap, then the room unit frozen and polled twice more.
LiveRun recordDemo() {
    LiveRun live;
    SimulatorOnPty simulator(demoScenario(), kLivePort, kLiveSpeed);
    std::ostringstream text;  // written on the simulator's thread: read under its lock
    LineTrace trace(text, LineTrace::Style::Frames, 1200);
    const int observer = simulator.withBus([&](Bus& bus) {
        return bus.wire().observe([&](std::uint8_t byte, Micros at) { trace.byte(byte, at); });
    });
    const auto seen = [&](const std::string& what) {
        return occurrences(simulator.withBus([&](Bus&) { return text.str(); }), what);
    };
    EXPECT_TRUE(listenOn(kLivePort, simulator.folder()));
    EXPECT_EQ(simulator.control("fault 100 bad-check"), "ok");
    EXPECT_TRUE(waitFor([&] { return seen("bad check byte") > 0; }, std::chrono::seconds(60)));
    EXPECT_EQ(simulator.control("fault 100 gap any 400"), "ok");
    EXPECT_TRUE(waitFor([&] { return seen("dropped after a gap") > 0; }));
    EXPECT_EQ(simulator.control("freeze 100"), "ok");
    const std::size_t answers = seen("READ_RAM_ACK");
    EXPECT_TRUE(waitFor([&] { return seen("READ_RAM_ACK") >= answers + 2; }));
    live.recording = simulator.withBus([&](Bus& bus) {
        bus.wire().unobserve(observer);
        return text.str();
    });
    live.liveAddress = simulator.withBus(
        [](Bus& bus) { return bus.controller(kRoomUnit)->core().config().layout.live; });
    live.controllerValue = simulator.peek(kRoomUnit, "ram", live.liveAddress, 2);
    EXPECT_TRUE(waitFor([&] { return cachedLiveValue(live.liveAddress) == live.controllerValue; }));
    live.cachedValue = cachedLiveValue(live.liveAddress);
    phcOffline();
    return live;
}

std::size_t countOf(const Recording& recording, RecordedKind kind) {
    return static_cast<std::size_t>(
        std::count_if(recording.units.begin(), recording.units.end(),
                      [kind](const RecordedUnit& unit) { return unit.kind == kind; }));
}

// The replay of a recording at ten times its pace on its own thread, as `orvane-sim replay`
// runs it, on a port linked in a ports folder of this process.
struct ReplayOnPty {
    explicit ReplayOnPty(const Recording& recording)
        : replay(recording, options()), runner(replay.bus(), kReplaySpeed, folder) {
        runner.attach(replay.port(), kReplayPort);
        loop = std::thread([this] { runner.run(stop, std::chrono::minutes(5)); });
    }
    ~ReplayOnPty() {
        phcOffline();
        stop = true;
        loop.join();
        std::filesystem::remove_all(folder);
    }
    ReplayOnPty(const ReplayOnPty&) = delete;
    ReplayOnPty& operator=(const ReplayOnPty&) = delete;

    static ReplayOptions options() {
        ReplayOptions options;
        options.speed = kReplaySpeed;
        return options;
    }
    ReplaySummary summary() {
        return runner.withBus([this](Bus&) { return replay.station().summary(); });
    }

    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("orvane-replay-lib-" + std::to_string(getpid()));
    ReplayBus replay;
    Runner runner;
    std::atomic<bool> stop{false};
    std::thread loop;
};

TEST(LibraryReplay, ListenerCachesWhatTheLiveBusShowedAndSeesDamagedFramesDamaged) {
    const LiveRun live = recordDemo();
    ASSERT_EQ(live.cachedValue.size(), 2u);
    std::istringstream in(live.recording);
    const Recording recording = parseRecording(in);
    const std::size_t good = countOf(recording, RecordedKind::Frame);
    const std::size_t cutByGaps = countOf(recording, RecordedKind::DroppedAfterGap);
    ASSERT_GE(countOf(recording, RecordedKind::BadCheck), 1u) << live.recording;
    ASSERT_GE(cutByGaps, 1u) << live.recording;

    ReplayOnPty replay(recording);
    ASSERT_TRUE(listenOn(kReplayPort, replay.folder));
    phcStatisticsClear();  // the replay waits half a second for its listener
    EXPECT_TRUE(waitFor([&] { return replay.summary().passes == 1; }));
    EXPECT_TRUE(waitFor(
        [&] { return statistics().rxFrames >= good && statistics().byteTimeouts >= cutByGaps; }));
    EXPECT_EQ(cachedLiveValue(live.liveAddress), live.cachedValue);
    const PhcStatistics counted = statistics();
    EXPECT_EQ(counted.rxFrames, good) << "a damaged frame taken as good, or a good one lost";
    EXPECT_EQ(counted.byteTimeouts, cutByGaps);
    const ReplaySummary summary = replay.summary();
    EXPECT_EQ(summary.count(RecordedKind::Frame), good);
    EXPECT_EQ(summary.damaged(), recording.units.size() - good);
}

}  // namespace
}  // namespace orvane::sim

// The worker thread around the engine: it starts the bus, and a stop request ends it
// even while a write cannot get onto the line.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "connection.h"
#include "echo_device.h"
#include "library_state.h"
#include "memory_transport.h"
#include "pty_ports.h"

namespace buslink::testing {
namespace {

// The counters are atomic because the worker thread bumps them while the test thread reads them.
// startedOn records the thread that ran connectionStarting.
class CountingListener final : public LinkListener {
public:
    void frameReceived(const FrameView&, Millis) override { ++frames; }
    void busReset(Millis) override { ++resets; }
    void requestGivenUp(const GivenUpRequest&, Millis) override {}
    void status(StatusEvent, uint32_t) override {}
    void connectionStarting(Millis) override { startedOn = std::this_thread::get_id(); }
    std::atomic<int> frames{0};
    std::atomic<int> resets{0};
    std::thread::id startedOn;
};

// A line whose output never drains: every write is refused.
class StuckTransport final : public Transport {
public:
    OpenResult open(OpenMode, uint32_t) override { return OpenResult::Opened; }
    void close() override {}
    bool isOpen() const override { return true; }
    void purge() override {}
    size_t write(const uint8_t*, size_t) override {
        ++writeAttempts;
        return 0;
    }
    size_t read(uint8_t*, size_t) override { return 0; }
    // One byte always shows as unsent, so the output never looks drained.
    LineStatus status() override { return {false, false, 0, 1}; }
    void setBreak(bool) override {}
    int pollHandle() const override { return -1; }
    bool retriesAfterLoss() const override { return true; }
    std::atomic<int> writeAttempts{0};
};

// A connection over a line of the given kind, with everything it needs.
template <class Line>
struct WorkerOn {
    // Hands the line to the connection but keeps a raw pointer for the test's checks; the pointer
    // stays valid while the connection owns the object.
    std::unique_ptr<Transport> takeLine() {
        auto owned = std::make_unique<Line>();
        line = owned.get();
        return owned;
    }

    Settings settings;
    Statistics statistics;
    SteadyClock clock;
    CountingListener listener;
    Line* line = nullptr;
    // Declared last so that the members it uses are built first. Because line is declared before
    // it, line's nullptr initializer runs before takeLine stores the pointer, instead of
    // overwriting it afterwards.
    Connection connection{takeLine(), settings, statistics, clock, listener};
};

TEST(Connection, WorkerStartsTheBusAndReceivesFrames) {
    WorkerOn<MemoryTransport> worker;
    Connection& connection = worker.connection;
    connection.start();
    // Prepared before start returned, on this thread: nothing the caller registers next
    // can be undone by the worker's start.
    EXPECT_EQ(worker.listener.startedOn, std::this_thread::get_id());
    EXPECT_EQ(connection.state(), WorkerState::Running);
    // The worker's start yields exactly one bus reset before any frame is fed.
    ASSERT_TRUE(eventually([&] { return worker.listener.resets.load() == 1; }));
    // The TOKEN frame from station 3 to station 4 with its check byte, as in the check-byte test.
    worker.line->deliver({0x04, 0x03, 0xA9, 0x00, 0x00, 0x97});
    ASSERT_TRUE(eventually([&] { return worker.listener.frames.load() == 1; }));
    connection.requestStop();
    connection.join();
    EXPECT_EQ(connection.state(), WorkerState::Stopped);
    // Stopping and joining leaves the line closed.
    EXPECT_FALSE(worker.line->isOpen());
}

TEST(Connection, StopEndsAWriteThatCannotDrain) {
    WorkerOn<StuckTransport> worker;
    Connection& connection = worker.connection;
    connection.start();
    // Sending on a line that refuses every write keeps this thread inside withEngine; unless the
    // stop request ends that write, the joins below would never return.
    std::thread sender([&] {
        connection.withEngine(
            [](Engine& engine) { engine.link().sendFrame(0x03, 0x04, 0xAA, nullptr, 0); });
    });
    // Waits for a write attempt so that the stop arrives while the write is stuck.
    ASSERT_TRUE(eventually([&] { return worker.line->writeAttempts.load() > 0; }));
    connection.requestStop();
    connection.join();
    sender.join();
    EXPECT_EQ(connection.state(), WorkerState::Stopped);
}

TEST(Connection, WriteToALineThatTakesNothingIsAbandonedWithoutAStop) {
    StuckTransport line;
    Settings settings;
    settings.baud = 115200;
    // Never set, so only the write's own time limit can end it.
    const std::atomic<bool> stop{false};
    PortChannel port(line, settings, stop);
    port.open(OpenMode::Bus);
    const uint8_t token[] = {0x04, 0x03, 0xA9, 0x00, 0x00, 0x97};
    port.write(token, sizeof token);  // returns after the transfer time and a second
    // More than one attempt shows the write kept retrying rather than giving up after the first
    // refused write.
    EXPECT_GT(line.writeAttempts.load(), 1);
}

TEST(Connection, PointToPointFindsItsDeviceFillsTheCacheAndStops) {
    LibraryState state;
    state.settings.protocol = Protocol::PointToPoint;
    state.settings.ownAddress = 14;
    ProtocolHandler handler{state.handlerParts()};
    SteadyClock clock;
    // Only index 3 yields a device, so the connection must try indexes until it reaches 3, which
    // it then keeps in settings.portIndex.
    const auto openIndex = [](uint32_t index) -> std::unique_ptr<Transport> {
        if (index != 3) {
            return nullptr;
        }
        return std::make_unique<EchoDevice>();
    };
    Connection connection(std::make_unique<MemoryTransport>(), state.settings, state.statistics,
                          clock, handler, state.pointToPointParts(openIndex));
    connection.start();
    // 0x0210 is made of the two bytes the echo device keeps at RAM 0xFE and 0xFF, 0x02 and 0x10,
    // high byte first.
    ASSERT_TRUE(eventually([&] { return state.devices.group(0) == 0x0210; }));
    EXPECT_EQ(state.settings.portIndex.load(), 3u);
    state.cache.request(0, 0, 0xFE, 2);
    uint8_t group[2];
    ASSERT_TRUE(eventually([&] { return state.cache.read(0, 0, 0xFE, 2, group); }));
    // Matches the device's RAM byte at 0xFE.
    EXPECT_EQ(group[0], 0x02);
    connection.requestStop();
    connection.join();
    // After the stop the cache reports itself offline.
    EXPECT_FALSE(state.cache.isOnline());
}

}  // namespace
}  // namespace buslink::testing

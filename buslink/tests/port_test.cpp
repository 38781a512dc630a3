// The real libbuslink.so over real pseudo-terminals linked as COM names: probing,
// connecting by index and by name, loopback, a lost port and its reopen.
#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <string>
#include <vector>

#include "buslink.h"
#include "pty_ports.h"

namespace buslink::testing {
namespace {

// Holds a frame as the receive callback reports it: destination, source, object code and payload.
// The defaulted == lets whole frame lists be compared.
struct Frame {
    uint32_t da, sa, obj;
    std::vector<uint8_t> data;
    bool operator==(const Frame&) const = default;
};

// What the library reported through its callbacks (called on the worker thread).
class Recorder {
public:
    // The callbacks are plain functions without a context argument, so they reach the single
    // recorder through this static. Its mutex lets the worker thread append while the test thread
    // reads.
    static Recorder& instance() {
        static Recorder recorder;
        return recorder;
    }
    // The payload is copied into the record during the call, so the record owns its bytes.
    static void onFrame(const void*, uint32_t da, uint32_t sa, uint32_t obj, uint32_t length,
                        const uint8_t* data, uint32_t) {
        std::lock_guard lock(instance().mutex_);
        instance().frames_.push_back({da, sa, obj, {data, data + length}});
    }
    static void onStatus(uint32_t, uint32_t event, const char*) {
        std::lock_guard lock(instance().mutex_);
        instance().events_.push_back(event);
    }
    // Returns a copy under the lock, so the test can inspect it while the worker keeps appending.
    std::vector<Frame> frames() const {
        std::lock_guard lock(mutex_);
        return frames_;
    }
    size_t eventCount(uint32_t event) const {
        std::lock_guard lock(mutex_);
        return static_cast<size_t>(std::count(events_.begin(), events_.end(), event));
    }
    void clear() {
        std::lock_guard lock(mutex_);
        frames_.clear();
        events_.clear();
    }

private:
    mutable std::mutex mutex_;
    std::vector<Frame> frames_;
    std::vector<uint32_t> events_;
};

// A probe or connect index is the COM number plus 32: 35 is COM3 and 63 is COM31.
constexpr uint32_t kCom3 = 32 + 3;
constexpr uint32_t kCom31 = 32 + 31;
// connectWith waits for this status event to learn that a connection has reset the bus.
constexpr uint32_t kEventBusReset = 0;

struct Probe {
    uint32_t result;
    std::string text;
};

// As the tests use it, the result is 1 for available, 2 for in use and 0 for unavailable. The
// zeroed buffer gives an empty text if nothing is written into it.
Probe probe(uint32_t index) {
    char text[128] = {};
    const uint32_t result = phcPortAvailable(index, text);
    return {result, text};
}

PhcStatistics statistics() {
    PhcStatistics record{};
    phcStatistics(&record);
    return record;
}

class Ports : public ::testing::Test {
protected:
    // The recorder and the library settings outlive each test in the process. So each test links
    // fresh ports, clears old reports, turns loopback off and zeroes the statistics.
    void SetUp() override {
        ports.link("COM3", com3.slavePath());
        ports.link("COM31", com31.slavePath());
        Recorder::instance().clear();
        phcRegisterRxCallback(&Recorder::onFrame);
        phcRegisterStatusCallback(&Recorder::onStatus);
        phcConnectTxToRx(0);
        phcStatisticsClear();
    }
    void TearDown() override {
        // The worker is stopped before its callbacks are unregistered.
        phcOffline();
        phcRegisterRxCallback(nullptr);
        phcRegisterStatusCallback(nullptr);
    }
    // Connects and waits until the worker has opened the port and reset the bus.
    void connect(uint32_t index) {
        connectWith([index] { return phcOnline(index); });
    }
    template <class Start>
    void connectWith(Start start) {
        // Resets are counted before starting, so a reset left over from an earlier connection is
        // not taken for this one.
        const size_t resets = Recorder::instance().eventCount(kEventBusReset);
        ASSERT_NE(start(), 0u);
        ASSERT_TRUE(
            eventually([&] { return Recorder::instance().eventCount(kEventBusReset) > resets; }));
    }

    PortsFolder ports;
    Pty com3;
    Pty com31;
};

TEST_F(Ports, ProbeDescribesLinkedPortsByTheirComNumber) {
    EXPECT_EQ(probe(kCom3).result, 1u);
    EXPECT_EQ(probe(kCom3).text, "COM3");
    // Index 67 (64 + 3) also probes COM3.
    EXPECT_EQ(probe(kCom3 + 32).text, "COM3");  // index 67: the next block of 32
    EXPECT_EQ(probe(kCom31).text, "COM31");
    EXPECT_EQ(probe(32).result, 0u);  // COM0 never names a port
    EXPECT_EQ(probe(32).text, "COM0 [unavailable]");

    // A link to a path that is not a device makes the name exist, but the probe reports it
    // unavailable.
    ports.link("COM7", ports.path() / "not-a-device");
    EXPECT_EQ(probe(32 + 7).text, "COM7 [unavailable]");

    // While another holder keeps the slave open, the probe reports 2 with " [in use]".
    HeldPort held(com3.slavePath());
    const Probe busy = probe(kCom3);
    EXPECT_EQ(busy.result, 2u);
    EXPECT_EQ(busy.text, "COM3 [in use]");
}

TEST_F(Ports, OnlineByNamePicksTheLowerIndexFirst) {
    // Both COM3 and COM31 are linked, but "com3" matches only the whole name COM3, ignoring case.
    connectWith([] { return phcOnlineByName("com3"); });
    EXPECT_EQ(probe(kCom3).text, "COM3 [in use]");
    EXPECT_EQ(probe(kCom31).text, "COM31");
    EXPECT_EQ(phcOnlineByName("COM99"), 0u);  // nothing matches: the connection stays
    EXPECT_EQ(probe(kCom3).result, 2u);
}

TEST_F(Ports, OnlineWithTheRunningIndexKeepsTheConnectionAndAnotherRestarts) {
    connect(kCom3);
    // Asking for the index already running returns 0 and leaves the connection as it was.
    EXPECT_EQ(phcOnline(kCom3), 0u);
    EXPECT_EQ(probe(kCom3).result, 2u);

    // Another index stops the first connection, which releases COM3, and opens COM31.
    connect(kCom31);
    EXPECT_EQ(probe(kCom3).result, 1u);
    EXPECT_EQ(probe(kCom31).result, 2u);

    phcOffline();
    EXPECT_EQ(probe(kCom31).result, 1u);
    phcOffline();  // a second stop is harmless
}

TEST_F(Ports, ReceivesFramesFromTheLineAndWritesFramesToIt) {
    connect(kCom3);
    // The bytes are destination 0x04, source 0x03, object 0xA9, a zero length in two bytes, and
    // the check byte.
    const std::vector<uint8_t> token{0x04, 0x03, 0xA9, 0x00, 0x00, 0x97};
    com3.write(token);
    ASSERT_TRUE(eventually([] { return Recorder::instance().frames().size() == 1; }));
    EXPECT_EQ(Recorder::instance().frames()[0], (Frame{0x04, 0x03, 0xA9, {}}));

    // The last five arguments are destination, source, object, payload length and payload. The
    // written bytes below begin with destination 0x03 and source 0x04.
    EXPECT_EQ(phcTxFrame(0, 0, 0x03, 0x04, 0xAA, 0, nullptr), 1u);
    std::vector<uint8_t> written;
    // The pseudo-terminal may hand the bytes over in pieces, so they are collected until six bytes
    // (one zero-length frame) have arrived.
    ASSERT_TRUE(eventually([&] {
        const auto more = com3.drain();
        written.insert(written.end(), more.begin(), more.end());
        return written.size() >= 6;
    }));
    EXPECT_EQ(written, (std::vector<uint8_t>{0x03, 0x04, 0xAA, 0x00, 0x00, 0x37}));
}

TEST_F(Ports, LoopbackDeliversEachWrittenFrameExactlyOnce) {
    // Loopback is set before connecting, so every frame the PC writes is also delivered to the
    // receive callback.
    phcConnectTxToRx(1);
    connect(kCom3);
    const std::vector<Frame> sent{
        {0x03, 0x04, 0xAA, {}}, {0x05, 0x0E, 0x02, {1, 2, 3}}, {0x0E, 0x05, 0x0C, {0x81, 0x00}}};
    for (const Frame& frame : sent) {
        ASSERT_EQ(phcTxFrame(0, 0, frame.da, frame.sa, frame.obj,
                             static_cast<uint32_t>(frame.data.size()), frame.data.data()),
                  1u);
    }
    // A last frame marks the end: once it is back, nothing else may follow.
    const Frame marker{0x01, 0x0E, 0x04, {}};
    // Frames are sent in order, so when the marker has come back, all earlier frames have too.
    // Comparing the whole list then catches any duplicate or missing frame.
    phcTxFrame(0, 0, marker.da, marker.sa, marker.obj, 0, nullptr);
    ASSERT_TRUE(eventually([&] {
        const auto frames = Recorder::instance().frames();
        return !frames.empty() && frames.back() == marker;
    }));
    auto expected = sent;
    expected.push_back(marker);
    EXPECT_EQ(Recorder::instance().frames(), expected);
}

TEST_F(Ports, LostPortIsCountedAsALineBreakAndReopenedWhenItReturns) {
    connect(kCom3);
    com3.closeMaster();  // the adapter is unplugged
    // Closing the master end makes the line fail under the worker, which counts this as a bus
    // init.
    ASSERT_TRUE(eventually([] { return statistics().busInits >= 1; }));

    Pty replacement;  // plugged in again, under the same name
    ports.link("COM3", replacement.slavePath());
    const std::vector<uint8_t> token{0x04, 0x03, 0xA9, 0x00, 0x00, 0x97};
    // The worker reopens the port on its own schedule, so the token is written again on each try
    // until a frame arrives.
    ASSERT_TRUE(eventually([&] {
        replacement.write(token);
        return !Recorder::instance().frames().empty();
    }));
    EXPECT_EQ(Recorder::instance().frames()[0].obj, 0xA9u);
}

TEST_F(Ports, LineIsEightBitsTwoStopBitsAtTheRateSetBeforeTheConnection) {
    phcBaudrate(0);  // ignored: the rate stays 1200
    connect(kCom3);
    termios line = com3.lineSettings();
    EXPECT_EQ(cfgetospeed(&line), B1200);
    // Only character size, parity and stop bits are compared: 8 data bits, no parity, two stop
    // bits.
    EXPECT_EQ(line.c_cflag & (CSIZE | PARENB | CSTOPB), static_cast<tcflag_t>(CS8 | CSTOPB));

    phcBaudrate(9600);  // the open port keeps its rate until the next connection
    EXPECT_EQ(cfgetospeed(&line), B1200);
    phcOffline();
    connect(kCom3);
    line = com3.lineSettings();
    EXPECT_EQ(cfgetospeed(&line), B9600);
    // The rate is a setting that persists across connections, so it is put back for later
    // connections in the process.
    phcBaudrate(1200);
}

// Starts at 1, so reading 0 shows that phcOnline was refused from inside the callback.
std::atomic<uintptr_t> restartFromCallback{1};

void stopOnCommand(const void*, uint32_t, uint32_t, uint32_t obj, uint32_t, const uint8_t*,
                   uint32_t) {
    // Only the object code the test writes below triggers the stop.
    if (obj == 0x27) {
        phcOffline();                             // on the worker thread: it cannot wait for itself
        restartFromCallback = phcOnline(32 + 3);  // nor restart itself
    }
}

TEST_F(Ports, OfflineFromACallbackStopsTheWorker) {
    phcRegisterRxCallback(&stopOnCommand);
    connect(kCom3);
    com3.write({0x01, 0x0E, 0x27, 0x00, 0x00, 0x82});                  // a _COMMAND frame
    // A probe result of 1 means the worker has stopped and released the port.
    ASSERT_TRUE(eventually([] { return probe(kCom3).result == 1; }));  // the port is released
    EXPECT_EQ(restartFromCallback.load(), 0u);
    EXPECT_NE(phcOnline(kCom3), 0u);  // and a new connection may start
}

// Names are looked up by the low byte alone, so 0x1AA is named like 0xAA; 0x30 has no name.
TEST(ObjectDescriptions, OnlyTheLowByteCounts) {
    EXPECT_STREQ(phcObjectDesc(0x01), "READ_RAM");
    EXPECT_STREQ(phcObjectDesc(0x1AA), "TOKEN_ACK");
    EXPECT_STREQ(phcObjectDesc(0x30), "UNKNOWN");
}

}  // namespace
}  // namespace buslink::testing

// The library's connection against the simulator: the port a name selects, frames sent
// directly, requests registered as the connection starts or repeated by the program, and a
// ring that another master restarts or leaves.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "library_harness.h"

namespace orvane::sim {
namespace {

using harness::cacheHolds;
using harness::EventLog;
using harness::LibraryConnection;
using harness::SimulatorOnPty;
using harness::statistics;
using harness::waitFor;

constexpr const char* kPort = "COM12";
constexpr std::uint32_t kComBase = 32;

const char* const kSlaveBus =
    R"({"baud": 19200, "ports": [{"name": "COM12", "echo": true}], "stations": [)"
    R"({"address": 100, "checksum": "0x1A2B3C4D"}, {"address": 101}]})";

// A COM name whose link leads nowhere: the port exists by name but never opens.
void linkNowhere(const SimulatorOnPty& simulator, const std::string& name) {
    std::filesystem::create_symlink("/nonexistent/orvane-port", simulator.folder() / name);
}

// The library told to go online by name, as a program does it; offline again at the end.
class OnlineByName {
public:
    OnlineByName(const SimulatorOnPty& simulator, const char* name) {
        setenv("ORVANE_PORTS_DIR", simulator.folder().c_str(), 1);
        EventLog::instance().clear();
        phcRegisterStatusCallback(&EventLog::onStatus);
        phcBaudrate(19200);
        phcAddress(0x0E);
        phcSlaveConnect(1);
        handle = phcOnlineByName(name);
    }
    ~OnlineByName() {
        phcOffline();
        phcRegisterStatusCallback(nullptr);
        phcSlaveConnect(0);
        ksCacheRequestClear();
    }
    OnlineByName(const OnlineByName&) = delete;
    OnlineByName& operator=(const OnlineByName&) = delete;

    std::uintptr_t handle = 0;
};

TEST(LibraryConnection, NameSelectsOnlyThePortOfThatWholeName) {
    SimulatorOnPty simulator(kSlaveBus, kPort);
    linkNowhere(simulator, "COM1");  // COM1 is not free; COM12 is
    {
        OnlineByName com1(simulator, "COM1");
        EXPECT_EQ(com1.handle, 0u) << "COM12 is not COM1";
    }
    OnlineByName com12(simulator, "com12");
    EXPECT_NE(com12.handle, 0u);
    EXPECT_TRUE(waitFor([] { return EventLog::instance().seen(11); }));
}

// A program registers its watches as soon as the connection is up: none may be lost to
// the connection's start.
TEST(LibraryConnection, RequestsRegisteredRightAfterGoingOnlineAreRead) {
    SimulatorOnPty simulator(kSlaveBus, kPort);
    constexpr std::uint32_t kWatches = 20;
    Bytes ram(kWatches * 0x10);
    for (std::size_t i = 0; i < ram.size(); ++i) {
        ram[i] = static_cast<std::uint8_t>(i * 7 + 1);
    }
    ASSERT_TRUE(simulator.poke(100, "ram", 0x100, ram));
    OnlineByName online(simulator, kPort);
    ASSERT_NE(online.handle, 0u);
    for (std::uint32_t i = 0; i < kWatches; ++i) {
        ASSERT_EQ(ksCacheRequest(0, 100, 0x100 + i * 0x10, 2), 1u);
    }
    for (std::uint32_t i = 0; i < kWatches; ++i) {
        EXPECT_TRUE(cacheHolds(0, 100, 0x100 + i * 0x10, {ram[i * 0x10], ram[i * 0x10 + 1]}))
            << "watch " << i;
    }
}

// phcTxFrame says 1 only when the frame reached the port.
TEST(LibraryConnection, DirectFrameIsReportedSentOnlyWhenItReachedThePort) {
    const Bytes write{0x00, 0x90, 0x5A};  // WRITE_RAM 0x0090 := 5A
    const auto txWrite = [&] { return phcTxFrame(0, 0, 100, 0x0E, 0x03, 3, write.data()); };
    {
        SimulatorOnPty simulator(kSlaveBus, kPort);
        setenv("ORVANE_PORTS_DIR", simulator.folder().c_str(), 1);
        EXPECT_EQ(txWrite(), 0u) << "offline";
        linkNowhere(simulator, "COM19");
        phcAddress(0x0E);
        ASSERT_NE(phcOnline(kComBase + 19), 0u);
        EXPECT_EQ(txWrite(), 0u) << "the port did not open";
        phcOffline();
        LibraryConnection library(simulator, kPort, 19200, 1, true);
        ASSERT_TRUE(library.online());
        EXPECT_EQ(txWrite(), 1u);
        EXPECT_TRUE(waitFor([&] { return simulator.peek(100, "ram", 0x90, 1) == Bytes{0x5A}; }));
    }
    SimulatorOnPty device(
        R"({"protocol": "point-to-point", "baud": 19200, "ports": [{"name": "COM12", )"
        R"("echo": false}], "stations": [{"address": 0}]})",
        kPort);
    LibraryConnection library(device, kPort, 19200, 0);
    ASSERT_TRUE(library.online());
    EXPECT_EQ(txWrite(), 0u) << "the point-to-point link sends no frames";
}

// The program repeats its requests at every update, a range longer than one frame too.
TEST(LibraryConnection, RepeatedRequestsForALongRangeDoNotPileUp) {
    SimulatorOnPty simulator(kSlaveBus, kPort);
    Bytes block(40);
    for (std::size_t i = 0; i < block.size(); ++i) {
        block[i] = static_cast<std::uint8_t>(0xA0 + i);
    }
    ASSERT_TRUE(simulator.poke(100, "ram", 0x100, block));
    ASSERT_TRUE(simulator.poke(101, "ram", 0x80, {0x5C, 0x8F}));
    LibraryConnection library(simulator, kPort, 19200, 1, true);
    ASSERT_TRUE(library.online());
    const auto update = [] {
        ksCacheRequest(0, 100, 0x100, 40);
        ksCacheRequest(0, 101, 0x80, 2);
        return statistics().cacheRequests;
    };
    const auto start = std::chrono::steady_clock::now();
    waitFor([&] {
        EXPECT_EQ(update(), 2u);
        return std::chrono::steady_clock::now() > start + std::chrono::seconds(2);
    });
    EXPECT_TRUE(cacheHolds(0, 100, 0x100, block));
    EXPECT_TRUE(cacheHolds(0, 101, 0x80, {0x5C, 0x8F}));
}

// A controller master shares the ring with the PC; then it restarts the ring with a bus
// init, or stops taking the token. Either way the PC's cache keeps coming fresh; a master
// that left makes the PC search the ring again and hold the token alone.
struct RingChange {
    const char* command;
    bool pcAlone;
};

const RingChange kRingChanges[] = {{"break", false}, {"master-disable 1", true}};

TEST(LibraryConnection, CacheStaysFreshWhenAnotherMasterRestartsOrLeavesTheRing) {
    for (const RingChange& change : kRingChanges) {
        SCOPED_TRACE(change.command);
        SimulatorOnPty simulator(
            R"({"baud": 19200, "ports": [{"name": "COM12", "echo": true}], "stations": [)"
            R"({"address": 1, "checksum": "0x5E1A3C4D"}, {"address": 100}]})",
            kPort);
        ASSERT_TRUE(simulator.poke(100, "ram", 0x80, {0x4B, 0x7E}));
        LibraryConnection library(simulator, kPort, 19200);
        ASSERT_TRUE(library.online());
        ASSERT_EQ(ksCacheRequest(0, 100, 0x80, 2), 1u);
        ASSERT_TRUE(cacheHolds(0, 100, 0x80, {0x4B, 0x7E}));
        ASSERT_TRUE(waitFor([] { return phcGetNextMasterAddr() == 1; }));

        ASSERT_EQ(simulator.control(change.command), "ok");
        EventLog::instance().clear();
        if (change.pcAlone) {
            EXPECT_TRUE(waitFor([] { return EventLog::instance().seen(11); },
                                std::chrono::seconds(40)));
            EXPECT_EQ(phcGetNextMasterAddr(), 0x0Eu);
        }
        ASSERT_EQ(ksCacheMaskClear(), 1u);
        EXPECT_TRUE(cacheHolds(0, 100, 0x80, {0x4B, 0x7E}));
    }
}

}  // namespace
}  // namespace orvane::sim

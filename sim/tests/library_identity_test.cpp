// Station identities against the simulator: a station that refuses or botches its identity
// answers is not asked again and again at the expense of the cache, on the bus and on the
// point-to-point link; a station that comes back with new firmware is learnt anew.
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "library_harness.h"

namespace orvane::sim {
namespace {

using harness::cacheHolds;
using harness::EventLog;
using harness::LibraryConnection;
using harness::Report;
using harness::SimulatorOnPty;
using harness::statistics;
using harness::waitFor;
using Clock = std::chrono::steady_clock;

constexpr const char* kPort = "COM23";
constexpr std::uint8_t kPc = 0x0E;
constexpr std::uint8_t kReadRam = 0x01;
constexpr std::uint8_t kReadRomChecksum = 0x09;
constexpr std::uint8_t kReadGroup = 0x0B;
constexpr auto kWindow = std::chrono::seconds(3);

// The PC's requests of one code to one station (their echoes) in a window from `from` on.
std::size_t requestsIn(Clock::time_point from, std::uint8_t station, std::uint8_t obj) {
    std::size_t n = 0;
    for (const Report& r : EventLog::instance().reports()) {
        n += r.isFrame && r.at >= from && r.at < from + kWindow && r.sa == kPc &&
             r.da == station && r.obj == obj;
    }
    return n;
}

std::uint32_t lineFaults(const PhcStatistics& counters) {
    return counters.frameRetries + counters.frameTimeouts + counters.byteTimeouts +
           counters.crcErrors;
}

// Waits for a measuring window in which the line lost nothing (a busy machine can stall the
// simulator mid-answer, and the library then repeats or gives up); after three tries the
// last one is taken. Returns its start.
Clock::time_point cleanWindow() {
    Clock::time_point from;
    for (int attempt = 0; attempt < 3; ++attempt) {
        const PhcStatistics before = statistics();
        from = Clock::now();
        waitFor([&] { return Clock::now() > from + kWindow; }, kWindow + std::chrono::seconds(1));
        if (lineFaults(statistics()) == lineFaults(before)) {
            break;
        }
    }
    return from;
}

// What the PC asked of each station during the measuring window.
struct Traffic {
    std::size_t faultyReads = 0;  // READ_RAM to the station with the fault
    std::size_t otherReads = 0;   // READ_RAM to the fault-free station
    std::size_t identityQuestions = 0;  // to the station with the fault
    std::uint32_t checksum = 0;  // what the PC knows of the station with the fault
    std::uint32_t group = 0;
};

// Two slaves, 100 (with `station100`'s extra keys) and 101, both watched; once both ranges
// are fresh, the PC's requests are counted over the window.
Traffic busTraffic(const std::string& station100) {
    const std::string bus =
        R"({"baud": 19200, "ports": [{"name": "COM23", "echo": true}], "stations": [)"
        R"({"address": 100, "checksum": "0x1A2B3C4D")" +
        station100 + R"(}, {"address": 101, "checksum": "0x2B3C4D5E", "group": "0x0202"}]})";
    SimulatorOnPty simulator(bus, kPort);
    EXPECT_TRUE(simulator.poke(100, "ram", 0x80, {0x4B, 0x7E}));
    EXPECT_TRUE(simulator.poke(101, "ram", 0x80, {0x5C, 0x8F}));
    LibraryConnection library(simulator, kPort, 19200, 1, true);
    EXPECT_TRUE(library.online());
    ksCacheRequest(0, 100, 0x80, 2);
    ksCacheRequest(0, 101, 0x80, 2);
    EXPECT_TRUE(cacheHolds(0, 100, 0x80, {0x4B, 0x7E}));
    EXPECT_TRUE(cacheHolds(0, 101, 0x80, {0x5C, 0x8F}));
    const Clock::time_point from = cleanWindow();
    return {requestsIn(from, 100, kReadRam), requestsIn(from, 101, kReadRam),
            requestsIn(from, 100, kReadRomChecksum) + requestsIn(from, 100, kReadGroup),
            phcDeviceChecksum(100), phcDeviceGroup(100)};
}

struct IdentityFault {
    const char* name;
    const char* station100;  // scenario keys of the station
    std::uint32_t checksum;  // what the PC knows afterwards (0: not known)
    std::uint32_t group;
};

const IdentityFault kIdentityFaults[] = {
    {"NACK to READ_ROM_CHECKSUM",
     R"(, "group": "0x0101", "faults": [{"kind": "nack", "code": "0x09", "always": true}])", 0,
     0x0101},
    {"2-byte checksum answer",
     R"(, "group": "0x0101", "faults": [{"kind": "length", "code": "0x09", "param": -2, )"
     R"("always": true}])",
     0, 0x0101},
    {"group 0x0000", R"(, "group": "0x0000")", 0x1A2B3C4D, 0},
};

// A fault-free run sets the normal rate; each fault must keep both stations near it.
TEST(LibraryIdentity, RefusedIdentityAnswersDoNotStarveTheCacheOnTheBus) {
    const Traffic normal = busTraffic(R"(, "group": "0x0101")");
    ASSERT_GT(normal.faultyReads, 20u);
    ASSERT_GT(normal.otherReads, 20u);
    for (const IdentityFault& row : kIdentityFaults) {
        SCOPED_TRACE(row.name);
        const Traffic seen = busTraffic(row.station100);
        EXPECT_GE(seen.faultyReads * 2, normal.faultyReads)
            << seen.faultyReads << " reads against " << normal.faultyReads << " without the fault";
        EXPECT_GE(seen.otherReads * 2, normal.otherReads)
            << seen.otherReads << " reads against " << normal.otherReads << " without the fault";
        EXPECT_LE(seen.identityQuestions, 3u) << "at most one question a second";
        EXPECT_EQ(seen.checksum, row.checksum);
        EXPECT_EQ(seen.group, row.group);
    }
}

// The point-to-point device's group is RAM 0xFE-0xFF; 00 00 there must not keep the link
// asking for it instead of serving the cache.
std::size_t pointToPointReads(const char* group) {
    const std::string device =
        R"({"protocol": "point-to-point", "baud": 19200, "ports": [{"name": "COM23", )"
        R"("echo": false}], "stations": [{"address": 0, "checksum": "0x1A2B3C4D", "group": ")" +
        std::string(group) + R"("}]})";
    SimulatorOnPty simulator(device, kPort);
    EXPECT_TRUE(simulator.poke(0, "ram", 0x80, {0x4B, 0x7E}));
    LibraryConnection library(simulator, kPort, 19200, 0);
    EXPECT_TRUE(library.online());
    ksCacheRequest(0, 0, 0x80, 2);
    if (!cacheHolds(0, 0, 0x80, {0x4B, 0x7E})) {
        return 0;
    }
    // The point-to-point link reports each request to the receive callback as if sent.
    return requestsIn(cleanWindow(), 0, kReadRam);
}

TEST(LibraryIdentity, GroupZeroDoesNotStarveTheCacheOnThePointToPointLink) {
    const std::size_t normal = pointToPointReads("0x0101");
    ASSERT_GT(normal, 20u);
    const std::size_t seen = pointToPointReads("0x0000");
    EXPECT_GE(seen * 2, normal) << seen << " reads against " << normal << " with group 0101";
    EXPECT_EQ(phcDeviceGroup(0), 0u);
}

// A station restarts as another firmware, either silent long enough to be given up as lost
// first, or back within the library's loss time (a few missed answers only): its identity
// is asked for again, and the new one reported.
TEST(LibraryIdentity, StationBackWithNewFirmwareIsLearntAgain) {
    for (const bool lostFirst : {true, false}) {
        SimulatorOnPty simulator(
            R"({"baud": 19200, "ports": [{"name": "COM23", "echo": true}], "stations": [)"
            R"({"address": 100, "checksum": "0x1A2B3C4D", "group": "0x0101"}]})",
            kPort);
        LibraryConnection library(simulator, kPort, 19200, 1, true);
        ASSERT_TRUE(library.online());
        ksCacheRequest(0, 100, 0x80, 2);
        ASSERT_TRUE(waitFor([] { return phcDeviceChecksum(100) == 0x1A2B3C4Du; }));
        EventLog::instance().clear();

        ASSERT_EQ(simulator.control("reboot 100 0x5C6D7E8F"), "ok");
        if (lostFirst) {
            ASSERT_EQ(simulator.control("fault 100 silence any 0 always"), "ok");
            ASSERT_TRUE(waitFor([] { return EventLog::instance().seen(3, 100); }));
            EXPECT_EQ(phcDeviceChecksum(100), 0u);
            EventLog::instance().clear();
            ASSERT_EQ(simulator.control("clear-faults 100"), "ok");
        }
        EXPECT_TRUE(waitFor(
            [] { return phcDeviceChecksum(100) == 0x5C6D7E8Fu && phcDeviceGroup(100) == 0x0101u; }))
            << (lostFirst ? "lost first" : "back soon");
        if (!lostFirst) {
            EXPECT_TRUE(EventLog::instance().seen(3, 100)) << "lost when its checksum differs";
        }
        EXPECT_TRUE(EventLog::instance().seen(1, 100));
    }
}

}  // namespace
}  // namespace orvane::sim

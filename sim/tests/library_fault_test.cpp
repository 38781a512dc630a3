// The bus library's reactions to a controller's faults and to a lost port: counters and
// status events, and what reaches the cache.
#include <gtest/gtest.h>

#include "library_harness.h"

namespace orvane::sim {
namespace {

using harness::cacheHolds;
using harness::EventLog;
using harness::LibraryConnection;
using harness::SimulatorOnPty;
using harness::statistics;
using harness::waitFor;

constexpr const char* kPort = "COM26";

const char* const kSlaveBus = R"({
  "baud": 19200,
  "ports": [{"name": "COM26", "echo": true}],
  "stations": [{"address": 100, "checksum": "0x1A2B3C4D", "group": "0x0101"}]
})";

const Bytes kWatched{0x4B, 0x7E};

class LibraryFaults : public ::testing::Test {
protected:
    LibraryFaults() { simulator_.poke(100, "ram", 0x80, kWatched); }

    // Starts watching RAM 0x80-0x81 of the slave once it has answered, so that faults set
    // afterwards meet a station the library knows.
    void watchUntilFresh() {
        ASSERT_TRUE(library_.online());
        ASSERT_EQ(ksCacheRequest(0, 100, 0x80, 2), 1u);
        ASSERT_TRUE(cacheHolds(0, 100, 0x80, kWatched));
    }
    bool cacheFresh() {
        Bytes got(2);
        return ksCacheRead(0, 100, 0x80, 2, got.data()) == 1;
    }

    SimulatorOnPty simulator_{kSlaveBus, kPort};
    LibraryConnection library_{simulator_, kPort, 19200};
};

TEST_F(LibraryFaults, AnswerWithBadCheckByteIsDroppedAndNotCached) {
    ASSERT_TRUE(library_.online());
    ASSERT_EQ(simulator_.control("fault 100 bad-check 0x01 0 always"), "ok");
    const std::uint32_t before = statistics().crcErrors;
    ASSERT_EQ(ksCacheRequest(0, 100, 0x80, 2), 1u);
    ASSERT_TRUE(waitFor([&] { return statistics().crcErrors >= before + 2; }));
    EXPECT_TRUE(EventLog::instance().seen(6));
    EXPECT_FALSE(cacheFresh());
}

TEST_F(LibraryFaults, SilentFirstTransmissionIsRepeatedAndItsAnswerCached) {
    ASSERT_TRUE(library_.online());
    ASSERT_EQ(simulator_.control("fault 100 silence 0x01 0 once"), "ok");
    const std::uint32_t before = statistics().frameRetries;
    ASSERT_EQ(ksCacheRequest(0, 100, 0x80, 2), 1u);
    EXPECT_TRUE(cacheHolds(0, 100, 0x80, kWatched));
    EXPECT_GE(statistics().frameRetries, before + 1);
}

TEST_F(LibraryFaults, SilentStationIsGivenUpAsLost) {
    watchUntilFresh();
    const std::uint32_t before = statistics().frameTimeouts;
    ASSERT_EQ(simulator_.control("fault 100 silence any 0 always"), "ok");
    EXPECT_TRUE(waitFor([&] { return statistics().frameTimeouts >= before + 1; }));
    EXPECT_TRUE(waitFor([] { return EventLog::instance().seen(4); }));
    EXPECT_TRUE(waitFor([] { return EventLog::instance().seen(3, 100); }));
}

TEST_F(LibraryFaults, NackToReadGroupIsRecordedAsRefusal) {
    ASSERT_TRUE(library_.online());
    ASSERT_EQ(simulator_.control("fault 100 nack 0x0B 0 always"), "ok");
    phcDeviceInformationClear(100);
    ASSERT_EQ(ksCacheRequest(0, 100, 0x80, 2), 1u);
    EXPECT_TRUE(waitFor([] { return phcDeviceGroup(100) == 0x00AA; }));
    EXPECT_TRUE(waitFor([] { return phcDeviceChecksum(100) == 0x1A2B3C4Du; }));
}

TEST_F(LibraryFaults, LostPortIsReopenedAsLineBreaksAndTrafficResumes) {
    watchUntilFresh();
    ASSERT_EQ(simulator_.control("lose-port COM26"), "ok");
    const std::uint32_t before = statistics().busInits;
    ASSERT_TRUE(waitFor([&] { return statistics().busInits >= before + 2; }));
    ASSERT_EQ(simulator_.control("return-port COM26"), "ok");
    ASSERT_EQ(ksCacheMaskClear(), 1u);
    EXPECT_TRUE(cacheHolds(0, 100, 0x80, kWatched));
}

}  // namespace
}  // namespace orvane::sim

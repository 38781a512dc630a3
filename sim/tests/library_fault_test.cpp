// The bus library's reactions to a controller's faults and to a lost port: counters and
// status events, and what reaches the cache.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <optional>
#include <string>
#include <vector>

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
    static bool cacheFresh(std::uint32_t address = 0x80) {
        Bytes got(2);
        return ksCacheRead(0, 100, address, 2, got.data()) == 1;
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

// The time from writing the PC's last READ_RAM (status event 5, reported as the request is
// written) to the arrival of the slave's answer. (The request's echo is no start: it is
// reported when the PC reads it, which a busy machine may delay until the answer is near.)
// None until the answer's report is in (the cache takes an answer before it is reported).
std::optional<double> lastReadRamAnswerMs() {
    const std::vector<Report> reports = EventLog::instance().reports();
    const auto isFrame = [](const Report& r, std::uint8_t sa, std::uint8_t obj) {
        return r.isFrame && r.sa == sa && r.obj == obj;
    };
    const auto answer = std::find_if(reports.rbegin(), reports.rend(),
                                     [&](const Report& r) { return isFrame(r, 100, 0x02); });
    const auto echo = std::find_if(answer, reports.rend(),
                                   [&](const Report& r) { return isFrame(r, 0x0E, 0x01); });
    const auto written = std::find_if(echo, reports.rend(),
                                      [](const Report& r) { return !r.isFrame && r.event == 5; });
    if (written == reports.rend()) {
        return std::nullopt;
    }
    return std::chrono::duration<double, std::milli>(answer->at - written->at).count();
}

// A pause between two bytes of an answer: more than the PC's 71 ms byte timeout drops the
// half answer, less keeps it. The simulator paces its bytes in real time, so the pause reaches
// the PC over the pty as over a wire.
struct GapCase {
    int gapMs;
    bool dropped;
    std::uint32_t address;  // a range of its own for each row
};

// The kept gap first: what is left on the line of a dropped answer (its tail after the gap,
// dropped in turn) would otherwise fall into the next row.
const GapCase kGaps[] = {{60, false, 0xA0}, {90, true, 0x90}};

TEST_F(LibraryFaults, GapInsideAnAnswerDropsItOnlyBeyondTheByteTimeout) {
    ASSERT_TRUE(library_.online());
    for (const GapCase& gap : kGaps) {
        SCOPED_TRACE(std::to_string(gap.gapMs) + " ms gap");
        ASSERT_EQ(simulator_.control("fault 100 gap 0x01 " + std::to_string(gap.gapMs) + " always"),
                  "ok");
        ASSERT_TRUE(simulator_.poke(100, "ram", gap.address, kWatched));
        EventLog::instance().clear();
        const PhcStatistics before = statistics();
        ASSERT_EQ(ksCacheRequest(0, 100, gap.address, 2), 1u);
        if (gap.dropped) {
            // Both transmissions' answers are dropped, and the request given up.
            ASSERT_TRUE(waitFor([&] { return statistics().frameTimeouts > before.frameTimeouts; }));
            EXPECT_GT(statistics().byteTimeouts, before.byteTimeouts);
            EXPECT_TRUE(EventLog::instance().seen(7));
            EXPECT_FALSE(cacheFresh(gap.address));
        } else {
            EXPECT_TRUE(cacheHolds(0, 100, gap.address, kWatched));
            EXPECT_EQ(statistics().byteTimeouts, before.byteTimeouts);
            EXPECT_FALSE(EventLog::instance().seen(7));
            std::optional<double> answerMs;
            ASSERT_TRUE(waitFor([&] { return (answerMs = lastReadRamAnswerMs()).has_value(); }));
            EXPECT_GE(*answerMs, gap.gapMs) << "the pause reached the PC";
        }
        ASSERT_EQ(simulator_.control("clear-faults 100"), "ok");
        ksCacheRequestClear();
    }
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

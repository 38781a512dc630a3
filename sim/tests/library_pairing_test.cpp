// Answers paired with the request they answer: a controller slower than the PC's answer
// allowance (its answer to the repeat comes after the next request), a late answer, answers
// of the wrong length, a frame between request and answer, and an answer broken by a pause.
// A cached value is either the controller's or not fresh: never another range's bytes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "library_harness.h"
#include "line_trace.h"

namespace orvane::sim {
namespace {

using harness::LibraryConnection;
using harness::SimulatorOnPty;
using harness::statistics;
using harness::waitFor;

constexpr const char* kPort = "COM22";
constexpr std::uint32_t kRam = 0;
constexpr unsigned kStation = 100;

std::string slaveBus(int baud, int turnaroundMs) {
    return R"({"baud": )" + std::to_string(baud) +
           R"(, "ports": [{"name": "COM22", "echo": true}], "stations": [{"address": 100, )" +
           R"("checksum": "0x1A2B3C4D", "group": "0x0101", "turnaround_ms": )" +
           std::to_string(turnaroundMs) + "}]}";
}

struct Range {
    std::uint32_t address;
    Bytes bytes;
};

// Ranges of one length, so that one range's answer fits another's request.
const std::vector<Range> kFourByteRanges{{0x100, {0x11, 0x12, 0x13, 0x14}},
                                         {0x200, {0x21, 0x22, 0x23, 0x24}},
                                         {0x300, {0x31, 0x32, 0x33, 0x34}}};
const std::vector<Range> kTwoByteRanges{{0x80, {0x4B, 0x7E}}, {0x90, {0xC3, 0x5A}}};

// Watches ranges of the station's RAM: every read that is fresh must hold the controller's
// bytes. Counts the fresh reads that do not.
class RangeWatch {
public:
    RangeWatch(SimulatorOnPty& simulator, std::vector<Range> ranges) : ranges_(std::move(ranges)) {
        for (const Range& range : ranges_) {
            EXPECT_TRUE(simulator.poke(kStation, "ram", range.address, range.bytes));
        }
    }
    void request() const {
        for (const Range& range : ranges_) {
            ksCacheRequest(kRam, kStation, range.address,
                           static_cast<std::uint32_t>(range.bytes.size()));
        }
    }
    // Reads every range once; true when all are fresh.
    bool allFresh() {
        bool all = true;
        for (const Range& range : ranges_) {
            Bytes got(range.bytes.size());
            const bool fresh = ksCacheRead(kRam, kStation, range.address,
                                           static_cast<std::uint32_t>(got.size()), got.data()) == 1;
            if (fresh && got != range.bytes) {
                ++wrongAndFresh_;
                ADD_FAILURE() << "RAM 0x" << std::hex << range.address << " fresh with "
                              << hexBytes(got) << " instead of " << hexBytes(range.bytes);
            }
            all = all && fresh;
        }
        return all;
    }
    // Waits for `passes` rounds in which every range came fresh; stale again after each.
    bool freshFor(int passes) {
        for (int pass = 0; pass < passes; ++pass) {
            if (!waitFor([this] { return allFresh() || wrongAndFresh_ > 0; },
                         std::chrono::seconds(60)) ||
                wrongAndFresh_ > 0) {
                return false;
            }
            ksCacheMaskClear();
        }
        return true;
    }

private:
    std::vector<Range> ranges_;
    int wrongAndFresh_ = 0;
};

// The controller's turnaround exceeds the PC's allowance, so every request is repeated and
// answered twice: the answer to the repeat must not be taken for the next request's.
struct SlowCase {
    int baud;
    int turnaroundMs;
};

const SlowCase kSlowControllers[] = {{1200, 230}, {1200, 280}, {1200, 350}, {9600, 150}};

TEST(LibraryPairing, ControllerSlowerThanTheAllowanceNeverLeavesWrongBytesFresh) {
    for (const SlowCase& slow : kSlowControllers) {
        SCOPED_TRACE(std::to_string(slow.baud) + " baud, turnaround " +
                     std::to_string(slow.turnaroundMs) + " ms");
        SimulatorOnPty simulator(slaveBus(slow.baud, slow.turnaroundMs), kPort);
        RangeWatch watch(simulator, kFourByteRanges);
        LibraryConnection library(simulator, kPort, static_cast<std::uint32_t>(slow.baud), 1, true);
        ASSERT_TRUE(library.online());
        watch.request();
        EXPECT_TRUE(watch.freshFor(2));
        EXPECT_GT(statistics().frameRetries, 0u) << "the controller was slower than allowed";
    }
}

// One kind of faulty answer from the controller, and what the library makes of it.
struct AnswerFault {
    const char* name;
    const char* fault;  // the control command's arguments after "fault 100"
    bool cached;        // the ranges come fresh (with the controller's bytes)
    bool repeated;      // the request is sent again
    bool strays;        // answer frames that answer no request are counted
    bool givenUp;       // the request is given up after its repeat
};

const AnswerFault kAnswerFaults[] = {
    // Later than the allowance plus 100 ms: the repeat's answer is taken, the late one is a
    // stray.
    {"late answer", "late 0x01 150 once", true, true, true, false},
    // Not the requested length: no answer at all, nothing stored.
    {"one byte short", "length 0x01 -1 always", false, true, true, true},
    {"one byte long", "length 0x01 1 always", false, true, true, true},
    // Another frame between request and answer: the answer ends the wait but is not snooped.
    {"interloper", "interloper 0x01 0 always", false, false, false, false},
    // A pause beyond the byte timeout breaks the answer: the request is repeated, not
    // abandoned.
    {"answer broken by a pause", "gap 0x01 90 once", true, true, false, false},
};

TEST(LibraryPairing, FaultyAnswersAreRepeatedForOrDroppedNeverStoredWrong) {
    for (const AnswerFault& row : kAnswerFaults) {
        SCOPED_TRACE(row.name);
        SimulatorOnPty simulator(slaveBus(19200, 3), kPort);
        RangeWatch watch(simulator, kTwoByteRanges);
        LibraryConnection library(simulator, kPort, 19200, 1, true);
        ASSERT_TRUE(library.online());
        watch.request();
        ASSERT_TRUE(watch.freshFor(1)) << "without the fault";
        const PhcStatistics before = statistics();
        ASSERT_EQ(simulator.control(std::string("fault 100 ") + row.fault), "ok");
        if (row.cached) {
            EXPECT_TRUE(watch.freshFor(3));
        } else {
            // Once the answers in flight are in, three more requests answered by the fault
            // leave nothing fresh.
            ASSERT_TRUE(waitFor([&] { return statistics().txFrames >= before.txFrames + 2; }));
            ksCacheMaskClear();
            const std::uint32_t sent = statistics().txFrames;
            ASSERT_TRUE(waitFor([&] { return statistics().txFrames >= sent + 3; }));
            EXPECT_FALSE(watch.allFresh());
            std::uint8_t past[1];
            EXPECT_EQ(ksCacheRead(kRam, kStation, 0x82, 1, past), 0u) << "nothing past the data";
        }
        const PhcStatistics after = statistics();
        EXPECT_EQ(after.frameRetries > before.frameRetries, row.repeated);
        EXPECT_EQ(after.strayAnswers > before.strayAnswers, row.strays);
        EXPECT_EQ(after.frameTimeouts > before.frameTimeouts, row.givenUp);
    }
}

}  // namespace
}  // namespace orvane::sim

// The bus library's ring search against simulated masters: the PC finds the ring (or makes
// one on its own), leaves the bus-init phase and comes to hold the token, with the token
// frames in the order the token rules give and in roughly the time they take.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <iostream>
#include <string>
#include <vector>

#include "library_harness.h"

namespace orvane::sim {
namespace {

using harness::EventLog;
using harness::LibraryConnection;
using harness::Report;
using harness::SimulatorOnPty;
using harness::waitFor;

constexpr const char* kPort = "COM25";
constexpr unsigned kPc = 0x0E;
constexpr std::uint8_t kTokenCode = 0xA9;
constexpr std::uint8_t kTokenAckCode = 0xAA;
constexpr std::uint32_t kBusInitFinished = 11;
constexpr std::uint32_t kHoldingIdle = 8;

// ---- how long the search takes at 19200 baud ----------------------------------------------
// A byte is 11 bit times (0.573 ms); a TOKEN or TOKEN_ACK of 6 bytes is 3.4 ms on the line.
constexpr double kByteMs = 11 * 1000.0 / 19200;
constexpr double kTokenMs = 6 * kByteMs;
// A TOKEN's answer allowance: x = (6 + 5) bytes * 572 us / 1000 + 1 = 7, t = 1000 / (1000 / x)
// = 7 ms. An unanswered transmission is repeated, and the repeat given up, once more than
// 100 ms have passed after the allowance.
constexpr double kAllowanceMs = 7;
constexpr double kExtraWaitMs = 100;
// One offer nobody takes is two transmissions. The PC counts from writing the frame (the pty
// takes it at once) in whole milliseconds; a simulated master from hearing its frame's last
// byte, in microseconds.
constexpr double kPcOfferMs = 2 * (kAllowanceMs + kExtraWaitMs + 1);             // 216 ms
constexpr double kMasterOfferMs = 2 * (kTokenMs + kAllowanceMs + kExtraWaitMs);  // 220.9 ms
// Opening the port is the PC's bus init. The simulated masters reset as its break begins; the
// PC resets itself when its 200 ms break ends. Each then offers its first token after its own
// address × 100 ms of silence, unless another station's bytes come first.
constexpr double kPcFirstOfferMs = 200 + kPc * 100;  // 1600 ms

// Offers to 15, 0, ..., 13 in vain, then the PC's TOKEN to itself and its TOKEN_ACK.
constexpr double kAloneMs = kPcFirstOfferMs + 15 * kPcOfferMs + 2 * kTokenMs;  // 4847 ms
// Slave connect: the PC is the only master after its first offer nobody takes.
constexpr double kSlaveConnectMs = kPcFirstOfferMs + kPcOfferMs + 2 * kTokenMs;  // 1823 ms
// Master 1 offers to 2 ... 13 in vain, then to the PC (TOKEN, TOKEN_ACK); the PC offers to
// 15 and 0 in vain, then to 1, whose TOKEN_ACK ends the PC's search.
constexpr double kWithMaster1Ms =
    100 + 12 * kMasterOfferMs + 2 * kTokenMs + 2 * kPcOfferMs + 2 * kTokenMs;  // 3196 ms
// Master 15's delay ends 100 ms before the PC's: it offers to 0 ... 13 in vain, then to the
// PC, which offers to 15 at once and is answered.
constexpr double kWithMaster15Ms = 1500 + 14 * kMasterOfferMs + 4 * kTokenMs;  // 4606 ms

// Every step above waits on a timer, so no run can be much faster; a loaded machine (steal
// time, builds on both cores) may make it a lot slower.
constexpr double kFastestShare = 0.9;
constexpr double kSlowestFactor = 3;
constexpr double kSlowestExtraMs = 2000;

// ---- the token frames of a search, as text ------------------------------------------------
using Story = std::vector<std::string>;

std::string tokenFrame(std::uint8_t obj, unsigned from, unsigned to) {
    return std::string(obj == kTokenCode ? "TOKEN " : "TOKEN_ACK ") + std::to_string(from) + ">" +
           std::to_string(to);
}

// A master's offers to first ... last (wrapping after 15), each sent twice and not taken.
Story vainOffers(unsigned from, unsigned first, unsigned last) {
    Story story;
    for (unsigned to = first;; to = (to + 1) % 16) {
        story.insert(story.end(), 2, tokenFrame(kTokenCode, from, to));
        if (to == last) {
            return story;
        }
    }
}

// An offer taken at once: the TOKEN and its TOKEN_ACK.
Story taken(unsigned from, unsigned to) {
    return {tokenFrame(kTokenCode, from, to), tokenFrame(kTokenAckCode, to, from)};
}

Story join(std::initializer_list<Story> parts) {
    Story story;
    for (const Story& part : parts) {
        story.insert(story.end(), part.begin(), part.end());
    }
    return story;
}

std::string text(const Story& story) {
    std::string all;
    for (const std::string& step : story) {
        all += step + "; ";
    }
    return all;
}

// The token frames the PC received before `end`.
Story tokenFramesBefore(const std::vector<Report>& reports,
                        std::vector<Report>::const_iterator end) {
    Story story;
    for (auto report = reports.begin(); report != end; ++report) {
        if (report->isFrame && (report->obj == kTokenCode || report->obj == kTokenAckCode)) {
            story.push_back(tokenFrame(report->obj, report->sa, report->da));
        }
    }
    return story;
}

auto firstEvent(const std::vector<Report>& reports, std::uint32_t event) {
    return std::find_if(reports.begin(), reports.end(),
                        [&](const Report& r) { return !r.isFrame && r.event == event; });
}

auto firstEvent(const std::vector<Report>& reports, std::uint32_t event, std::uint32_t value) {
    return std::find_if(reports.begin(), reports.end(), [&](const Report& r) {
        return !r.isFrame && r.event == event && r.value == value;
    });
}

bool involvesPc(const std::string& step) {
    const std::string pc = std::to_string(kPc);
    return step.find(" " + pc + ">") != std::string::npos ||
           step.substr(step.size() - pc.size() - 1) == ">" + pc;
}

// The line before the PC's own bus reset never reaches it (it empties its port then), so a
// search may be seen without its first frames, but never without a frame involving the PC.
void expectSearchSeen(const Story& expected, const Story& seen) {
    const bool isEnd = seen.size() <= expected.size() &&
                       std::equal(seen.begin(), seen.end(), expected.end() - seen.size());
    EXPECT_TRUE(isEnd) << "seen: " << text(seen) << "\nexpected: " << text(expected);
    const auto firstWithPc = std::find_if(expected.begin(), expected.end(), involvesPc);
    EXPECT_GE(seen.size(), static_cast<std::size_t>(expected.end() - firstWithPc));
}

// ---- the rings ----------------------------------------------------------------------------
struct RingCase {
    const char* name;
    const char* scenario;
    bool slaveConnect;
    Story search;  // the token frames until the PC leaves bus init
    unsigned nextMaster;
    double expectedMs;  // from going online to leaving bus init
};

const char* const kSlaveOnly = R"({"baud": 19200, "ports": [{"name": "COM25"}],
    "stations": [{"address": 100}]})";

std::vector<RingCase> rings() {
    return {
        {"PC alone with a slave", kSlaveOnly, false,
         join({vainOffers(kPc, 15, 13), taken(kPc, kPc)}), kPc, kAloneMs},
        {"slave connect", kSlaveOnly, true, join({vainOffers(kPc, 15, 15), taken(kPc, kPc)}), kPc,
         kSlaveConnectMs},
        {"PC with master 1",
         R"({"baud": 19200, "ports": [{"name": "COM25"}],
             "stations": [{"address": 1}, {"address": 100}]})",
         false, join({vainOffers(1, 2, 13), taken(1, kPc), vainOffers(kPc, 15, 0), taken(kPc, 1)}),
         1, kWithMaster1Ms},
        {"PC with master 15",
         R"({"baud": 19200, "ports": [{"name": "COM25"}],
             "stations": [{"address": 15}, {"address": 100}]})",
         false, join({vainOffers(15, 0, 13), taken(15, kPc), taken(kPc, 15)}), 15, kWithMaster15Ms},
    };
}

TEST(LibraryRing, SearchFindsTheRingInOrderAndInTimeAndThePcHoldsTheToken) {
    for (const RingCase& ring : rings()) {
        SCOPED_TRACE(ring.name);
        SimulatorOnPty simulator(ring.scenario, kPort);
        LibraryConnection library(simulator, kPort, 19200, 1, ring.slaveConnect);
        ASSERT_TRUE(library.online());
        // The token comes round to the PC: it holds it, idle, at times.
        ASSERT_TRUE(waitFor([] { return EventLog::instance().seen(kHoldingIdle, kPc); }));
        EXPECT_EQ(phcGetNextMasterAddr(), ring.nextMaster);

        const std::vector<Report> reports = EventLog::instance().reports();
        const auto finished = firstEvent(reports, kBusInitFinished);
        ASSERT_NE(finished, reports.end());
        expectSearchSeen(ring.search, tokenFramesBefore(reports, finished));
        EXPECT_GT(firstEvent(reports, kHoldingIdle, kPc), finished)
            << "the PC holds the token only once the ring is found";

        const double tookMs =
            std::chrono::duration<double, std::milli>(finished->at - library.started()).count();
        std::cout << "[ ring     ] " << ring.name << ": bus init finished after "
                  << static_cast<int>(tookMs) << " ms (expected "
                  << static_cast<int>(ring.expectedMs) << " ms)\n";
        EXPECT_GE(tookMs, kFastestShare * ring.expectedMs);
        EXPECT_LE(tookMs, kSlowestFactor * ring.expectedMs + kSlowestExtraMs);
    }
}

}  // namespace
}  // namespace orvane::sim

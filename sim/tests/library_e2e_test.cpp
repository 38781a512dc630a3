// The real bus library (libbuslink.so) on the simulator's COM link: a request answered and
// counted, and a lost port reopened. (Runs in real time at 1200 baud.)
#include <gtest/gtest.h>

#include <buslink.h>

#include <algorithm>
#include <cstdlib>
#include <mutex>

#include "library_harness.h"
#include "runner.h"

namespace orvane::sim {
namespace {

struct Heard {
    std::mutex mutex;
    std::vector<Frame> frames;
    std::vector<std::uint32_t> events;
};
Heard heard;

void BUSLINK_CALL onFrame(const void*, std::uint32_t da, std::uint32_t sa, std::uint32_t obj,
                          std::uint32_t length, const std::uint8_t* data, std::uint32_t) {
    std::lock_guard lock(heard.mutex);
    heard.frames.push_back({static_cast<std::uint8_t>(da), static_cast<std::uint8_t>(sa),
                            static_cast<std::uint8_t>(obj), Bytes(data, data + length)});
}

void BUSLINK_CALL onStatus(std::uint32_t, std::uint32_t event, const char*) {
    std::lock_guard lock(heard.mutex);
    heard.events.push_back(event);
}

using harness::statistics;
using harness::waitFor;

// A read of 40 bytes: its answer allowance (1 s at 1200 baud) leaves room for a 90 ms gap
// inside the answer and the drop of its tail before the library repeats the request.
const Bytes kReadRequest{0x00, 0x00, 0x00, 0x28};

bool isReadAnswer(const Frame& frame) {
    return frame.da == 0x0E && frame.sa == 0x64 && frame.obj == code::ReadRam + 1 &&
           frame.data.size() == 0x28;
}

class LibraryOnSimulator : public ::testing::Test {
protected:
    LibraryOnSimulator() {
        setenv("ORVANE_PORTS_DIR", simulator_.folder().c_str(), 1);
        phcRegisterRxCallback(onFrame);
        phcRegisterStatusCallback(onStatus);
        phcBaudrate(1200);
        phcConnectTxToRx(0);
        phcAddress(0x0E);
    }
    ~LibraryOnSimulator() override {
        phcOffline();
        phcRegisterRxCallback(nullptr);
        phcRegisterStatusCallback(nullptr);
    }

    std::string control(const std::string& line) { return simulator_.control(line); }

    std::size_t answersHeard() {
        std::lock_guard lock(heard.mutex);
        return static_cast<std::size_t>(
            std::count_if(heard.frames.begin(), heard.frames.end(), isReadAnswer));
    }

    // Asks until an answer comes: requests that meet the library's start-up bus init (or a
    // port being reopened) are lost.
    bool exchangeWorks() {
        const std::size_t before = answersHeard();
        return waitFor(
            [&] {
                askForRam();
                return waitFor([&] { return answersHeard() > before; },
                               std::chrono::milliseconds(1500));
            },
            std::chrono::seconds(20));
    }

    // Waits until the line has been quiet for longer than the library waits before it repeats
    // a request: no earlier request or repeat is still under way, so a new request cannot
    // collide with one (the link layer sends at once, as the test calls it).
    bool lineSettles() {
        constexpr Micros kQuiet = millis(1500);
        return waitFor([&] {
            return simulator_.withBus([](Bus& bus) {
                const Wire& wire = bus.wire();
                return !wire.busy() && wire.now() - wire.quietSince() > kQuiet;
            });
        });
    }

    void askForRam() {
        phcTxFrame(0, 0, 0x64, 0x0E, code::ReadRam, static_cast<std::uint32_t>(kReadRequest.size()),
                   kReadRequest.data());
    }

    harness::SimulatorOnPty simulator_{R"({"baud": 1200, "ports": [{"name": "COM29"}],
        "stations": [{"address": 100, "checksum": "0x0000ABCD"}]})",
                                       "COM29"};
};

TEST_F(LibraryOnSimulator, RequestsAreAnswered) {
    ASSERT_NE(phcOnlineByName("COM29"), 0u);
    ASSERT_TRUE(exchangeWorks());
    ASSERT_TRUE(lineSettles());
    phcStatisticsClear();
    const std::size_t before = answersHeard();
    askForRam();
    ASSERT_TRUE(waitFor([&] { return answersHeard() > before; }));
    const PhcStatistics counted = statistics();
    EXPECT_EQ(counted.txFrames, 1u);
    EXPECT_GE(counted.rxFrames, 1u);
    EXPECT_EQ(counted.frameTimeouts, 0u);
    EXPECT_EQ(counted.crcErrors, 0u);
    std::lock_guard lock(heard.mutex);
    const auto answer = std::find_if(heard.frames.rbegin(), heard.frames.rend(), isReadAnswer);
    ASSERT_NE(answer, heard.frames.rend());
    // RAM 0x00-0x27 of a fresh controller: zeros, the group bytes lie further up.
    EXPECT_EQ(answer->data, Bytes(0x28, 0x00));
}

TEST_F(LibraryOnSimulator, LostPortIsReopenedAndTrafficResumes) {
    ASSERT_NE(phcOnlineByName("COM29"), 0u);
    ASSERT_EQ(control("lose-port COM29"), "ok");
    phcStatisticsClear();
    // Every reopen attempt counts as a line break.
    ASSERT_TRUE(waitFor([] { return statistics().busInits >= 2; }));
    ASSERT_EQ(control("return-port COM29"), "ok");
    const std::size_t before = answersHeard();
    // Requests sent while the library is still reopening or doing its bus init are lost.
    ASSERT_TRUE(waitFor(
        [&] {
            askForRam();
            return waitFor([&] { return answersHeard() > before; },
                           std::chrono::milliseconds(1500));
        },
        std::chrono::seconds(20)));
}

}  // namespace
}  // namespace orvane::sim

// The real bus library (libbuslink.so) on the simulator's COM link: requests answered,
// and the library's counters under the faults the simulator injects.
#include <gtest/gtest.h>

#include <buslink.h>

#include <cstdlib>
#include <mutex>
#include <thread>

#include "assemble.h"
#include "control.h"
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

bool waitFor(const std::function<bool()>& condition,
             std::chrono::milliseconds limit = std::chrono::seconds(10)) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

PhcStatistics statistics() {
    PhcStatistics record{};
    phcStatistics(&record);
    return record;
}

// A read of 40 bytes: its answer allowance (1 s at 1200 baud) leaves room for a 90 ms gap
// inside the answer and the drop of its tail before the library repeats the request.
const Bytes kReadRequest{0x00, 0x00, 0x00, 0x28};

bool isReadAnswer(const Frame& frame) {
    return frame.da == 0x0E && frame.sa == 0x64 && frame.obj == code::ReadRam + 1 &&
           frame.data.size() == 0x28;
}

class LibraryOnSimulator : public ::testing::Test {
protected:
    LibraryOnSimulator()
        : folder_(std::filesystem::temp_directory_path() /
                  ("orvane-sim-e2e-" + std::to_string(getpid()))) {
        Scenario scenario;
        StationSpec slave;
        slave.config.address = 0x64;
        slave.config.checksum = 0x0000ABCD;
        scenario.stations.push_back(slave);
        scenario.ports.push_back({"COM29", true});
        assembled_ = assemble(scenario);
        runner_ = std::make_unique<Runner>(*assembled_.bus, 1.0, folder_);
        runner_->attach(*assembled_.ports[0].second, "COM29");
        commands_ = std::make_unique<ControlCommands>(*assembled_.bus, runner_.get());
        thread_ = std::thread([this] { runner_->run(stop_, std::chrono::minutes(5)); });
        setenv("ORVANE_PORTS_DIR", folder_.c_str(), 1);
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
        stop_ = true;
        thread_.join();
        runner_.reset();
        std::filesystem::remove_all(folder_);
    }

    std::string control(const std::string& line) {
        return runner_->withBus([&](Bus&) { return commands_->execute(line); });
    }

    std::size_t answersHeard() {
        std::lock_guard lock(heard.mutex);
        return static_cast<std::size_t>(
            std::count_if(heard.frames.begin(), heard.frames.end(), isReadAnswer));
    }

    void askForRam() {
        phcTxFrame(0, 0, 0x64, 0x0E, code::ReadRam, static_cast<std::uint32_t>(kReadRequest.size()),
                   kReadRequest.data());
    }

    std::filesystem::path folder_;
    AssembledBus assembled_;
    std::unique_ptr<Runner> runner_;
    std::unique_ptr<ControlCommands> commands_;
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

TEST_F(LibraryOnSimulator, RequestsAreAnsweredAndFaultsCounted) {
    ASSERT_NE(phcOnlineByName("COM29"), 0u);
    // The library starts with a bus init (break, then purge): wait for its bus reset.
    ASSERT_TRUE(waitFor([&] {
        std::lock_guard lock(heard.mutex);
        return std::find(heard.events.begin(), heard.events.end(), 0u) != heard.events.end();
    }));

    // Retries are asserted only where the fault forces one: on a loaded machine a late
    // answer may add a repeat anywhere.
    struct Row {
        const char* what;
        const char* fault;  // control command, or "" for none
        bool answered;      // the request's own answer reached the callback
        std::uint32_t crcErrors, minRetries, minByteTimeouts;
        bool noByteTimeouts;
    };
    const Row rows[] = {
        {"plain", "", true, 0, 0, 0, true},
        {"bad check byte: counted, not used", "fault 100 bad-check 0x01", false, 1, 0, 0, true},
        {"silent first transmission: answered on the retry", "fault 100 silence 0x01", true, 0, 1,
         0, true},
        // The header is dropped at the gap; how the tail is cut depends on the data.
        {"90 ms gap: dropped, answered on the retry", "fault 100 gap 0x01 90", true, 0, 1, 1,
         false},
        {"60 ms gap: kept", "fault 100 gap 0x01 60", true, 0, 0, 0, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        if (*row.fault != '\0') {
            ASSERT_EQ(control(row.fault), "ok");
        }
        phcStatisticsClear();
        const std::size_t before = answersHeard();
        askForRam();
        ASSERT_TRUE(waitFor([&] { return answersHeard() > before || statistics().crcErrors > 0; }));
        const PhcStatistics counted = statistics();
        EXPECT_EQ(answersHeard() > before, row.answered);
        EXPECT_EQ(counted.crcErrors, row.crcErrors);
        EXPECT_GE(counted.frameRetries, row.minRetries);
        EXPECT_GE(counted.byteTimeouts, row.minByteTimeouts);
        if (row.noByteTimeouts) {
            EXPECT_EQ(counted.byteTimeouts, 0u);
        }
        // Let the request settle before the next row (its repeat, if any, is answered).
        waitFor([&] { return answersHeard() > before; }, std::chrono::milliseconds(1500));
    }
    std::lock_guard lock(heard.mutex);
    EXPECT_NE(std::find(heard.events.begin(), heard.events.end(), 6u), heard.events.end());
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

// Bus efficiency: how close one pass of the cache's read requests comes to what the line
// and the controller allow. The real library, as PC 14 and the only master, keeps 50, 200
// or 1,000 two-byte watches fresh, scattered over 2 KiB of RAM of one simulated slave at
// 100, over a pty in real time. The controller is a slave, so the PC holds the token alone
// and passes it to itself: the line carries the pass and nothing else. The pass is timed
// from the PC's first request after every watch was marked stale until the PC receives
// the answer after which every watch reads fresh again (one answer per entry of the
// library's request list). Its bound is the line time of every frame of the pass (11 bit
// times per byte) plus the controller's turnaround before each answer; whatever the pass
// takes beyond that is latency between an answer and the next request (the PC's worker,
// the pty and the simulator's loop).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "library_harness.h"
#include "line_tally.h"

namespace orvane::bench {
namespace {

using Clock = std::chrono::steady_clock;
using sim::harness::LibraryConnection;
using sim::harness::SimulatorOnPty;
using sim::harness::waitFor;

constexpr const char* kPort = "COM28";
constexpr std::uint8_t kPc = 0x0E;
constexpr std::uint8_t kStation = 100;
constexpr std::uint32_t kRam = 0;
constexpr std::uint32_t kWatchLength = 2;
constexpr std::uint32_t kRamWindow = 0x800;  // the 2 KiB the watches are scattered over
// The controller's turnaround, from a request's last byte to its answer.
constexpr int kTurnaroundMs = 3;
constexpr double kBitsPerByte = 11;
constexpr std::uint32_t kRequestBytes = 10;   // READ_RAM: header, address, length, check
constexpr std::uint32_t kAnswerOverhead = 6;  // header and check byte around the data
constexpr auto kLongestPass = std::chrono::minutes(2);

// One slave controller on the line.
std::string scenario(std::int64_t baud) {
    return R"({"baud": )" + std::to_string(baud) + R"(, "ports": [{"name": ")" + kPort +
           R"(", "echo": true}], "stations": [{"name": "Boiler", "address": 100, )" +
           R"("turnaround_ms": )" + std::to_string(kTurnaroundMs) + "}]}";
}

// Distinct watch addresses in the RAM window, the same for every run, in the order a
// program that adds them one by one would register them.
std::vector<std::uint16_t> scatteredWatches(std::size_t count) {
    std::mt19937 generator(20261212);  // its sequence is the same on every platform
    std::set<std::uint16_t> taken;
    std::vector<std::uint16_t> watches;
    while (watches.size() < count) {
        const auto address =
            static_cast<std::uint16_t>(generator() % (kRamWindow - kWatchLength + 1));
        if (taken.insert(address).second) {
            watches.push_back(address);
        }
    }
    return watches;
}

bool allFresh(const std::vector<std::uint16_t>& watches) {
    std::uint8_t bytes[kWatchLength];
    return std::all_of(watches.begin(), watches.end(), [&](std::uint16_t address) {
        return ksCacheRead(kRam, kStation, address, kWatchLength, bytes) == 1;
    });
}

// One pass as the library's worker sees it, recorded by its callbacks (which take no
// context, hence one instance). When an answer to the PC has just ended, the line is quiet
// and the simulator starts its line trace; when the PC then writes its next request, the
// pass starts: every cached byte is marked stale and the library's counters are cleared.
// From then on every answer to the PC is recorded with the time the PC received it. The
// caller's thread only waits on a counter meanwhile: reading the cache while the pass runs
// would take the library's mutex from a thread of normal priority, which can hold up the
// worker for a whole time slice.
class PassRecorder {
public:
    static PassRecorder& instance() {
        static PassRecorder recorder;
        return recorder;
    }

    void arm(SimulatorOnPty& simulator, std::string traceFile, std::size_t mostAnswers) {
        simulator_ = &simulator;
        traceFile_ = std::move(traceFile);
        answerTimes_.assign(mostAnswers, {});
        answerLengths_.assign(mostAnswers, 0);
        writeTimes_.assign(mostAnswers, {});
        answers_ = 0;
        writes_ = 0;
        stage_ = Stage::WaitingForQuietLine;
        phcRegisterRxCallback(&PassRecorder::onFrame);
        phcRegisterStatusCallback(&PassRecorder::onStatus);
    }
    bool waitForStart() {
        return waitFor([this] { return stage_ == Stage::Started; }) && traceStarted_;
    }
    // The number of answers so far once there are at least `count`, or fewer at the deadline.
    std::uint32_t waitForAnswers(std::uint32_t count) {
        waitFor([&] { return answers_ >= count; }, kLongestPass);
        return answers_;
    }
    void stop() {
        phcRegisterRxCallback(nullptr);
        phcRegisterStatusCallback(nullptr);
        stage_ = Stage::Idle;
    }
    // From the start to the PC's receipt of the answer with that number (from 1).
    double secondsUntilAnswer(std::uint32_t answer) const {
        return std::chrono::duration<double>(answerTimes_.at(answer - 1) - start_).count();
    }
    // Where the time of each request of the first `answers` went, beyond the line and the
    // controller: from writing the request to receiving its answer (the pty both ways, the
    // simulator's loop, the worker's wake-up), and from that answer to writing the next
    // request (the library's own path).
    struct Latency {
        std::vector<double> roundTripMs;
        std::vector<double> nextRequestMs;
    };
    Latency latency(std::uint32_t answers, std::int64_t baud) const {
        Latency latency;
        const auto ms = [](Clock::duration d) {
            return std::chrono::duration<double, std::milli>(d).count();
        };
        const std::uint32_t paired = std::min({answers, answers_.load(), writes_.load()});
        for (std::uint32_t i = 0; i < paired; ++i) {
            const double lineMs = (kRequestBytes + answerLengths_[i] + kAnswerOverhead) *
                                  kBitsPerByte * 1000.0 / static_cast<double>(baud);
            latency.roundTripMs.push_back(ms(answerTimes_[i] - writeTimes_[i]) - lineMs -
                                          kTurnaroundMs);
            if (i + 1 < paired) {
                latency.nextRequestMs.push_back(ms(writeTimes_[i + 1] - answerTimes_[i]));
            }
        }
        return latency;
    }

private:
    enum class Stage { Idle, WaitingForQuietLine, WaitingForRequest, Started };

    static void BUSLINK_CALL onFrame(const void*, std::uint32_t da, std::uint32_t sa, std::uint32_t,
                                     std::uint32_t length, const std::uint8_t*, std::uint32_t) {
        if (sa != kStation || da != kPc) {
            return;
        }
        PassRecorder& self = instance();
        if (self.stage_ == Stage::WaitingForQuietLine) {
            self.traceStarted_ = self.simulator_->control("trace " + self.traceFile_) == "ok";
            self.stage_ = Stage::WaitingForRequest;
        } else if (const std::uint32_t n = self.answers_;
                   self.stage_ == Stage::Started && n < self.answerTimes_.size()) {
            self.answerTimes_[n] = Clock::now();
            self.answerLengths_[n] = length;
            self.answers_ = n + 1;
        }
    }
    static void BUSLINK_CALL onStatus(std::uint32_t, std::uint32_t event, const char*) {
        constexpr std::uint32_t kFrameWritten = 5;
        PassRecorder& self = instance();
        if (event != kFrameWritten) {
            return;
        }
        if (self.stage_ == Stage::WaitingForRequest) {
            self.start_ = Clock::now();
            phcStatisticsClear();
            ksCacheMaskClear();
            self.stage_ = Stage::Started;
        }
        if (const std::uint32_t n = self.writes_;
            self.stage_ == Stage::Started && n < self.writeTimes_.size()) {
            self.writeTimes_[n] = Clock::now();
            self.writes_ = n + 1;
        }
    }

    std::atomic<Stage> stage_{Stage::Idle};
    std::atomic<std::uint32_t> answers_{0};
    std::atomic<std::uint32_t> writes_{0};
    SimulatorOnPty* simulator_ = nullptr;
    std::string traceFile_;
    bool traceStarted_ = false;
    Clock::time_point start_;
    std::vector<Clock::time_point> answerTimes_;
    std::vector<std::uint32_t> answerLengths_;
    std::vector<Clock::time_point> writeTimes_;
};

struct Pass {
    bool done = false;
    double seconds = 0;
    LineTally line;
    std::uint32_t faults = 0;  // repeats, timeouts and damaged frames the library counted
    PassRecorder::Latency latency;
};

std::uint32_t lineFaults(const PhcStatistics& counters) {
    return counters.frameRetries + counters.frameTimeouts + counters.byteTimeouts +
           counters.crcErrors;
}

// The line trace goes to memory where the system has a memory file system: the simulator
// writes each frame while it holds its loop, and a write held up by a busy disk would delay
// the frame's last byte to the PC.
std::filesystem::path traceFileFor(const SimulatorOnPty& simulator) {
    const std::filesystem::path memory = "/dev/shm";
    const std::string name = "orvane-bus-efficiency-" + std::to_string(getpid()) + ".trace";
    return std::filesystem::is_directory(memory) ? memory / name : simulator.folder() / name;
}

// Times one pass over the watches and tallies what went over the line meanwhile. A full
// pass is one answer per entry of the request list; should the watches not all read fresh
// by then (an answer lost), the pass goes on answer by answer until they do.
Pass timeOnePass(SimulatorOnPty& simulator, const std::vector<std::uint16_t>& watches,
                 std::uint32_t entries, std::int64_t baud) {
    Pass pass;
    const std::string traceFile = traceFileFor(simulator).string();
    PassRecorder& recorder = PassRecorder::instance();
    recorder.arm(simulator, traceFile, 4 * entries);
    std::uint32_t answers = entries;
    pass.done = recorder.waitForStart() && recorder.waitForAnswers(answers) >= answers;
    while (pass.done && !allFresh(watches)) {
        ++answers;
        pass.done = recorder.waitForAnswers(answers) >= answers;
    }
    recorder.stop();
    simulator.control("trace off");
    if (pass.done) {
        pass.seconds = recorder.secondsUntilAnswer(answers);
        std::ifstream trace(traceFile);
        pass.line = tallyTrace(trace, kPc, kStation, answers);
        pass.faults = lineFaults(sim::harness::statistics());
        pass.latency = recorder.latency(answers, baud);
    }
    std::filesystem::remove(traceFile);
    return pass;
}

double percentile(std::vector<double> values, double fraction) {
    if (values.empty()) {
        return 0;
    }
    std::sort(values.begin(), values.end());
    return values[static_cast<std::size_t>(fraction * static_cast<double>(values.size() - 1))];
}

// A histogram of per-request milliseconds in 0.1 ms steps up to 2 ms, on standard error.
void printHistogram(const char* what, const std::vector<double>& values) {
    constexpr int kBuckets = 21;  // the last one holds everything from 2 ms on
    std::vector<int> counts(kBuckets, 0);
    for (const double v : values) {
        ++counts[static_cast<std::size_t>(std::clamp(static_cast<int>(v * 10), 0, kBuckets - 1))];
    }
    std::fprintf(stderr, "  %s (ms, requests):", what);
    for (int b = 0; b < kBuckets; ++b) {
        if (counts[static_cast<std::size_t>(b)] > 0) {
            std::fprintf(stderr, " %s%.1f:%d", b == kBuckets - 1 ? ">=" : "", b / 10.0,
                         counts[static_cast<std::size_t>(b)]);
        }
    }
    std::fprintf(stderr, "\n");
}

void reportLatency(benchmark::State& state, const PassRecorder::Latency& latency,
                   const std::string& name) {
    state.counters["round_trip_extra_ms_p50"] = percentile(latency.roundTripMs, 0.5);
    state.counters["round_trip_extra_ms_p90"] = percentile(latency.roundTripMs, 0.9);
    state.counters["next_request_ms_p50"] = percentile(latency.nextRequestMs, 0.5);
    state.counters["next_request_ms_p90"] = percentile(latency.nextRequestMs, 0.9);
    std::fprintf(stderr, "%s\n", name.c_str());
    printHistogram("request written to answer received, beyond line and turnaround",
                   latency.roundTripMs);
    printHistogram("answer received to next request written", latency.nextRequestMs);
}

void reportPass(benchmark::State& state, const Pass& pass, std::int64_t baud) {
    const double bound = pass.line.bytes * kBitsPerByte / static_cast<double>(baud) +
                         pass.line.answers * kTurnaroundMs / 1000.0;
    state.counters["requests"] = pass.line.requests;
    state.counters["answers"] = pass.line.answers;
    state.counters["line_bytes"] = pass.line.bytes;
    state.counters["line_faults"] = pass.faults;
    state.counters["bound_s"] = bound;
    state.counters["pass_s"] = pass.seconds;
    state.counters["ratio"] = bound / pass.seconds;
    // What each request cost beyond the line and the controller.
    state.counters["lost_ms_per_request"] =
        pass.line.requests > 0 ? (pass.seconds - bound) * 1000 / pass.line.requests : 0;
    reportLatency(state, pass.latency,
                  std::to_string(state.range(0)) + " watches, " + std::to_string(baud) + " baud");
}

void BM_BusEfficiency(benchmark::State& state) {
    const auto watchCount = static_cast<std::size_t>(state.range(0));
    const std::int64_t baud = state.range(1);
    SimulatorOnPty simulator(scenario(baud), kPort);
    LibraryConnection library(simulator, kPort, static_cast<std::uint32_t>(baud));
    if (!library.online()) {
        state.SkipWithError("the library did not join the simulated bus");
        return;
    }
    const std::vector<std::uint16_t> watches = scatteredWatches(watchCount);
    for (const std::uint16_t address : watches) {
        ksCacheRequest(kRam, kStation, address, kWatchLength);
    }
    // Settled once the station's identity is known and no question about it is queued.
    if (!waitFor([] {
            return phcDeviceChecksum(kStation) != 0 && phcDeviceGroup(kStation) != 0 &&
                   phcItemsInQueue() == 0;
        })) {
        state.SkipWithError("the station's identity was not learnt");
        return;
    }
    const std::uint32_t entries = sim::harness::statistics().cacheRequests;
    for (auto _ : state) {
        const Pass pass = timeOnePass(simulator, watches, entries, baud);
        if (!pass.done) {
            state.SkipWithError("the pass did not end");
            return;
        }
        state.SetIterationTime(pass.seconds);
        reportPass(state, pass, baud);
    }
}
BENCHMARK(BM_BusEfficiency)
    ->ArgsProduct({{50, 200, 1000}, {1200, 115200}})
    ->ArgNames({"watches", "baud"})
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kSecond);

}  // namespace
}  // namespace orvane::bench

BENCHMARK_MAIN();

// CPU used by a PC that holds the token alone on an idle bus: the real library as master 14
// on a pseudo-terminal with nothing else on the line, loopback on (a pty does not echo),
// measured over 10 s of wall time once it holds the token (goal: under 1 % of one core).
// A thread of the benchmark takes what the library writes, as a line would.
#include <benchmark/benchmark.h>
#include <poll.h>
#include <sys/resource.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "buslink.h"
#include "pty_ports.h"

namespace {

constexpr uint32_t kBaud = 19200;
constexpr uint32_t kHoldingIdle = 8;  // status event: the PC holds the token, bus idle

double cpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto seconds = [](const timeval& t) { return t.tv_sec + t.tv_usec / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

std::atomic<uint32_t> holdingReports{0};

void BUSLINK_CALL onStatus(uint32_t, uint32_t event, const char*) {
    if (event == kHoldingIdle) {
        holdingReports.fetch_add(1, std::memory_order_relaxed);
    }
}

// Takes whatever the library writes until told to stop, asleep in poll meanwhile.
class LineDrain {
public:
    explicit LineDrain(const buslink::testing::Pty& pty)
        : thread_([this, &pty] {
              while (!stop_.load()) {
                  pollfd written{pty.masterHandle(), POLLIN, 0};
                  if (::poll(&written, 1, 100) > 0) {
                      pty.drain();
                  }
              }
          }) {}
    ~LineDrain() {
        stop_ = true;
        thread_.join();
    }

private:
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

void BM_IdleTokenHoldingCpu(benchmark::State& state) {
    buslink::testing::PortsFolder ports;
    buslink::testing::Pty pty;
    ports.link("COM3", pty.slavePath());
    LineDrain drain(pty);
    phcRegisterStatusCallback(&onStatus);
    phcBaudrate(kBaud);
    phcConnectTxToRx(1);
    phcAddress(14);
    for (auto _ : state) {
        phcOnline(32 + 3);
        // The ring search offers the token to every address, then the PC holds it alone.
        if (!buslink::testing::eventually(
                [] { return phcGetNextMasterAddr() == 14 && holdingReports.load() > 0; },
                std::chrono::seconds(60))) {
            state.SkipWithError("the PC did not come to hold the token");
            break;
        }
        holdingReports = 0;
        const double cpuBefore = cpuSeconds();
        const auto wallBefore = std::chrono::steady_clock::now();
        std::this_thread::sleep_for(std::chrono::seconds(10));  // the idle period measured
        const double cpu = cpuSeconds() - cpuBefore;
        const std::chrono::duration<double> wall = std::chrono::steady_clock::now() - wallBefore;
        state.counters["cpu_percent_of_one_core"] = 100.0 * cpu / wall.count();
        state.counters["holding_reports_per_s"] = holdingReports.load() / wall.count();
        phcOffline();
    }
    phcRegisterStatusCallback(nullptr);
    phcConnectTxToRx(0);
}
BENCHMARK(BM_IdleTokenHoldingCpu)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();

// CPU used by an idle connection: the real library's worker on a pseudo-terminal with
// nothing on the line, measured over 10 s of wall time (goal: under 2 % of one core).
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <chrono>
#include <thread>

#include "buslink.h"
#include "pty_ports.h"

namespace {

double cpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto seconds = [](const timeval& t) { return t.tv_sec + t.tv_usec / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

void BM_IdleWorkerCpu(benchmark::State& state) {
    buslink::testing::PortsFolder ports;
    buslink::testing::Pty pty;
    ports.link("COM3", pty.slavePath());
    for (auto _ : state) {
        phcOnline(32 + 3);
        const double cpuBefore = cpuSeconds();
        const auto wallBefore = std::chrono::steady_clock::now();
        std::this_thread::sleep_for(std::chrono::seconds(10));  // the idle period measured
        const double cpu = cpuSeconds() - cpuBefore;
        const std::chrono::duration<double> wall = std::chrono::steady_clock::now() - wallBefore;
        phcOffline();
        state.counters["cpu_percent_of_one_core"] = 100.0 * cpu / wall.count();
    }
}
BENCHMARK(BM_IdleWorkerCpu)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();

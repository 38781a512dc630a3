// One run of the update cycle (UpdateTimerTimer) with 1,000 active watches of every kind
// (formulas with units, flags, descriptions, arrays, gauges, value images), every value
// changing from run to run. The bus cache is an in-memory one, so the figure is the
// engine's own; the budget is 5 ms, 5 % of the 100 ms period.
//
//   bench_polling_update --write-files DIR [--baud N]   writes the same watches as a project
//                        and a simulator bus that holds them instead (scripts/bench-memory)
#include "BenchFiles.h"
#include "BenchScreen.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace orvane::bench {
namespace {

void BM_UpdateTimerTimer(benchmark::State& state) {
    TBenchScreen screen;
    TUpdateCycle cycle(screen.bus, screen.host, screen.devices, screen.active, screen.passive, screen.clock);
    for (auto _ : state) {
        screen.ChangeValues();
        cycle.UpdateTimerTimer();
        screen.clock.Advance(100);
    }
    state.SetItemsProcessed(state.iterations() * kBenchWatches);
}
BENCHMARK(BM_UpdateTimerTimer)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace orvane::bench

namespace {

int WriteFilesMain(int argc, char** argv) {
    int baud = 1200;
    if (argc == 5 && std::strcmp(argv[3], "--baud") == 0)
        baud = std::atoi(argv[4]);
    else if (argc != 3)
        return std::fprintf(stderr, "usage: %s --write-files DIR [--baud N]\n", argv[0]), 2;
    return orvane::bench::WriteBenchFiles(QString::fromLocal8Bit(argv[2]), baud) ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc >= 2 && std::strcmp(argv[1], "--write-files") == 0)
        return WriteFilesMain(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

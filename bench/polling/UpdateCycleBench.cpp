// One run of the update cycle (UpdateTimerTimer) with 1,000 active watches of every kind
// (formulas with units, flags, descriptions, arrays, gauges, value images), every value
// changing from run to run. The bus cache is an in-memory one, so the figure is the
// engine's own; the budget is 5 ms, 5 % of the 100 ms period.
#include "BenchScreen.h"

#include <benchmark/benchmark.h>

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

BENCHMARK_MAIN();

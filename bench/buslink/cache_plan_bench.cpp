// Planning a screen of watches from empty, as the program's update cycle does after a
// project load: ksCacheRequestClear and 2,000 ksCacheRequest calls for scattered variables
// of eight stations' RAM and EEPROM (goal: under 2 ms).
#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "buslink.h"

namespace {

struct Watch {
    uint32_t type, device, address, length;
};

std::vector<Watch> scatteredWatches(size_t count) {
    std::mt19937 random(7);
    std::vector<Watch> watches;
    for (size_t i = 0; i < count; ++i) {
        watches.push_back(
            {static_cast<uint32_t>(random() % 2), 1 + static_cast<uint32_t>(random() % 8),
             static_cast<uint32_t>(random() % 0x4000), 1 + static_cast<uint32_t>(random() % 4)});
    }
    return watches;
}

void BM_PlanWatchRequestsFromEmpty(benchmark::State& state) {
    const auto watches = scatteredWatches(2000);
    ksCacheMaxFrameLength(32);
    for (auto _ : state) {
        ksCacheRequestClear();
        for (const Watch& w : watches) {
            ksCacheRequest(w.type, w.device, w.address, w.length);
        }
    }
    PhcStatistics statistics{};
    phcStatistics(&statistics);
    state.counters["entries"] = statistics.cacheRequests;
}
BENCHMARK(BM_PlanWatchRequestsFromEmpty)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

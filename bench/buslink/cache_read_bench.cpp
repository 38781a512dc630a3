// Reading a screen of watches from the cache, as the update cycle does ten times a
// second: 2,000 ksCacheRead calls of 2 bytes at scattered addresses (goal: under 0.2 ms).
#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "buslink.h"

namespace {

void BM_Read2000WatchesOf2Bytes(benchmark::State& state) {
    ksCacheOnline();
    std::vector<uint8_t> memory(0x4000, 0x5A);
    for (uint32_t device = 1; device <= 8; ++device) {
        ksCacheAdd(0, device, 0, static_cast<uint32_t>(memory.size()), memory.data());
    }
    std::mt19937 random(11);
    std::vector<std::pair<uint32_t, uint32_t>> watches;
    for (int i = 0; i < 2000; ++i) {
        watches.emplace_back(1 + random() % 8, random() % 0x3FFE);
    }
    uint32_t fresh = 0;
    for (auto _ : state) {
        uint8_t value[2];
        for (const auto& [device, address] : watches) {
            fresh += ksCacheRead(0, device, address, 2, value);
        }
        benchmark::DoNotOptimize(value);
    }
    if (fresh != 2000 * state.iterations()) {
        state.SkipWithError("stale values");
    }
    ksCacheOffline();
}
BENCHMARK(BM_Read2000WatchesOf2Bytes)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

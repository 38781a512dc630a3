// Reading a list file of 50,000 symbols into the device table, against reading the same
// file line by line with nothing done to the lines (the floor any reader stands on). The
// same file with CR-only line ends must read as fast as with CR LF.
#include "GeneratedListFile.h"
#include "devices/ListFileReader.h"

#include <benchmark/benchmark.h>
#include <QFile>

#include <fstream>
#include <string>

namespace {

using orvane::bench::GeneratedFile;
using orvane::bench::kSymbols;

void ReadListFileRepeatedly(benchmark::State& state, const QString& path) {
    state.counters["bytes"] = static_cast<double>(QFile(path).size());
    for (auto _ : state) {
        orvane::TDeviceRecord device;
        orvane::ReadListFile(path, device);
        benchmark::DoNotOptimize(device.RamList.size());
    }
    state.SetItemsProcessed(state.iterations() * kSymbols);
}

void BM_ReadListFile(benchmark::State& state) {
    ReadListFileRepeatedly(state, GeneratedFile().path);
}

void BM_ReadListFileCrOnly(benchmark::State& state) {
    ReadListFileRepeatedly(state, GeneratedFile().crOnlyPath);
}

void BM_PlainLineRead(benchmark::State& state) {
    const std::string path = GeneratedFile().path.toStdString();
    for (auto _ : state) {
        std::ifstream in(path);
        std::string line;
        size_t lines = 0;
        while (std::getline(in, line)) ++lines;
        benchmark::DoNotOptimize(lines);
    }
    state.SetItemsProcessed(state.iterations() * kSymbols);
}

BENCHMARK(BM_ReadListFile)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadListFileCrOnly)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainLineRead)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

// Resolving 1,000 watches against a list file of 50,000 symbols (ReloadAddresses: the
// location of each watch, the symbol lookup through the index, the value parsed), against
// the same 1,000 name lookups in a plain hash of the symbols. The linear walk the lookup
// used to be and the cost of indexing a freshly loaded table are shown for reference.
#include "GeneratedListFile.h"
#include "devices/AddressResolution.h"
#include "devices/StandaloneDeviceListHost.h"
#include "devices/SymbolIndex.h"
#include "watches/WatchTypes.h"

#include <benchmark/benchmark.h>
#include <QHash>
#include <vector>

namespace {

using namespace orvane;

constexpr int kWatches = 1000;
constexpr int kBusAddress = 1;

// Every 50th symbol of the file, spread from its top to its bottom: RAM variables,
// constants and bit variables, each looked up in its own table and in lower case.
struct TWorkload {
    // The program around the pass: device 1 answers, nothing else happens.
    TWorkload() {
        host.Checksums[kBusAddress] = 0xABCD;
        ReadListFile(bench::GeneratedFile().path, host.DeviceList()[kBusAddress]);
        for (int i = 0; i < kWatches; ++i) {
            const int symbol = i * (bench::kSymbols / kWatches);
            TSetData& record = watches[static_cast<std::size_t>(i)].DataRecord;
            record.BusAddress = kBusAddress;
            switch (symbol % 3) {
                case 0:
                    record.WatchType = WatchType::RamValue;
                    record.Reference = QStringLiteral("ram_var_%1").arg(symbol);
                    break;
                case 1:
                    record.WatchType = WatchType::E2promValue;
                    record.Reference = QStringLiteral("par_%1").arg(symbol);
                    break;
                default:
                    record.WatchType = WatchType::Flag;
                    record.Reference = QStringLiteral("bit_%1").arg(symbol);
                    break;
            }
            host.Active.append(&watches[static_cast<std::size_t>(i)]);
        }
    }

    TStandaloneDeviceListHost host;
    std::vector<TWatchModel> watches = std::vector<TWatchModel>(kWatches);
};

TWorkload& Workload() {
    static TWorkload workload;
    return workload;
}

void BM_ReloadAddresses(benchmark::State& state) {
    TWorkload& workload = Workload();
    ReloadAddresses(workload.host, kBusAddress, QStringLiteral("bench"));  // builds the indexes
    for (auto _ : state) ReloadAddresses(workload.host, kBusAddress, QStringLiteral("bench"));
    int resolved = 0;
    for (const TWatchModel& watch : workload.watches) resolved += watch.AddressLoaded;
    state.counters["resolved"] = resolved;
    state.SetItemsProcessed(state.iterations() * kWatches);
}

void BM_HashLookups(benchmark::State& state) {
    TWorkload& workload = Workload();
    QHash<QString, std::uint32_t> symbols;
    const TDeviceRecord& device = workload.host.DeviceList()[kBusAddress];
    for (const QStringList* table : {&device.RamList, &device.BitList, &device.E2PromList}) {
        for (const QString& entry : *table) {
            const QString name = entry.section(QLatin1Char('='), 0, 0).toCaseFolded();
            symbols.insert(name, entry.section(QLatin1Char('='), 1).toUInt(nullptr, 0));
        }
    }
    for (auto _ : state) {
        std::uint32_t sum = 0;
        for (const TWatchModel& watch : workload.watches)
            sum += symbols.value(watch.DataRecord.Reference.toCaseFolded());
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * kWatches);
}

void BM_LinearLookups(benchmark::State& state) {
    TWorkload& workload = Workload();
    const TDeviceRecord& device = workload.host.DeviceList()[kBusAddress];
    for (auto _ : state) {
        for (const TWatchModel& watch : workload.watches) {
            const QString& name = watch.DataRecord.Reference;
            const QString* found = FindSymbolLinear(device.RamList, name);
            if (!found)
                found = FindSymbolLinear(device.BitList, name);
            if (!found)
                found = FindSymbolLinear(device.E2PromList, name);
            benchmark::DoNotOptimize(found);
        }
    }
    state.SetItemsProcessed(state.iterations() * kWatches);
}

// The first lookup after a list file was loaded: the table is indexed.
void BM_IndexFreshTable(benchmark::State& state) {
    const QStringList& ramList = Workload().host.DeviceList()[kBusAddress].RamList;
    for (auto _ : state) {
        state.PauseTiming();
        QStringList fresh = ramList;
        fresh.detach();
        state.ResumeTiming();
        benchmark::DoNotOptimize(FindSymbolIndexed(fresh, QStringLiteral("RAM_VAR_0")));
    }
    state.counters["symbols"] = static_cast<double>(ramList.size());
}

BENCHMARK(BM_ReloadAddresses)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_HashLookups)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LinearLookups)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_IndexFreshTable)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

// The watch editor on a device whose list file holds 50,000 RAM labels: opening the form
// (the state and the label list, sorted or not) and the search one keystroke in the
// reference field runs (exact label at the end, a text no line contains).
#include "watches/WatchFormLabels.h"
#include "watches/WatchFormState.h"

#include <benchmark/benchmark.h>

namespace orvane {
namespace {

constexpr int kLabels = 50'000;

TDeviceTable& Devices() {
    static TDeviceTable* devices = [] {
        auto* table = new TDeviceTable;
        (*table)[1].DeviceName = QStringLiteral("Boiler");
        (*table)[1].ProjectActive = true;
        for (int i = 0; i < kLabels; ++i)
            (*table)[1].RamList.append(QStringLiteral("VAR_%1_TEMP=0x%2")
                                           .arg(kLabels - i)
                                           .arg(i % 0x10000, 4, 16, QLatin1Char('0')));
        return table;
    }();
    return *devices;
}

void BM_OpenEditor(benchmark::State& state) {
    const bool sorted = state.range(0) != 0;
    TSetData work;
    work.BusAddress = 1;
    TWatchFormContext context;
    context.Devices = &Devices();
    context.ExistingElement = true;
    for (auto _ : state) {
        TWatchFormState form = OpenWatchForm(work, context);
        QStringList lines = LabelLines(Devices(), form.SelectedDeviceAddr, TLabelKind::Ram, sorted);
        benchmark::DoNotOptimize(lines);
    }
}
BENCHMARK(BM_OpenEditor)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_KeystrokeSearch(benchmark::State& state) {
    const QStringList lines = LabelLines(Devices(), 1, TLabelKind::Ram, false);
    const QString typed =
        state.range(0) != 0 ? QStringLiteral("var_1_temp") : QStringLiteral("NOWHERE");
    for (auto _ : state) benchmark::DoNotOptimize(FindLabelLine(lines, typed));
}
BENCHMARK(BM_KeystrokeSearch)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace orvane

BENCHMARK_MAIN();

// The watch editor dialog opened (built, filled and shown) for a watch of a device whose
// list file holds 50,000 RAM labels; offscreen unless QT_QPA_PLATFORM is set.
#include "watches/WatchForm.h"

#include "../OffscreenMain.h"

#include <benchmark/benchmark.h>
#include <QApplication>

namespace orvane {
namespace {

void BM_OpenDialog(benchmark::State& state) {
    TDeviceTable devices;
    devices[1].DeviceName = QStringLiteral("Boiler");
    devices[1].ProjectActive = true;
    for (int i = 0; i < 50'000; ++i)
        devices[1].RamList.append(
            QStringLiteral("VAR_%1_TEMP=0x%2").arg(i).arg(i % 0x10000, 4, 16, QLatin1Char('0')));
    TWatchFormEnvironment environment;
    environment.Context.Devices = &devices;
    environment.Context.ExistingElement = true;
    TSetData work;
    work.BusAddress = 1;
    for (auto _ : state) {
        TWatchForm form(work, environment, nullptr);
        form.show();
        QApplication::processEvents();
    }
}
BENCHMARK(BM_OpenDialog)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace orvane

int main(int argc, char** argv) {
    return orvane::bench::RunOffscreenBenchmarks(argc, argv);
}

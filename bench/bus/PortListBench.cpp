// Listing the ports (the search window refreshes them once a second while no port is
// there), against its budget of 5 % of that second: 50 ms. With a library that answers at
// once the figure is the program's own share; with the real library it includes probing
// the FTDI adapters and the COM ports of this machine.
#include "bus/PortList.h"

#include <benchmark/benchmark.h>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

namespace {

using namespace orvane;

// Four COM ports (two linked in the ports folder) and one FTDI adapter.
std::uint32_t InstantProbe(std::uint32_t index, char* text) {
    const char* description = nullptr;
    std::uint32_t result = 1;
    switch (index) {
        case 0:
            description = "A1B2C3D4: RL-Bus-to-USB device 0";
            break;
        case 33:
            description = "COM1";
            break;
        case 35:
            description = "COM3 [in use]";
            result = 2;
            break;
        case 39:
            description = "COM7";
            break;
        case 42:
            description = "COM10";
            break;
        default:
            return 0;
    }
    qstrncpy(text, description, 128);
    return result;
}

class TInstantSource : public TBusLibrarySource {
public:
    bool Open(TBusExportTable& table, QString& file, QString&) override {
        file = QStringLiteral("instant");
        table.phcPortAvailable = InstantProbe;
        return true;
    }
    void Close() override {}
};

void Refresh(benchmark::State& state, TBusLibrary& library) {
    TPortList ports;
    for (auto _ : state) benchmark::DoNotOptimize(ports.Refresh(library));
    state.counters["ports"] = ports.Count();
}

void BM_GetAvailablePortsInstantLibrary(benchmark::State& state) {
    QTemporaryDir folder;
    QFile::link(QStringLiteral("/dev/null"), folder.filePath(QStringLiteral("COM7")));
    QFile::link(QStringLiteral("/dev/null"), folder.filePath(QStringLiteral("COM3")));
    qputenv("ORVANE_PORTS_DIR", folder.path().toLocal8Bit());
    TBusLibrary library(std::make_unique<TInstantSource>());
    library.Load();
    Refresh(state, library);
    qunsetenv("ORVANE_PORTS_DIR");
}

void BM_GetAvailablePortsRealLibrary(benchmark::State& state) {
    QTemporaryDir data;
    TBusLibrary library(std::make_unique<TDynamicBusLibrarySource>(
        QFileInfo(QStringLiteral(BUSLINK_LIBRARY)).absolutePath(), data.path()));
    if (!library.Load()) {
        state.SkipWithError("libbuslink.so does not load");
        return;
    }
    Refresh(state, library);
}

BENCHMARK(BM_GetAvailablePortsInstantLibrary)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GetAvailablePortsRealLibrary)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

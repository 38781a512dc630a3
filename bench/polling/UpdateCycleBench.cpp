// One run of the update cycle (UpdateTimerTimer) with 1,000 active watches of every kind
// (formulas with units, flags, descriptions, arrays, gauges, value images), every value
// changing from run to run. The bus cache is an in-memory one, so the figure is the
// engine's own; the budget is 5 ms, 5 % of the 100 ms period.
#include "polling/MemoryPollingBus.h"
#include "polling/UpdateCycle.h"
#include "watches/WatchTypes.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace orvane {
namespace {

class TBenchHost : public TPollingHost {
public:
    int UserLevel() override { return 2; }
    bool EditorMode() override { return false; }
    TDisplayUnits Units() override { return {1, 1, 0}; }
    bool CheckAllDevices() override { return true; }
    void DevicesDiscoveredOrLost() override {}
    void StopCommunication() override {}
    void SetUpdateTimerEnabled(bool) override {}
    void ShowInformation(const QString&, int) override {}
};

void Describe(TSetData& record) {
    record.GeneralValueDescriptionList->ValueList = {QStringLiteral("0=Off"), QStringLiteral("1=On"),
                                                     QStringLiteral("2=Fault")};
    record.GeneralValueDescriptionList->ColorList = {QStringLiteral("0=clRed"),
                                                     QStringLiteral("1=clLime")};
}

// Ten kinds of watch, a hundred of each.
std::unique_ptr<TWatchModel> MakeWatch(int index) {
    auto watch = std::make_unique<TWatchModel>();
    TSetData& record = watch->DataRecord;
    record.Reference = QStringLiteral("W%1").arg(index);
    record.WatchID = index + 1;
    record.Description = QStringLiteral("Watch %1 °C").arg(index);
    record.BusAddress = 1;
    record.Found = true;
    record.Address = static_cast<std::uint32_t>(0x100 + index * 4);
    watch->AddressLoaded = true;
    const QString self = QStringLiteral("W%1   id = %2").arg(index).arg(index + 1);
    switch (index % 10) {
        case 0:  // temperature from two bytes
            record.FormulaOutput = QStringLiteral("((x*256)+y)/10 temperature");
            record.OutputXRef = record.OutputYRef = self;
            record.OutputXResult = record.OutputYResult = QStringLiteral("Buffer");
            record.OutputXByteNr = 1;
            record.OutputYByteNr = 2;
            record.ArrayLength = 2;
            record.Precision = 1;
            break;
        case 1:  // pressure
            record.FormulaOutput = QStringLiteral("x/10 pressure");
            record.OutputXRef = self;
            record.OutputXResult = QStringLiteral("Buffer");
            record.OutputXByteNr = 1;
            record.Precision = 2;
            break;
        case 2:
            record.WatchType = WatchType::Flag;
            record.Address = static_cast<std::uint32_t>(index);
            Describe(record);
            break;
        case 3:
            Describe(record);
            break;
        case 4:  // array in hex
            record.ArrayLength = 4;
            record.Format = 0;
            break;
        case 5:
            record.ArrayLength = 4;
            record.InterpretArrAsNr = true;
            break;
        case 6:
            record.WatchType = WatchType::Gauge;
            break;
        case 7:
            record.WatchType = WatchType::ValueImage;
            record.GeneralValueDescriptionList->ValueList = {QStringLiteral("1=on.bmp")};
            break;
        case 8:
            record.WatchType = WatchType::E2promValue;
            record.Log = true;
            break;
        default:
            record.Format = 1;  // binary
            break;
    }
    return watch;
}

void BM_UpdateTimerTimer(benchmark::State& state) {
    TMemoryPollingBus bus;
    TBenchHost host;
    TManualClock clock;
    TDeviceTable devices;
    devices[1].ChecksumChecked = true;
    std::vector<std::unique_ptr<TWatchModel>> owned;
    TWatchList active, passive;
    for (int i = 0; i < 1000; ++i) {
        owned.push_back(MakeWatch(i));
        active.append(owned.back().get());
    }
    TUpdateCycle cycle(bus, host, devices, active, passive, clock);
    std::uint8_t tick = 0;
    for (auto _ : state) {
        ++tick;
        for (std::size_t i = 0; i < bus.Memory.size(); ++i)
            bus.Memory[i] = static_cast<std::uint8_t>(i * 7 + tick);
        cycle.UpdateTimerTimer();
        clock.Advance(100);
    }
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_UpdateTimerTimer)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace orvane

BENCHMARK_MAIN();

// A screen of 1,000 active watches of every kind (formulas with units, flags,
// descriptions, arrays, gauges, value images) over an in-memory bus cache whose bytes
// change from run to run: what the update-cycle benchmarks run on.
#pragma once

#include "polling/MemoryPollingBus.h"
#include "polling/UpdateCycle.h"
#include "watches/WatchTypes.h"

#include <memory>
#include <vector>

namespace orvane::bench {

// A host with fixed answers: user level 2, not in editor mode, every device check passing, and
// every notification or request to stop, show or time something doing nothing.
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

// Value 2 gets a text but no colour entry.
inline void Describe(TSetData& record) {
    record.GeneralValueDescriptionList->ValueList = {QStringLiteral("0=Off"), QStringLiteral("1=On"),
                                                     QStringLiteral("2=Fault")};
    record.GeneralValueDescriptionList->ColorList = {QStringLiteral("0=clRed"),
                                                     QStringLiteral("1=clLime")};
}

// Ten kinds of watch, a hundred of each.
inline std::unique_ptr<TWatchModel> MakeWatch(int index) {
    auto watch = std::make_unique<TWatchModel>();
    TSetData& record = watch->DataRecord;
    record.Reference = QStringLiteral("W%1").arg(index);
    // IDs run from 1 to 1,000, one above the index.
    record.WatchID = index + 1;
    record.Description = QStringLiteral("Watch %1 °C").arg(index);
    record.BusAddress = 1;
    record.Found = true;
    // Four bytes per watch: watch 999 sits at 0x100 + 3,996 = 0x109C, so the last watch ends just
    // below 0x10A0.
    record.Address = static_cast<std::uint32_t>(0x100 + index * 4);
    watch->AddressLoaded = true;
    // The watch's own reference text, so formula watches take x and y from their own buffer.
    const QString self = QStringLiteral("W%1   id = %2").arg(index).arg(index + 1);
    // index % 10 picks the kind, giving a hundred watches of each among the 1,000.
    switch (index % 10) {
        case 0:  // temperature from two bytes
            // x and y are bytes 1 and 2 of the same two-byte buffer, e.g. bytes 0x01 and 0x2C give
            // (256 + 44) / 10 = 30.0.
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
            // Flag watches are addressed by their index instead, e.g. watch 12 at 12.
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

inline constexpr int kBenchWatches = 1000;

// The watches in five columns on a screen 1,280 pixels wide.
inline void PlaceWatch(TSetData& record, int index) {
    // Columns 256 pixels apart, rows 22 apart: watch 7 goes to column 2 (left 512), row 1 (top
    // 22); the last row, 199, is at top 4,378.
    record.Left = (index % 5) * 256;
    record.Top = (index / 5) * 22;
    record.Width = 250;
    record.Height = 20;
}

// The watches, their lists and the device they live on.
struct TBenchScreen {
    TBenchScreen() {
        // Device 1 is the bus address every watch uses.
        devices[1].ChecksumChecked = true;
        for (int i = 0; i < kBenchWatches; ++i) {
            // owned keeps each watch alive while active holds raw pointers to it; owned is
            // declared first, so it is destroyed after the lists.
            owned.push_back(MakeWatch(i));
            active.append(owned.back().get());
        }
    }
    // Every byte of the cache changes.
    void ChangeValues() {
        // tick wraps at 256; byte i becomes i*7 + tick, which differs by one from the previous
        // call's value, so every byte changes on each call.
        ++tick;
        for (std::size_t i = 0; i < bus.Memory.size(); ++i)
            bus.Memory[i] = static_cast<std::uint8_t>(i * 7 + tick);
    }

    TMemoryPollingBus bus;
    TBenchHost host;
    TManualClock clock;
    TDeviceTable devices;
    std::vector<std::unique_ptr<TWatchModel>> owned;
    TWatchList active, passive;
    std::uint8_t tick = 0;
};

}  // namespace orvane::bench

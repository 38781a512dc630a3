// Update runs over fuzzed watches and cache bytes: up to 16 watches of any type, format,
// length, address, flags and formulas (some referring to each other), a pending write,
// and a cache whose bytes and freshness come from the input. Nothing may crash, hang or
// read outside a buffer.
#include "polling/MemoryPollingBus.h"
#include "polling/UpdateCycle.h"
#include "watches/WatchTypes.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace {

using namespace orvane;

// Host answers fixed values except the user level, which comes from the input; the three units are
// the level's parity, so level 3 gives {1, 1, 1}.
class TFuzzHost : public TPollingHost {
public:
    int UserLevel() override { return level; }
    bool EditorMode() override { return false; }
    TDisplayUnits Units() override { return {level % 2, level % 2, level % 2}; }
    bool CheckAllDevices() override { return true; }
    void DevicesDiscoveredOrLost() override {}
    void StopCommunication() override {}
    void SetUpdateTimerEnabled(bool) override {}
    void ShowInformation(const QString&, int) override {}
    int level = 0;
};

// Reads the input front to back and yields 0 once it is used up, so every field gets a value
// however short the input is.
class TReader {
public:
    TReader(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
    std::uint8_t Byte() { return at_ < size_ ? data_[at_++] : 0; }
    // at_ never passes size_ because Byte() only advances while at_ < size_, so this subtraction
    // cannot wrap.
    std::size_t Left() const { return size_ - at_; }
    const std::uint8_t* Rest() const { return data_ + at_; }

private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t at_ = 0;
};

// Byte % 15 picks the type, so every listed type can be chosen.
const std::array<QString, 15> kTypes{
    WatchType::RamValue,    WatchType::E2promValue,  WatchType::Flag,
    WatchType::StaticText,  WatchType::TextBox,      WatchType::Shape,
    WatchType::RamButton,   WatchType::E2promButton, WatchType::FlagButton,
    WatchType::ClearHistoryButton, WatchType::Image, WatchType::Gauge,
    WatchType::ValueImage,  WatchType::RomChecksum,  WatchType::ReadErrorLogButton};

// The formulas cover division by zero, a negative square root, an overflowing product and
// references to y and z.
const std::array<QString, 8> kFormulas{
    QStringLiteral("x"),         QStringLiteral("x/10 temperature"), QStringLiteral("(x*256)+y"),
    QStringLiteral("x/0"),       QStringLiteral("x-40000"),          QStringLiteral("sqrt(x-100)"),
    QStringLiteral("x*y*z pressure"), QStringLiteral("1e300*1e300")};

// Takes ten bytes per watch in a fixed order, so a shorter tail leaves the later fields at their
// zero-byte values.
std::unique_ptr<TWatchModel> FuzzedWatch(TReader& in, int index) {
    auto watch = std::make_unique<TWatchModel>();
    TSetData& record = watch->DataRecord;
    record.WatchType = kTypes[in.Byte() % kTypes.size()];
    record.Reference = QStringLiteral("W%1").arg(index);
    record.WatchID = index + 1;
    record.Format = in.Byte() % 8;
    record.ArrayLength = in.Byte() % 10;
    record.Address = static_cast<std::uint32_t>(in.Byte() << 8 | in.Byte());
    record.BusAddress = in.Byte() % 3;
    const std::uint8_t flags = in.Byte();
    record.Locked = flags & 1;
    record.InterpretArrAsNr = flags & 2;
    record.HideWatchDeviceNotOnBus = flags & 4;
    record.OutputIsTimestamp = flags & 8;
    record.Log = flags & 16;
    // Bits 5 and 7 are inverted, so a zero flag byte gives a watch whose address is loaded and
    // which was found.
    watch->AddressLoaded = !(flags & 32);
    record.DisplayLBF = flags & 64;
    record.Found = !(flags & 128);
    const std::uint8_t formulas = in.Byte();
    record.FormulaOutput = kFormulas[formulas % kFormulas.size()];
    // The low three bits pick the output formula and the next bits the offset formula: 19 gives
    // "x/0" and "(x*256)+y".
    record.FormulaOffset = kFormulas[(formulas >> 3) % kFormulas.size()];
    // The reference names watch formulas % 16 with the id that watch gets as WatchID; it may be
    // this watch or one never created, e.g. 19 gives "W3   id = 4".
    const QString other = QStringLiteral("W%1   id = %2").arg(formulas % 16).arg(formulas % 16 + 1);
    record.OutputXRef = record.OutputYRef = record.OffsetXRef = other;
    record.OutputXResult = QStringLiteral("Buffer");
    // The byte is promoted to int, so the result ranges from -1 to 4; the same holds for the -1 to
    // 3 below.
    record.OutputXByteNr = in.Byte() % 6 - 1;
    record.OffsetXResult = QStringLiteral("Output");
    record.ArrayPointer = flags & 1 ? other : QStringLiteral("-");
    record.limitEditingEnabled = flags & 2;
    record.limitEditingWatch = other;
    record.limitEditingFirstCondition = in.Byte() % 5 - 1;
    record.GeneralValueDescriptionList->ValueList = {QStringLiteral("1=On"), QStringLiteral("<5=Low")};
    record.GeneralValueDescriptionList->ColorList = {QStringLiteral("0=clRed")};
    return watch;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    TReader in(data, size);
    TMemoryPollingBus bus;
    TFuzzHost host;
    host.level = in.Byte() % 5;
    TManualClock clock;
    TDeviceTable devices;
    devices[0].ChecksumChecked = true;
    devices[1].ChecksumChecked = in.Byte() % 2;
    std::vector<std::unique_ptr<TWatchModel>> owned;
    TWatchList active, passive;
    // Between 0 and 16 watches; with 0, only the cache and the cycle run.
    const int count = in.Byte() % 17;
    for (int i = 0; i < count; ++i) {
        owned.push_back(FuzzedWatch(in, i));
        (IsActiveWatchType(owned.back()->DataRecord.WatchType) ? active : passive)
            .append(owned.back().get());
    }
    TUpdateCycle cycle(bus, host, devices, active, passive, clock);
    // All bytes left after the watches feed the cache.
    const std::size_t cacheBytes = in.Left();
    for (int run = 0; run < 3; ++run) {
        // The cacheBytes > 0 test avoids a modulo by zero; each run shifts the source by run, so
        // with 3 bytes, run 1 starts memory at the second byte.
        for (std::size_t i = 0; i < bus.Memory.size() && cacheBytes > 0; ++i) {
            const std::uint8_t byte = in.Rest()[(i + static_cast<std::size_t>(run)) % cacheBytes];
            bus.Memory[i] = byte;
            // A byte is stale when byte + run is a multiple of 5, e.g. byte 4 in run 1.
            bus.Fresh[i] = (byte + run) % 5 != 0;
        }
        if (run == 1 && !owned.empty())
            cycle.SetNewValue(*owned.front(), QString::number(static_cast<int>(bus.Memory[0]) - 100));
        cycle.UpdateTimerTimer();
        // Time moves 100 between runs, so each update sees a later clock.
        clock.Advance(100);
    }
    return 0;
}

/*
 * Three helpers shared by the request planner and the watch reader: the memory range a watch
 * covers with its current offset, whether a device counts as confirmed, and the offset formula's
 * rounded value.
 */
#include "polling/PollingContext.h"

#include "platform/NumberFormat.h"
#include "watches/Formula.h"
#include "watches/ValueDecoder.h"

namespace orvane {

std::optional<TMemoryRange> WatchRange(const TWatchModel& element,
                                       const TSessionAddressing& addressing) {
    const TWatchLocation location = GetWatchLocation(element.DataRecord, addressing);
    const int length = UsableArrayLength(element, kRawBufferSize);
    if (location.MemoryType == kMemoryNone || length == 0)
        return std::nullopt;
    // Summed in 64 bits so the offset cannot wrap; address 0xFFF0 with offset 0x10 and length 2
    // ends at 0x10001, past 0xFFFF, so the range is empty.
    const std::uint64_t address = std::uint64_t{location.Address} + element.ResultOffset;
    if (address + static_cast<std::uint64_t>(length) - 1 > 0xFFFF)
        return std::nullopt;
    return TMemoryRange{location.MemoryType, location.DeviceAddress,
                        static_cast<std::uint32_t>(address), length};
}

bool DeviceConfirmed(const TDeviceTable& devices, std::uint32_t device) {
    if (device == ksBusAddrInternal)
        return true;
    // Only addresses below the internal one index the device table; any address above it is never
    // confirmed.
    return device < ksBusAddrInternal && devices[static_cast<int>(device)].ChecksumChecked;
}

std::optional<double> EvaluateOffsetFormula(const TWatchModel& element,
                                            TFormulaVariableSource& variables) {
    const QString kind = QStringLiteral("Offset");
    const auto x = variables.GetValueFormula(element, kind, QStringLiteral("X"));
    const auto y = variables.GetValueFormula(element, kind, QStringLiteral("Y"));
    const auto z = variables.GetValueFormula(element, kind, QStringLiteral("Z"));
    // One unbound variable is enough to make the whole result empty.
    if (!x || !y || !z)
        return std::nullopt;
    const TFormulaResult result =
        EvaluateFormulaText(element.DataRecord.FormulaOffset.toLower(), *x, *y, *z);
    if (!result.value)
        return std::nullopt;
    // Halves go to the even neighbour: 2.5 gives 2 and 3.5 gives 4.
    return RoundHalfEven(*result.value);
}

}  // namespace orvane

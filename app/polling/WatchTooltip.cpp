/*
 * Builds the multi-line tooltip text of a watch element from its data record, the session's
 * addressing and the time its value last arrived; nowMs is on the same millisecond scale as
 * ValueTimeMs.
 */
#include "polling/WatchTooltip.h"

#include "platform/NumberFormat.h"

namespace orvane {

namespace {

QString MemoryName(int memoryType) {
    switch (memoryType) {
        case kMemoryRam:
            return QStringLiteral("RAM");
        case kMemoryEeprom:
            return QStringLiteral("EEPROM");
        case kMemoryXRam:
            return QStringLiteral("XRAM");
        case kMemoryXEeprom:
            return QStringLiteral("XEEPROM");
        default:
            return QStringLiteral("-");
    }
}

}  // namespace

QString WatchTooltip(const TWatchModel& element, const TSessionAddressing& addressing,
                     std::int64_t nowMs) {
    const TWatchLocation location = GetWatchLocation(element.DataRecord, addressing);
    QString address = QStringLiteral("-");
    // The address line needs both a loaded address and a memory type. The shown address adds
    // ResultOffset: RAM at 0x1A with offset 2 gives "RAM 0x001C", after toUpper and the "0x"
    // prefix is restored.
    if (element.AddressLoaded && location.MemoryType != kMemoryNone) {
        address = QStringLiteral("%1 0x%2")
                      .arg(MemoryName(location.MemoryType))
                      .arg(location.Address + element.ResultOffset, 4, 16, QLatin1Char('0'))
                      .toUpper()
                      .replace(QLatin1String("0X"), QLatin1String("0x"));
    }
    // Age counts from the last fresh value and is shown with one decimal, so a value received 1500
    // ms ago gives "1.5 s".
    const QString age = element.ValueReceived
                            ? FloatToFixedText((nowMs - element.ValueTimeMs) / 1000.0, 1) +
                                  QStringLiteral(" s")
                            : QStringLiteral("-");
    return QStringLiteral("Reference: %1\nDevice: %2\nAddress: %3\nStatus: %4\nAge: %5")
        .arg(element.DataRecord.Reference)
        .arg(location.DeviceAddress)
        .arg(address, element.Status.isEmpty() ? QStringLiteral("none") : element.Status, age);
}

}  // namespace orvane

/*
 * Maps a watch record to the memory type, device address, address and length used by cache calls.
 * RAM-area and EEPROM-area types choose their extended memory when AddressType is 1. Flag types
 * read RAM at a byte derived from the bit address. Any other type keeps kMemoryNone.
 */
#include "watches/WatchLocation.h"

#include "watches/WatchTypes.h"

namespace orvane {

namespace {

bool ReadsRamArea(const QString& type) {
    return type == WatchType::RamValue || type == WatchType::RamButton ||
           type == WatchType::ClearHistoryButton || type == WatchType::Gauge ||
           type == WatchType::ValueImage || type == WatchType::ReadErrorLogButton;
}

bool ReadsEepromArea(const QString& type) {
    return type == WatchType::E2promValue || type == WatchType::E2promButton;
}

}  // namespace

TWatchLocation GetWatchLocation(const TSetData& record, const TSessionAddressing& session) {
    TWatchLocation location;
    const bool extended = record.AddressType == 1;
    std::uint64_t address = record.Address;
    if (ReadsRamArea(record.WatchType)) {
        location.MemoryType = extended ? kMemoryXRam : kMemoryRam;
    } else if (IsFlagType(record.WatchType)) {
        location.MemoryType = kMemoryRam;
        // The bit address is divided by 8 to get a byte; for example, bit 17 gives 0x20 + 2 =
        // 0x22.
        address = 0x20 + record.Address / 8;
    } else if (ReadsEepromArea(record.WatchType)) {
        location.MemoryType = extended ? kMemoryXEeprom : kMemoryEeprom;
    }
    // This check comes after the type choice, so it also clears flag and extended addresses beyond
    // 16 bits.
    if (address > 0xFFFF)
        location.MemoryType = kMemoryNone;
    location.Address = location.MemoryType == kMemoryNone ? 0 : static_cast<std::uint32_t>(address);
    // Protocol 0 always uses device 0. Otherwise a nonzero SettableDeviceAddr takes the session's
    // address in place of the record's BusAddress.
    if (session.Protocol == 0) {
        location.DeviceAddress = 0;
    } else {
        location.DeviceAddress =
            record.SettableDeviceAddr != 0 ? session.SettableDeviceAddress : record.BusAddress;
    }
    location.Length = record.ArrayLength;
    return location;
}

}  // namespace orvane

/*
 * Turns a variable name into an address: it picks the device's symbol tables for the memory type,
 * finds the entry ignoring letter case and parses the value after its '='.
 */
#include "devices/SymbolLookup.h"

#include "devices/SymbolIndex.h"
#include "platform/NumberFormat.h"

namespace orvane {

const QString* FindSymbol(const QStringList& table, QStringView name) {
    return FindSymbolIndexed(table, name);
}

TSymbolLookup GetAddressFromListFile(const TDeviceTable& devices, QString reference, int busAddress,
                                     int memoryType, std::uint32_t& address) {
    if (busAddress < 0 || busAddress > ksBusAddrInternal)
        return TSymbolLookup::NotFound;
    // Removes the '=' and up to nine characters after it; for example "Speed=12" is looked up as
    // "Speed".
    const qsizetype equals = reference.indexOf(QLatin1Char('='));
    if (equals >= 0)
        reference.remove(equals, 10);
    const TDeviceRecord& device = devices[busAddress];
    const QString* entry = nullptr;
    if (memoryType == 0 || memoryType == 2) {
        entry = FindSymbol(device.RamList, reference);
        if (!entry)
            entry = FindSymbol(device.BitList, reference);
    } else if (memoryType == 1) {
        entry = FindSymbol(device.E2PromList, reference);
    }
    if (!entry)
        return TSymbolLookup::NotFound;
    const auto value = TextToInt(QStringView(*entry).mid(entry->indexOf(QLatin1Char('=')) + 1));
    // A value that does not parse or does not fit in 32 bits gives NotANumber; a negative value
    // counts as not found and leaves `address` untouched.
    if (!value || *value > 0xFFFFFFFFLL)
        return TSymbolLookup::NotANumber;
    if (*value < 0)
        return TSymbolLookup::NotFound;
    address = static_cast<std::uint32_t>(*value);
    return TSymbolLookup::Found;
}

}  // namespace orvane

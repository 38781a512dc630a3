// The one lookup that turns a variable name into an address.
#pragma once

#include "devices/DeviceTable.h"

#include <QString>
#include <cstdint>

namespace orvane {

enum class TSymbolLookup { Found, NotFound, NotANumber };

// Looks the reference up in the tables of the device at `busAddress` for a memory type
// (0 RAM and 2 XRAM: RAM symbols, then bit symbols; 1 EEPROM: the constants; others find
// nothing). `address` is set only when the symbol is found with a value of 0 or more.
TSymbolLookup GetAddressFromListFile(const TDeviceTable& devices, QString reference, int busAddress,
                                     int memoryType, std::uint32_t& address);

// The first NAME=VALUE entry whose name equals `name` ignoring letter case.
const QString* FindSymbol(const QStringList& table, QStringView name);

}  // namespace orvane

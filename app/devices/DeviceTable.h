// The device table: one entry per bus address 0-255 and the program's own pseudo device.
#pragma once

#include "devices/DeviceRecord.h"

#include <array>
#include <cstdint>

namespace orvane {

inline constexpr int ksBusAddrInternal = 256;
inline constexpr int kDeviceCount = 257;

class TDeviceTable {
public:
    // Every entry back to its defaults with empty symbol tables.
    void Reset() { entries_.fill(TDeviceRecord{}); }

    TDeviceRecord& operator[](int busAddress) {
        return entries_.at(static_cast<std::size_t>(busAddress));
    }
    const TDeviceRecord& operator[](int busAddress) const {
        return entries_.at(static_cast<std::size_t>(busAddress));
    }

private:
    std::array<TDeviceRecord, kDeviceCount> entries_{};
};

}  // namespace orvane

// Where a watch's bytes live: the four arguments of a cache call.
#pragma once

#include "watches/SetData.h"

#include <cstdint>

namespace orvane {

inline constexpr int kMemoryRam = 0;
inline constexpr int kMemoryEeprom = 1;
inline constexpr int kMemoryXRam = 2;
inline constexpr int kMemoryXEeprom = 3;
inline constexpr int kMemoryNone = 255;

// What the bus session contributes to a location.
struct TSessionAddressing {
    int Protocol = 1;  // 0: echo (point-to-point) protocol
    std::uint32_t SettableDeviceAddress = 0;
};

struct TWatchLocation {
    int MemoryType = kMemoryNone;
    std::uint32_t DeviceAddress = 0;
    std::uint32_t Address = 0;
    int Length = 0;
};

// Memory type, device address, address and length of a watch. An address outside the
// 16-bit address space means the watch has no memory (type 255): nothing is ever read
// from or written to address 0 in its place. Callers add the current address offset.
TWatchLocation GetWatchLocation(const TSetData& record, const TSessionAddressing& session);

}  // namespace orvane

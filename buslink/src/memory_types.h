// The four 16-bit memory types of a station and their read and write object codes.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "object_codes.h"

namespace buslink {

constexpr uint8_t kMemoryTypes = 4;      // 0 RAM, 1 EEPROM, 2 XRAM, 3 XEEPROM
constexpr uint32_t kMemoryEnd = 0xFFFF;  // address + length may reach this, not beyond

constexpr std::array<uint8_t, kMemoryTypes> kReadCodes{obj::kReadRam, obj::kReadEeprom,
                                                       obj::kReadXram, obj::kReadXeeprom};

constexpr uint8_t readCode(uint8_t type) {
    return kReadCodes[type];
}
constexpr uint8_t writeCode(uint8_t type) {
    return static_cast<uint8_t>(kReadCodes[type] + 2);
}

// The memory type a read code reads, if it is one of the four.
constexpr std::optional<uint8_t> typeOfReadCode(uint8_t code) {
    for (uint8_t type = 0; type < kMemoryTypes; ++type) {
        if (kReadCodes[type] == code) {
            return type;
        }
    }
    return std::nullopt;
}

// A range the cache accepts: a known type and address + length within 65535.
constexpr bool validRange(uint32_t type, uint32_t address, uint32_t length) {
    return type < kMemoryTypes && uint64_t{address} + length <= kMemoryEnd;
}

}  // namespace buslink

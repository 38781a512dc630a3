// CRC-16 that protects every flash-store record: polynomial 0x1021, initial value 0xFFFF,
// no reflection, no final XOR (CRC-16/CCITT-FALSE).
#pragma once

#include <cstddef>
#include <cstdint>

namespace nvscan {

std::uint16_t crc16(const std::uint8_t* data, std::size_t size) noexcept;

}  // namespace nvscan

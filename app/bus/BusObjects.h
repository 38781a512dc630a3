// The frame object codes the program itself sends or looks at.
#pragma once

#include <cstdint>

namespace orvane::obj {

inline constexpr std::uint8_t kWriteRam = 0x03;
inline constexpr std::uint8_t kReadRomChecksum = 0x09;
inline constexpr std::uint8_t kReadRomChecksumAck = 0x0A;
inline constexpr std::uint8_t kReadGroup = 0x0B;
inline constexpr std::uint8_t kReadGroupAck = 0x0C;
inline constexpr std::uint8_t kCommand = 0x27;  // _COMMAND
inline constexpr std::uint8_t kToken = 0xA9;
inline constexpr std::uint8_t kTokenAck = 0xAA;
inline constexpr std::uint8_t kNack = 0xF0;

// The memory writes: WRITE_RAM, WRITE_EEPROM, WRITE_XRAM, WRITE_XEEPROM.
inline constexpr bool IsMemoryWrite(std::uint8_t code) {
    return code == 0x03 || code == 0x07 || code == 0x13 || code == 0x17;
}

// Device commands carried by _COMMAND.
inline constexpr std::uint8_t kCommandUnlockMemory = 0x5A;

}  // namespace orvane::obj

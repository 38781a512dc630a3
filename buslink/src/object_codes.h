// Object codes of the bus frames and their names.
#pragma once

#include <cstdint>

namespace buslink {

namespace obj {
constexpr uint8_t kReadRam = 0x01;
constexpr uint8_t kWriteRam = 0x03;
constexpr uint8_t kReadEeprom = 0x05;
constexpr uint8_t kWriteEeprom = 0x07;
constexpr uint8_t kReadRomChecksum = 0x09;
constexpr uint8_t kReadRomChecksumAck = 0x0A;
constexpr uint8_t kReadGroup = 0x0B;
constexpr uint8_t kReadGroupAck = 0x0C;
constexpr uint8_t kReadXram = 0x11;
constexpr uint8_t kWriteXram = 0x13;
constexpr uint8_t kReadXeeprom = 0x15;
constexpr uint8_t kReadNvmem32 = 0x19;
constexpr uint8_t kReadNvmem32Ack = 0x1A;
constexpr uint8_t kLoaderEnable = 0x21;
constexpr uint8_t kLoaderReset = 0x23;
constexpr uint8_t kToken = 0xA9;
constexpr uint8_t kTokenAck = 0xAA;
constexpr uint8_t kNack = 0xF0;
}  // namespace obj

// An odd code asks for an answer, which carries the code plus one.
constexpr bool isRequest(uint8_t code) {
    return (code & 1) != 0;
}

// A request that changes a station's memory.
constexpr bool isMemoryWrite(uint8_t code) {
    return code == obj::kWriteRam || code == obj::kWriteEeprom || code == obj::kWriteXram;
}

// The name of a code, or "UNKNOWN".
const char* objectName(uint8_t code);

}  // namespace buslink

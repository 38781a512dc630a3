/*
 * Encodes frames for the line, computes the check byte, names object codes for traces and predicts
 * answer sizes. encodeFrame writes destination, source, object code and a two-byte big-endian data
 * length, then the data. It appends the check byte over all of these, which is the check
 * FrameCutter repeats on the receiving side.
 */
#include "frame.h"

#include <array>
#include <utility>

namespace orvane::sim {

namespace {

// Depends on its argument alone, and F(0) = 0, so a one-byte input's check byte is that byte
// itself.
std::uint8_t shiftEightTimes(std::uint8_t value) {
    for (int bit = 0; bit < 8; ++bit) {
        const bool carry = (value & 0x80) != 0;
        value = static_cast<std::uint8_t>(value << 1);
        if (carry) {
            value ^= 0x9B;
        }
    }
    return value;
}

// Each request code here is odd and its answer is the next even code; NACK stands alone. The
// closing nullptr entry is skipped by objectName.
constexpr std::array<std::pair<std::uint8_t, const char*>, 44> kNames{{
    {0x01, "READ_RAM"},
    {0x02, "READ_RAM_ACK"},
    {0x03, "WRITE_RAM"},
    {0x04, "WRITE_RAM_ACK"},
    {0x05, "READ_EEPROM"},
    {0x06, "READ_EEPROM_ACK"},
    {0x07, "WRITE_EEPROM"},
    {0x08, "WRITE_EEPROM_ACK"},
    {0x09, "READ_ROM_CHECKSUM"},
    {0x0A, "READ_ROM_CHECKSUM_ACK"},
    {0x0B, "READ_GROUP"},
    {0x0C, "READ_GROUP_ACK"},
    {0x0D, "READ_EEPROM_CHECKSUM"},
    {0x0E, "READ_EEPROM_CHECKSUM_ACK"},
    {0x11, "READ_XRAM"},
    {0x12, "READ_XRAM_ACK"},
    {0x13, "WRITE_XRAM"},
    {0x14, "WRITE_XRAM_ACK"},
    {0x15, "READ_XEEPROM"},
    {0x16, "READ_XEEPROM_ACK"},
    {0x17, "WRITE_XEEPROM"},
    {0x18, "WRITE_XEEPROM_ACK"},
    {0x19, "READ_NVMEM32"},
    {0x1A, "READ_NVMEM32_ACK"},
    {0x21, "LOADER_ENABLE"},
    {0x22, "LOADER_ENABLE_ACK"},
    {0x23, "LOADER_RESET"},
    {0x24, "LOADER_RESET_ACK"},
    {0x25, "WRITE_ROM"},
    {0x26, "WRITE_ROM_ACK"},
    {0x27, "_COMMAND"},
    {0x28, "_COMMAND_ACK"},
    {0x29, "GET_UPDATE_STATUS"},
    {0x2A, "GET_UPDATE_STATUS_ACK"},
    {0x2B, "WRITE_FIRMWAREBLOCK"},
    {0x2C, "WRITE_FIRMWAREBLOCK_ACK"},
    {0x61, "READ_ERROR"},
    {0x62, "READ_ERROR_ACK"},
    {0xA1, "READ_CONFIGURATION"},
    {0xA2, "READ_CONFIGURATION_ACK"},
    {0xA9, "TOKEN"},
    {0xAA, "TOKEN_ACK"},
    {0xF0, "NACK"},
    {0x00, nullptr},
}};

}  // namespace

std::uint8_t checkByte(std::span<const std::uint8_t> bytes) {
    std::uint8_t value = 0;
    for (const std::uint8_t byte : bytes) {
        value = shiftEightTimes(value) ^ byte;
    }
    return value;
}

Bytes encodeFrame(const Frame& frame) {
    Bytes out{frame.da, frame.sa, frame.obj};
    // The length counts data bytes only, not the header or the check byte.
    appendBigEndian(out, static_cast<std::uint32_t>(frame.data.size()), 2);
    out.insert(out.end(), frame.data.begin(), frame.data.end());
    // Computed over header and data, before the check byte itself is appended.
    out.push_back(checkByte(out));
    return out;
}

const char* objectName(std::uint8_t obj) {
    for (const auto& [value, name] : kNames) {
        if (name != nullptr && value == obj) {
            return name;
        }
    }
    return "UNKNOWN";
}

// Example: a READ_EEPROM request whose data bytes 2-3 are 00 06 waits for 5 + 6 = 11 bytes. A
// request too short to carry the length counts as asking for 0.
std::size_t expectedAnswerSize(const Frame& request) {
    const auto data = std::span(request.data);
    switch (request.obj) {
        case code::ReadRam:
        case code::ReadEeprom:
        case code::ReadXram:
        case code::ReadXeeprom:
            return 5 + (data.size() >= 4 ? readBigEndian(data.subspan(2, 2)) : 0);
        case code::ReadNvmem32:
            return 5 + (data.size() >= 6 ? readBigEndian(data.subspan(4, 2)) : 0);
        default:
            return 5;
    }
}

// Most significant byte first; an empty span gives 0.
std::uint32_t readBigEndian(std::span<const std::uint8_t> bytes) {
    std::uint32_t value = 0;
    for (const std::uint8_t byte : bytes) {
        value = (value << 8) | byte;
    }
    return value;
}

// Keeps only the low `width` bytes, most significant first. Example: 0x12345 at width 2 gives 23
// 45.
void appendBigEndian(Bytes& out, std::uint32_t value, std::size_t width) {
    for (std::size_t i = width; i-- > 0;) {
        out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
    }
}

}  // namespace orvane::sim

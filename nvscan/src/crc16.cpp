#include "crc16.h"

#include <array>

namespace nvscan {
namespace {

// One step of the shift register for a whole byte, written without a table; the table
// below is built from it so both always agree.
constexpr std::uint16_t crcStep(std::uint16_t crc, std::uint8_t byte) {
    std::uint16_t x = static_cast<std::uint16_t>((crc >> 8) ^ byte);
    x = static_cast<std::uint16_t>(x ^ (x >> 4));
    return static_cast<std::uint16_t>((crc << 8) ^ (x << 12) ^ (x << 5) ^ x);
}

constexpr std::array<std::uint16_t, 256> makeTable() {
    std::array<std::uint16_t, 256> table{};
    for (unsigned high = 0; high < 256; ++high) {
        // The step for register value (high << 8) and byte 0 isolates the part that
        // depends on the register's high byte XOR the input byte.
        table[high] = crcStep(static_cast<std::uint16_t>(high << 8), 0);
    }
    return table;
}

constexpr auto kTable = makeTable();

}  // namespace

std::uint16_t crc16(const std::uint8_t* data, std::size_t size) noexcept {
    std::uint16_t crc = 0xFFFF;
    for (std::size_t i = 0; i < size; ++i) {
        crc = static_cast<std::uint16_t>((crc << 8) ^ kTable[((crc >> 8) ^ data[i]) & 0xFF]);
    }
    return crc;
}

}  // namespace nvscan

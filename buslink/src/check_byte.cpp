/*
 * Computes the bus check byte with a 256-entry table built at compile time, so each data byte
 * costs one lookup and one XOR instead of eight shifts.
 */
#include "check_byte.h"

#include <array>

namespace buslink {
namespace {

constexpr uint8_t kPolynomial = 0x9B;

constexpr uint8_t shiftEightTimes(uint8_t x) {
    for (int bit = 0; bit < 8; ++bit) {
        const bool carry = (x & 0x80) != 0;
        x = static_cast<uint8_t>(x << 1);
        if (carry) {
            x ^= kPolynomial;
        }
    }
    return x;
}

constexpr std::array<uint8_t, 256> makeShiftTable() {
    std::array<uint8_t, 256> table{};
    for (unsigned x = 0; x < 256; ++x) {
        // Entry x is x shifted through the polynomial eight times, which is the shift step of
        // foldCheckByte done ahead.
        table[x] = shiftEightTimes(static_cast<uint8_t>(x));
    }
    return table;
}

constexpr auto kShiftTable = makeShiftTable();

}  // namespace

uint8_t foldCheckByte(uint8_t v, uint8_t byte) {
    return static_cast<uint8_t>(kShiftTable[v] ^ byte);
}

uint8_t checkByte(const uint8_t* bytes, size_t count) {
    // An empty range gives 0, and since 0 maps to 0, a single byte b gives b.
    uint8_t v = 0;
    for (size_t i = 0; i < count; ++i) {
        v = foldCheckByte(v, bytes[i]);
    }
    return v;
}

}  // namespace buslink

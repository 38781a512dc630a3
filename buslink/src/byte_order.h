// Multi-byte numbers on the bus and in the echo protocol travel high byte first.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace buslink {

inline uint32_t readBigEndian(const uint8_t* bytes, size_t count) {
    uint32_t value = 0;
    for (size_t i = 0; i < count; ++i) {
        value = (value << 8) | bytes[i];
    }
    return value;
}

inline void appendBigEndian(std::vector<uint8_t>& bytes, uint32_t value, size_t count) {
    for (size_t i = count; i > 0; --i) {
        bytes.push_back(static_cast<uint8_t>(value >> (8 * (i - 1))));
    }
}

}  // namespace buslink

// Simulated time: microseconds of one monotonic clock that the whole line shares.
#pragma once

#include <cstdint>
#include <limits>

namespace orvane::sim {

using Micros = std::int64_t;

constexpr Micros kNever = std::numeric_limits<Micros>::max();

constexpr Micros millis(std::int64_t ms) {
    return ms * 1000;
}

// One character of 11 bit times at the given baud rate.
constexpr Micros byteTime(int baud) {
    return baud > 0 ? (11'000'000 + baud - 1) / baud : millis(10);
}

}  // namespace orvane::sim

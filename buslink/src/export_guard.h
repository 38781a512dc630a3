// Helpers of the exported C interface: every export runs its body through guarded, so
// that no exception ever crosses the interface.
#pragma once

#include <cstdint>

namespace buslink {

template <class Result, class F>
Result guarded(Result fallback, F&& f) noexcept {
    try {
        return f();
    } catch (...) {
        return fallback;
    }
}

template <class F>
void guarded(F&& f) noexcept {
    try {
        f();
    } catch (...) {
    }
}

inline uint8_t lowByte(uint32_t value) {
    return static_cast<uint8_t>(value & 0xFF);
}

}  // namespace buslink

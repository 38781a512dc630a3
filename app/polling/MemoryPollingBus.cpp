/*
 * Implements the memory bus's cache calls over two 64 KiB arrays, one of bytes and one of
 * freshness flags, both indexed by address alone, so a range's memory type and device address play
 * no part. Reads report freshness, writes leave it untouched, MarkStale clears it and RequestOnce
 * sets it. A stale range therefore reads fresh again as soon as it is requested.
 */
#include "polling/MemoryPollingBus.h"

#include <algorithm>

namespace orvane {

namespace {

bool Inside(const TMemoryRange& range) {
    // The range needs a positive length and an end at or below 0x10000, summed in unsigned 32
    // bits: 0xFFF0 with length 16 fits, with length 17 it does not.
    return range.Length > 0 && range.Address + static_cast<std::uint32_t>(range.Length) <= 0x10000;
}

}  // namespace

bool TMemoryPollingBus::CacheRead(const TMemoryRange& range, std::uint8_t* bytes) {
    if (!Inside(range))
        return false;
    const auto begin = range.Address;
    const auto end = begin + static_cast<std::uint32_t>(range.Length);
    // The bytes are copied even when some are stale; only the return value tells the caller.
    std::copy(Memory.begin() + begin, Memory.begin() + end, bytes);
    return std::all_of(Fresh.begin() + begin, Fresh.begin() + end,
                       [](std::uint8_t fresh) { return fresh != 0; });
}

bool TMemoryPollingBus::CacheWrite(const TMemoryRange& range, const std::uint8_t* bytes) {
    if (!Inside(range))
        return false;
    // Writing does not mark the bytes fresh.
    std::copy(bytes, bytes + range.Length, Memory.begin() + range.Address);
    return true;
}

void TMemoryPollingBus::MarkStale(const TMemoryRange& range) {
    if (Inside(range))
        std::fill_n(Fresh.begin() + range.Address, range.Length, std::uint8_t{0});
}

bool TMemoryPollingBus::RequestOnce(const TMemoryRange& range) {
    if (!Inside(range))
        return false;
    std::fill_n(Fresh.begin() + range.Address, range.Length, std::uint8_t{1});
    return true;
}

}  // namespace orvane

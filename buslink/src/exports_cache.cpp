// The exported C interface of the memory cache, the flash area and the old loader.
#include <algorithm>
#include <cstdio>

#include "buslink.h"
#include "export_guard.h"
#include "library.h"
#include "trace.h"

namespace {

using buslink::guarded;
using buslink::Library;
using buslink::lowByte;

// Gives the library instance's cache member to every export below.
buslink::MemoryCache& cache() {
    return Library::instance().cache;
}

// The loader functions are gone; a call only leaves a trace.
uint32_t deprecated(const char* name) {
    // The 64-byte line holds the longest name used here with room to spare; snprintf would cut a
    // longer one short rather than overrun.
    char line[64];
    std::snprintf(line, sizeof line, "Deprecated function %s\r\n", name);
    buslink::trace(line);
    return 1;  // the OK of the message it once showed
}

}  // namespace

extern "C" {

BUSLINK_API uint32_t BUSLINK_CALL ksSetProtocol(uint32_t protocol) noexcept {
    return guarded(0u, [&]() -> uint32_t {
        // Only protocols 0 and 1 are accepted; any other value leaves the setting unchanged and
        // returns 0.
        if (protocol > 1) {
            return 0;
        }
        Library::instance().settings.protocol = static_cast<buslink::Protocol>(protocol);
        return 1;
    });
}

BUSLINK_API uint32_t BUSLINK_CALL ksCacheMaxFrameLength(uint32_t length) noexcept {
    return guarded(0u, [&] {
        using buslink::Settings;
        // The low byte is taken before clamping, so 300 (0x12C) first becomes 44 and is then
        // clamped between kShortestFrame and kLongestFrame. The value actually stored is what the
        // caller gets back.
        const uint8_t clamped =
            std::clamp(lowByte(length), Settings::kShortestFrame, Settings::kLongestFrame);
        Library::instance().settings.maxFrameLength = clamped;
        return uint32_t{clamped};
    });
}

BUSLINK_API uint32_t BUSLINK_CALL ksCacheOnline(void) noexcept {
    return guarded(0u, [] { return cache().online() ? 1u : 0u; });
}

BUSLINK_API void BUSLINK_CALL ksCacheOffline(void) noexcept {
    guarded([] { cache().offline(); });
}

BUSLINK_API uint32_t BUSLINK_CALL ksCacheRequest(uint32_t type, uint32_t device, uint32_t address,
                                                 uint32_t length) noexcept {
    // Only the device number is cut to its low byte; type, address and length reach the cache
    // whole.
    return guarded(
        0u, [&] { return cache().request(type, lowByte(device), address, length) ? 1u : 0u; });
}

BUSLINK_API uint32_t BUSLINK_CALL ksCacheRequestClear(void) noexcept {
    return guarded(0u, [] {
        // Reports 1 unless requestClear throws.
        cache().requestClear();
        return 1u;
    });
}

BUSLINK_API uint32_t BUSLINK_CALL ksRequest(uint32_t type, uint32_t device, uint32_t address,
                                            uint32_t length) noexcept {
    return guarded(
        0u, [&] { return cache().requestOnce(type, lowByte(device), address, length) ? 1u : 0u; });
}

BUSLINK_API uint32_t BUSLINK_CALL ksCacheRead(uint32_t type, uint32_t device, uint32_t address,
                                              uint32_t length, uint8_t* buffer) noexcept {
    // The caller's buffer goes to the cache unchecked, so any null handling is left to read.
    return guarded(
        0u, [&] { return cache().read(type, lowByte(device), address, length, buffer) ? 1u : 0u; });
}

BUSLINK_API uint8_t* BUSLINK_CALL ksCacheMask(uint32_t type, uint32_t device, uint32_t address,
                                              uint32_t length) noexcept {
    // A null pointer comes back when mask throws; otherwise the caller gets whatever pointer mask
    // returns.
    return guarded(static_cast<uint8_t*>(nullptr),
                   [&] { return cache().mask(type, lowByte(device), address, length); });
}

BUSLINK_API uint32_t BUSLINK_CALL ksCacheMaskClear(void) noexcept {
    return guarded(0u, [] { return cache().maskClear() ? 1u : 0u; });
}

BUSLINK_API uint32_t BUSLINK_CALL ksCacheWrite(uint32_t type, uint32_t device, uint32_t address,
                                               uint32_t length, const uint8_t* data) noexcept {
    return guarded(
        0u, [&] { return cache().write(type, lowByte(device), address, length, data) ? 1u : 0u; });
}

BUSLINK_API void BUSLINK_CALL ksWriteSize(uint32_t type, uint32_t device, uint32_t size) noexcept {
    guarded([&] {
        // Types at or above kMemoryTypes are ignored without any result. A size above 255 is
        // capped to fit the byte field, so 1000 stores 255.
        if (type < buslink::kMemoryTypes) {
            Library::instance().devices.setWriteSize(lowByte(device), static_cast<uint8_t>(type),
                                                     static_cast<uint8_t>(std::min(size, 255u)));
        }
    });
}

BUSLINK_API uint32_t BUSLINK_CALL ksWriteAndVerify(uint32_t type, uint32_t device, uint32_t address,
                                                   uint32_t length, const uint8_t* data,
                                                   uint32_t invalidate, uint8_t* status) noexcept {
    // When an exception is thrown, the fallback is the requested length rather than 0. Only the
    // low byte of invalidate counts, so 0x100 means no invalidation.
    return guarded(length, [&] {
        return cache().writeAndVerify(type, lowByte(device), address, length, data,
                                      lowByte(invalidate) != 0, status);
    });
}

BUSLINK_API void BUSLINK_CALL ksCacheAdd(uint32_t type, uint32_t device, uint32_t address,
                                         uint32_t length, const uint8_t* data) noexcept {
    guarded([&] { cache().add(type, lowByte(device), address, length, data); });
}

BUSLINK_API void BUSLINK_CALL ksCacheSnoop(uint32_t da, uint32_t sa, uint32_t obj,
                                           uint32_t length, const uint8_t* data) noexcept {
    guarded([&] {
        // These are the same checks as phcTxFrame, but a frame that fails them is skipped silently
        // because this export returns nothing.
        if (length <= 0xFFFF && (length == 0 || data != nullptr)) {
            cache().snoop(lowByte(da), lowByte(sa), lowByte(obj), data,
                          static_cast<uint16_t>(length));
        }
    });
}

BUSLINK_API uint32_t BUSLINK_CALL ksFlashRequest(uint32_t device, uint32_t address, uint32_t length,
                                                 uint32_t chunk) noexcept {
    return guarded(0u, [&] {
        return cache().flashRequest(lowByte(device), address, length, chunk) ? 1u : 0u;
    });
}

BUSLINK_API uint32_t BUSLINK_CALL ksFlashRead(uint32_t device, uint32_t address, uint32_t length,
                                              uint8_t* buffer) noexcept {
    // When an exception is thrown, the export reports 2, the same number FlashArea::ReadResult
    // gives to Refused.
    return guarded(2u, [&] {
        return static_cast<uint32_t>(cache().flashRead(lowByte(device), address, length, buffer));
    });
}

BUSLINK_API void BUSLINK_CALL ksFlashAdd(uint32_t device, uint32_t address, uint32_t length,
                                         const uint8_t* data) noexcept {
    // Nothing tells the caller whether the cache accepted the bytes.
    guarded([&] { cache().flashAdd(lowByte(device), address, length, data); });
}

BUSLINK_API uint32_t BUSLINK_CALL ksLoaderEnable(uint32_t) noexcept {
    // Passes on the 1 that deprecated returns.
    return guarded(0u, [] { return deprecated("ksLoaderEnable"); });
}

BUSLINK_API uint32_t BUSLINK_CALL ksLoaderWriteBinary(uintptr_t, uintptr_t) noexcept {
    return guarded(0u, [] {
        // Unlike the other two loader exports, this one discards deprecated's 1 and reports 0.
        deprecated("ksLoaderWriteBinary");
        return 0u;
    });
}

BUSLINK_API uint32_t BUSLINK_CALL ksLoaderReset(void) noexcept {
    return guarded(0u, [] { return deprecated("ksLoaderReset"); });
}

}  // extern "C"

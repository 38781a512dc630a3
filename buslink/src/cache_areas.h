// The cached memory of every station: one area per station and memory type, with a
// freshness byte per data byte. Areas come into being when first filled. Callers hold
// the library's mutex around every call.
//
// An area's memory, once allocated, stays with the library until it is unloaded: going
// offline zeroes it and marks it unfilled, and the next fill of the same station and type
// uses it again. A mask pointer handed out therefore never dangles.
#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "memory_types.h"

namespace buslink {

class CacheAreas {
public:
    static constexpr size_t kAreaSize = kMemoryEnd;  // 65535 bytes
    static constexpr size_t kStations = 256;

    void setOnline(bool online);
    bool online() const { return online_; }

    // Stores bytes and marks them fresh; allocates the area on first use. The range must
    // be valid.
    void add(uint8_t type, uint8_t device, uint16_t address, uint16_t length, const uint8_t* data);
    // Copies the bytes (zeros when the area was never filled); true when all are fresh.
    bool read(uint8_t type, uint8_t device, uint16_t address, uint16_t length,
              uint8_t* buffer) const;
    // The freshness bytes from address on, or null when the area was never filled.
    uint8_t* mask(uint8_t type, uint8_t device, uint16_t address);
    void clearMasks();
    // Marks a range stale, or everything cached of one station.
    void clearMask(uint8_t type, uint8_t device, uint16_t address, uint16_t length);
    void clearStation(uint8_t device);

private:
    struct Area {
        bool filled = false;
        std::unique_ptr<uint8_t[]> data;
        std::unique_ptr<uint8_t[]> fresh;
    };
    const Area* filledArea(uint8_t type, uint8_t device) const;

    bool online_ = false;
    std::array<std::unique_ptr<Area>, kStations * kMemoryTypes> areas_{};
};

}  // namespace buslink

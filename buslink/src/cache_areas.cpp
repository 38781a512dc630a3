/*
 * Holds one cache area per station and memory type, indexed by device * kMemoryTypes + type. Each
 * area is allocated on its first add and pairs a data array with a freshness array; a nonzero
 * freshness byte means fresh. Areas count only while the cache is online and filled: otherwise
 * reads yield zeros and mask yields null. Going online or offline zeroes the filled areas but
 * keeps their memory, so a pointer from mask stays valid.
 */
#include "cache_areas.h"

#include <algorithm>

namespace buslink {
namespace {

size_t slot(uint8_t type, uint8_t device) {
    return size_t{device} * kMemoryTypes + type;
}

}  // namespace

void CacheAreas::setOnline(bool online) {
    // Cached data does not outlive a connection: going online or offline empties every
    // area, keeping its memory for the next fill.
    for (auto& area : areas_) {
        if (area && area->filled) {
            std::fill_n(area->data.get(), kAreaSize, uint8_t{0});
            std::fill_n(area->fresh.get(), kAreaSize, uint8_t{0});
            area->filled = false;
        }
    }
    online_ = online;
}

const CacheAreas::Area* CacheAreas::filledArea(uint8_t type, uint8_t device) const {
    const Area* area = areas_[slot(type, device)].get();
    return online_ && area != nullptr && area->filled ? area : nullptr;
}

// No bounds check is made: the caller must keep address + length within kAreaSize. Both arrays
// start zeroed, so bytes never written read as 0 and stale.
void CacheAreas::add(uint8_t type, uint8_t device, uint16_t address, uint16_t length,
                     const uint8_t* data) {
    if (!online_) {
        return;
    }
    std::unique_ptr<Area>& area = areas_[slot(type, device)];
    if (!area) {
        auto fresh = std::make_unique<Area>();
        fresh->data = std::make_unique<uint8_t[]>(kAreaSize);  // zeroed
        fresh->fresh = std::make_unique<uint8_t[]>(kAreaSize);
        area = std::move(fresh);
    }
    area->filled = true;
    std::copy_n(data, length, area->data.get() + address);
    std::fill_n(area->fresh.get() + address, length, uint8_t{0xFF});
}

bool CacheAreas::read(uint8_t type, uint8_t device, uint16_t address, uint16_t length,
                      uint8_t* buffer) const {
    const Area* area = filledArea(type, device);
    if (area == nullptr) {
        // With no filled area, the buffer still gets zeros, so the caller always receives length
        // bytes.
        std::fill_n(buffer, length, uint8_t{0});
        return false;
    }
    std::copy_n(area->data.get() + address, length, buffer);
    const uint8_t* fresh = area->fresh.get() + address;
    return std::all_of(fresh, fresh + length, [](uint8_t b) { return b != 0; });
}

uint8_t* CacheAreas::mask(uint8_t type, uint8_t device, uint16_t address) {
    const Area* area = filledArea(type, device);
    return area != nullptr ? area->fresh.get() + address : nullptr;
}

void CacheAreas::clearMasks() {
    for (auto& area : areas_) {
        if (area && area->filled) {
            std::fill_n(area->fresh.get(), kAreaSize, uint8_t{0});
        }
    }
}

void CacheAreas::clearMask(uint8_t type, uint8_t device, uint16_t address, uint16_t length) {
    if (uint8_t* fresh = mask(type, device, address)) {
        // The length is clamped so the clear stops at the end of the area.
        std::fill_n(fresh, std::min<size_t>(length, kAreaSize - address), uint8_t{0});
    }
}

// Only types with a filled area are touched, since mask returns null for the others; the data
// bytes stay in place.
void CacheAreas::clearStation(uint8_t device) {
    for (uint8_t type = 0; type < kMemoryTypes; ++type) {
        clearMask(type, device, 0, static_cast<uint16_t>(kAreaSize));
    }
}

}  // namespace buslink

/*
 * Keeps a growing byte image of one station's flash beside a presence map with one byte per data
 * byte, nonzero where the byte has been received. add copies bytes in and marks them present,
 * markMissing clears marks, and read copies out only when every byte of the range is present.
 * setOnline resets both buffers and the selected station, so select must follow it.
 */
#include "flash_area.h"

#include <algorithm>
#include <cstddef>

namespace buslink {

void FlashArea::setOnline(bool online) {
    online_ = online;
    device_ = 0;
    data_ = {};
    present_ = {};
}

void FlashArea::markMissing(uint64_t address, uint64_t length) {
    // The end is capped at the current size, so a range running past the area only clears the part
    // that exists, and a range starting beyond it does nothing.
    const uint64_t end = std::min<uint64_t>(address + length, size());
    if (address < end) {
        std::fill(present_.begin() + static_cast<std::ptrdiff_t>(address),
                  present_.begin() + static_cast<std::ptrdiff_t>(end), 0);
    }
}

bool FlashArea::growTo(uint64_t end) {
    if (end > kCeiling) {
        return false;
    }
    // Growth starts from at least kFirstSize and doubles: an end of 5,000,000 goes 2,000,000,
    // 4,000,000, 8,000,000. It never passes kCeiling, which the check above already guarantees is
    // enough.
    uint64_t size = std::max<uint64_t>(data_.size(), kFirstSize);
    while (size < end) {
        size = std::min(size * 2, kCeiling);
    }
    if (size > data_.size()) {
        data_.resize(size, 0);
        present_.resize(size, 0);
    }
    return true;
}

bool FlashArea::add(uint8_t device, uint64_t address, uint32_t length, const uint8_t* data) {
    // The area grows before the selected station is confirmed to fit, so the copy below always
    // stays inside both buffers.
    if (!selected(device) || !growTo(address + length)) {
        return false;
    }
    if (length > 0) {
        std::copy_n(data, length, data_.data() + address);
        std::fill_n(present_.data() + address, length, uint8_t{0xFF});
    }
    return true;
}

FlashArea::ReadResult FlashArea::read(uint8_t device, uint64_t address, uint32_t length,
                                      uint8_t* buffer) const {
    if (!selected(device) || buffer == nullptr) {
        return ReadResult::Refused;
    }
    const uint64_t end = address + length;
    // A range reaching past the current size counts as incomplete, so the buffer is zeroed instead
    // of reading past the end.
    const bool complete =
        end <= size() && std::all_of(present_.begin() + static_cast<std::ptrdiff_t>(address),
                                     present_.begin() + static_cast<std::ptrdiff_t>(end),
                                     [](uint8_t b) { return b != 0; });
    if (!complete) {
        std::fill_n(buffer, length, uint8_t{0});
        return ReadResult::Incomplete;
    }
    std::copy_n(data_.data() + address, length, buffer);
    return ReadResult::Complete;
}

}  // namespace buslink

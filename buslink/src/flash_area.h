// The flash contents of one selected station, read with 32-bit addresses: the bytes
// received so far and which of them are present. It grows from 2,000,000 bytes by
// doubling, up to a fixed ceiling. Callers hold the library's mutex.
#pragma once

#include <cstdint>
#include <vector>

namespace buslink {

class FlashArea {
public:
    static constexpr uint64_t kFirstSize = 2'000'000;
    static constexpr uint64_t kCeiling = 64ull * 1024 * 1024;  // stores beyond are dropped

    enum class ReadResult : uint8_t { Incomplete = 0, Complete = 1, Refused = 2 };

    void setOnline(bool online);
    bool online() const { return online_; }
    void select(uint8_t device) { device_ = device; }
    bool selected(uint8_t device) const { return online_ && device_ == device; }
    uint64_t size() const { return data_.size(); }

    // Marks the part of a range that lies inside the area missing.
    void markMissing(uint64_t address, uint64_t length);
    // Stores bytes for the selected station; false when refused (another station, offline,
    // or beyond the ceiling).
    bool add(uint8_t device, uint64_t address, uint32_t length, const uint8_t* data);
    ReadResult read(uint8_t device, uint64_t address, uint32_t length, uint8_t* buffer) const;

private:
    bool growTo(uint64_t end);

    bool online_ = false;
    uint8_t device_ = 0;
    std::vector<uint8_t> data_;
    std::vector<uint8_t> present_;
};

}  // namespace buslink

// Library-wide settings shared between the callers' threads (which set them) and the
// worker (which reads them). They outlive connections.
#pragma once

#include <atomic>
#include <cstdint>

namespace buslink {

constexpr uint32_t kDefaultBaud = 1200;
constexpr uint8_t kAddressNotSet = 0xFF;
constexpr uint8_t kMasterAddressLimit = 16;  // own addresses below take part in the ring

struct Settings {
    std::atomic<uint32_t> portIndex{0};
    std::atomic<uint32_t> baud{kDefaultBaud};
    std::atomic<bool> loopback{false};
    std::atomic<uint8_t> ownAddress{kAddressNotSet};

    bool isMaster() const { return ownAddress.load() < kMasterAddressLimit; }
};

}  // namespace buslink

// Library-wide settings shared between the callers' threads (which set them) and the
// worker (which reads them). They outlive connections.
#pragma once

#include <atomic>
#include <cstdint>

namespace buslink {

constexpr uint32_t kDefaultBaud = 1200;
constexpr uint8_t kAddressNotSet = 0xFF;
constexpr uint8_t kMasterAddressLimit = 16;  // own addresses below take part in the ring

enum class Protocol : uint8_t { PointToPoint = 0, Bus = 1 };

struct Settings {
    static constexpr uint8_t kShortestFrame = 8;
    static constexpr uint8_t kLongestFrame = 128;

    std::atomic<uint32_t> portIndex{0};
    std::atomic<uint32_t> baud{kDefaultBaud};
    std::atomic<bool> loopback{false};
    std::atomic<uint8_t> ownAddress{kAddressNotSet};

    // Token passing: longest and shortest holding in units of 100 ms, joining quickly,
    // and acting as the only master.
    std::atomic<uint8_t> activeTime{1};
    std::atomic<uint8_t> minActiveTime{0};
    std::atomic<bool> fastConnect{false};
    std::atomic<bool> slaveConnect{false};

    // Read when a connection starts.
    std::atomic<Protocol> protocol{Protocol::Bus};
    // Longest merged cache read request, kept within 8-128.
    std::atomic<uint8_t> maxFrameLength{32};

    bool isMaster() const { return ownAddress.load() < kMasterAddressLimit; }
};

}  // namespace buslink

#include "pc_port.h"

#include <utility>

namespace orvane::sim {

std::uint8_t PcPort::throughSettings(std::uint8_t byte) const {
    if (settingsMatch()) {
        return byte;
    }
    // A receiver sampling at the wrong rate or with the wrong framing sees other bits; the
    // same byte always turns into the same wrong byte.
    return static_cast<std::uint8_t>(~((byte << 3) | (byte >> 5)) ^ 0x5A);
}

void PcPort::fromPc(std::span<const std::uint8_t> bytes, Micros at) {
    if (!connected_) {
        return;
    }
    for (const std::uint8_t byte : bytes) {
        toLine_.push_back({throughSettings(byte), at});
    }
}

Bytes PcPort::takeForPc() {
    return std::exchange(forPc_, {});
}

void PcPort::setConnected(bool connected) {
    connected_ = connected;
    toLine_.clear();
    forPc_.clear();
}

std::optional<std::uint8_t> PcPort::transmit(Micros now) {
    if (toLine_.empty() || now < toLine_.front().earliest) {
        return std::nullopt;
    }
    const std::uint8_t byte = toLine_.front().byte;
    toLine_.pop_front();
    return byte;
}

void PcPort::hear(std::uint8_t byte, Micros, bool) {
    if (connected_) {
        forPc_.push_back(throughSettings(byte));
    }
}

}  // namespace orvane::sim

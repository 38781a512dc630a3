#include "transmitter.h"

#include <algorithm>

namespace orvane::sim {

void Transmitter::send(Bytes frame, Micros earliest, bool waitForQuietLine, FrameGap gap) {
    auto at = queue_.end();
    if (!waitForQuietLine) {
        // An answer follows its request at once: it goes ahead of every frame the station
        // was about to start on its own (a token offer of its ring search, say), which
        // would otherwise come between a request and its answer.
        at = std::find_if(queue_.begin() + (position_ > 0 ? 1 : 0), queue_.end(),
                          [](const Pending& pending) { return pending.waitForQuietLine; });
    }
    queue_.insert(at, {std::move(frame), earliest, waitForQuietLine, gap});
}

void Transmitter::clear() {
    queue_.clear();
    position_ = 0;
    resumeAt_ = kNever;
}

Micros Transmitter::startTime(const Pending& pending, Micros quietSince) const {
    return std::max(pending.earliest, pending.waitForQuietLine ? quietSince + byteTime_ : 0);
}

std::optional<std::uint8_t> Transmitter::next(Micros now, Micros quietSince, bool halfReceived) {
    if (queue_.empty()) {
        return std::nullopt;
    }
    Pending& front = queue_.front();
    if (position_ == 0 && (halfReceived || now < startTime(front, quietSince))) {
        return std::nullopt;
    }
    if (position_ > 0 && position_ == front.gap.after && front.gap.length > 0) {
        if (resumeAt_ == kNever) {
            resumeAt_ = now + front.gap.length;
        }
        if (now < resumeAt_) {
            return std::nullopt;
        }
        resumeAt_ = kNever;
        front.gap.length = 0;
    }
    const std::uint8_t byte = front.bytes[position_++];
    if (position_ == front.bytes.size()) {
        queue_.pop_front();
        position_ = 0;
    }
    return byte;
}

Micros Transmitter::wakeAt(Micros quietSince) const {
    if (queue_.empty()) {
        return kNever;
    }
    if (position_ > 0) {
        return resumeAt_;
    }
    return startTime(queue_.front(), quietSince);
}

}  // namespace orvane::sim

// Cuts the byte stream of the line into frames by counting bytes: five header bytes,
// then L data bytes and the check byte. Gaps play no part here; the link drops a half
// frame whose next byte is late.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>

#include "clock.h"
#include "frame.h"

namespace buslink {

class Receiver {
public:
    static constexpr size_t kBufferSize = 4096;

    enum class Step {
        Stored,          // byte kept, frame not complete
        HeaderComplete,  // the five header bytes are in
        FrameComplete,   // the check byte has arrived; see frame() and checkOk()
        Overflow,        // buffer full: receiver restarted, byte dropped
    };

    Receiver() { reset(); }

    // Takes one byte that arrived at time now.
    Step push(uint8_t byte, Millis now);

    void reset();

    // The frame in the buffer; valid after HeaderComplete (length) or FrameComplete.
    FrameView frame() const;
    bool checkOk() const { return check_ == buffer_[position_ - 1]; }

    // Time of the last byte of a half-received frame; empty when no frame is under way.
    std::optional<Millis> lastByteTime() const { return lastByte_; }
    size_t position() const { return position_; }

private:
    std::array<uint8_t, kBufferSize> buffer_{};
    size_t position_ = 0;
    size_t missing_ = kHeaderSize;
    bool headerComplete_ = false;
    uint8_t check_ = 0;
    std::optional<Millis> lastByte_;
};

}  // namespace buslink

// Cuts the byte stream of the line into frames the way every station on the bus does:
// by the byte count in the header, never by gaps, with a 71 ms limit between two bytes of
// one frame and a 4096-byte receive buffer.
#pragma once

#include <optional>

#include "frame.h"
#include "sim_time.h"

namespace orvane::sim {

struct CutFrame {
    Frame frame;
    bool checkOk = false;
    std::uint8_t check = 0;
    Bytes raw;  // every byte of the frame as it came, check byte included
};

class FrameCutter {
public:
    static constexpr Micros kByteGapLimit = millis(71);
    static constexpr std::size_t kBufferSize = 4096;

    // Takes one byte heard at the given time; returns the frame it completes, if any.
    std::optional<CutFrame> feed(std::uint8_t byte, Micros at);

    // Drops a half-received frame whose next byte is overdue. True when one was dropped.
    bool expire(Micros now);

    bool halfReceived() const { return !buffer_.empty(); }
    // The bytes of the frame received so far.
    const Bytes& partial() const { return buffer_; }
    // When a half-received frame will be dropped unless another byte comes.
    Micros expiryTime() const { return halfReceived() ? lastByte_ + kByteGapLimit + 1 : kNever; }
    void reset();

private:
    Bytes buffer_;
    std::size_t missing_ = kHeaderSize;
    bool headerComplete_ = false;
    Micros lastByte_ = 0;
};

}  // namespace orvane::sim

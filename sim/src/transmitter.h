// A station's transmit side: frames wait for their start time and for a free line, then go
// out byte by byte without gaps.
#pragma once

#include <deque>
#include <optional>

#include "frame.h"
#include "sim_time.h"

namespace orvane::sim {

// A pause inside a frame: after `after` bytes the line stays idle for `length`.
struct FrameGap {
    std::size_t after = 0;
    Micros length = 0;
};

class Transmitter {
public:
    explicit Transmitter(Micros byteTime) : byteTime_(byteTime) {}

    // Queues a frame. An answer may start `earliest`, ahead of the station's own frames
    // that have not begun; a frame the station starts on its own also waits until the line
    // has been quiet for one byte time.
    void send(Bytes frame, Micros earliest, bool waitForQuietLine, FrameGap gap = {});

    // The next byte, given when the line was last busy and whether a frame is half received.
    std::optional<std::uint8_t> next(Micros now, Micros quietSince, bool halfReceived);

    // When the first waiting frame may start (kNever while sending or when nothing waits).
    Micros wakeAt(Micros quietSince) const;

    bool idle() const { return queue_.empty(); }
    bool sending() const { return position_ > 0; }
    void clear();

private:
    struct Pending {
        Bytes bytes;
        Micros earliest;
        bool waitForQuietLine;
        FrameGap gap;
    };

    Micros startTime(const Pending& pending, Micros quietSince) const;

    Micros byteTime_;
    std::deque<Pending> queue_;
    std::size_t position_ = 0;
    Micros resumeAt_ = kNever;  // end of a pause inside the frame being sent
};

}  // namespace orvane::sim

// A time-stamped trace of the line: every frame decoded (DA, SA, object code, data), or
// every byte in hex, with damaged and dropped frames marked.
#pragma once

#include <ostream>

#include "frame_cutter.h"

namespace orvane::sim {

class LineTrace {
public:
    enum class Style { Frames, Hex };

    LineTrace(std::ostream& out, Style style) : out_(out), style_(style) {}

    // Every byte that leaves the line, with the time its slot ended.
    void byte(std::uint8_t value, Micros at);

private:
    void stamp(Micros at);
    void frame(const CutFrame& cut, Micros at);

    std::ostream& out_;
    Style style_;
    FrameCutter cutter_;
};

// "DA=01 SA=0E OBJ=A9 TOKEN D=" for one frame.
std::string describeFrame(const Frame& frame);
// Bytes as upper-case hex pairs separated by blanks.
std::string hexBytes(std::span<const std::uint8_t> bytes);

}  // namespace orvane::sim

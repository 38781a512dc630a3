// A time-stamped trace of the line: every frame decoded (DA, SA, object code, data), or
// every byte in hex, with damaged and dropped frames marked with their raw bytes. The file
// starts with a line naming the baud, and every byte that was on the line is in it, so that
// `orvane-sim replay` can play it back (the recording format, see recording.h).
#pragma once

#include <ostream>

#include "frame_cutter.h"

namespace orvane::sim {

class LineTrace {
public:
    enum class Style { Frames, Hex };

    // Writes the header line "# orvane-sim line trace: BAUD baud".
    LineTrace(std::ostream& out, Style style, int baud);

    // Every byte that leaves the line, with the time its slot ended.
    void byte(std::uint8_t value, Micros at);

private:
    void stamp(Micros at);
    void frame(const CutFrame& cut, Micros at);
    void dropped(const char* why, const Bytes& bytes, Micros at);

    std::ostream& out_;
    Style style_;
    FrameCutter cutter_;
};

// "DA=01 SA=0E OBJ=A9 TOKEN D=" for one frame.
std::string describeFrame(const Frame& frame);
// Bytes as upper-case hex pairs separated by blanks.
std::string hexBytes(std::span<const std::uint8_t> bytes);

}  // namespace orvane::sim

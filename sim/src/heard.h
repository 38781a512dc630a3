// Every good frame on the line, counted by source and object code, with the last one of each
// kept: what the PC answered a controller (its identity) shows here as well as in a trace.
#pragma once

#include <map>
#include <optional>
#include <utility>

#include "frame_cutter.h"

namespace orvane::sim {

class HeardFrames {
public:
    struct Record {
        std::uint32_t count = 0;
        Frame last;
    };

    // Every byte that leaves the line.
    void byte(std::uint8_t value, Micros at);

    // Frames from `source` (with object code `obj`, or any code when none is given).
    std::optional<Record> from(std::uint8_t source, std::optional<std::uint8_t> obj) const;

private:
    FrameCutter cutter_;
    std::map<std::pair<std::uint8_t, std::uint8_t>, Record> byCode_;
    std::map<std::uint8_t, Record> bySource_;
};

}  // namespace orvane::sim

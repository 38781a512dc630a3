// Tallies a frame trace of the simulator's line (written by the control command "trace"):
// how many bytes the frames occupied on the line, and the requests and answers between the
// PC and one station.
#pragma once

#include <cstdint>
#include <istream>

namespace orvane::bench {

struct LineTally {
    std::uint32_t frames = 0;  // every frame, damaged and dropped ones included
    std::uint32_t bytes = 0;   // their bytes on the line, check bytes included
    std::uint32_t requests = 0;
    std::uint32_t answers = 0;  // answers and NACKs
};

// Reads the trace up to and including the `lastAnswer`-th answer from `station` to `pc`
// (counted from 1); frames after it belong to the next pass.
LineTally tallyTrace(std::istream& trace, std::uint8_t pc, std::uint8_t station,
                     std::uint32_t lastAnswer);

}  // namespace orvane::bench

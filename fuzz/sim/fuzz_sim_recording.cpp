// Arbitrary text as a recording: refused with RecordingError or replayed, never a crash; a
// replayed recording puts exactly its bytes on the line, in order.
#include <limits>
#include <sstream>

#include "replay_run.h"

using namespace orvane::sim;

namespace {

void replayWhole(const Recording& recording) {
    Bytes expected;
    for (const RecordedUnit& unit : recording.units) {
        expected.insert(expected.end(), unit.bytes.begin(), unit.bytes.end());
    }
    ReplayOptions options;
    ReplayBus replay(recording, options);
    Bytes played;
    replay.bus().wire().observe([&](std::uint8_t byte, Micros) { played.push_back(byte); });
    replay.bus().runFor(millis(1));  // starts it
    replay.bus().runUntil(std::numeric_limits<Micros>::max() / 4);
    if (!replay.station().finished() || played != expected) {
        __builtin_trap();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    try {
        replayWhole(parseRecording(in));
    } catch (const RecordingError&) {
    }
    return 0;
}

/*
 * Feeds each line byte through a cutter of its own. Each frame with a good check byte updates two
 * tallies, one keyed by source and object code and one by source alone. Damaged and incomplete
 * frames are not counted.
 */
#include "heard.h"

namespace orvane::sim {

namespace {

void count(HeardFrames::Record& record, const Frame& frame) {
    ++record.count;
    record.last = frame;
}

}  // namespace

void HeardFrames::byte(std::uint8_t value, Micros at) {
    const auto cut = cutter_.feed(value, at);
    if (!cut || !cut->checkOk) {
        return;
    }
    const Frame& frame = cut->frame;
    // operator[] creates a zeroed record the first time a key is seen.
    count(byCode_[{frame.sa, frame.obj}], frame);
    count(bySource_[frame.sa], frame);
}

std::optional<HeardFrames::Record> HeardFrames::from(std::uint8_t source,
                                                     std::optional<std::uint8_t> obj) const {
    if (obj) {
        const auto found = byCode_.find({source, *obj});
        return found == byCode_.end() ? std::nullopt : std::optional(found->second);
    }
    const auto found = bySource_.find(source);
    return found == bySource_.end() ? std::nullopt : std::optional(found->second);
}

}  // namespace orvane::sim

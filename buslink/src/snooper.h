// Pairs every read request seen on the bus with the frame that follows it: when that
// frame is the request's answer (from the station asked, to the station that asked, with
// exactly the bytes asked for), its bytes belong in the cache (or the flash area).
#pragma once

#include <cstdint>
#include <optional>

#include "frame.h"

namespace buslink {

struct SnoopedRead {
    uint8_t type = 0;  // memory type 0-3, or kFlash
    uint8_t device = 0;
    uint8_t requester = 0;  // the station that asked
    uint32_t address = 0;
    uint16_t length = 0;
    uint8_t answerCode = 0;
    // The bytes the answer carries: as many as were asked for.
    const uint8_t* data = nullptr;
};

class Snooper {
public:
    static constexpr uint8_t kFlash = 4;

    // Takes the next good frame; returns the read it answers, if it does.
    std::optional<SnoopedRead> take(uint8_t da, uint8_t sa, uint8_t obj, const uint8_t* data,
                                    uint16_t length);
    // Something was lost on the line (a damaged frame, a dropped half frame, a bus reset):
    // whatever comes next is not the very next frame after the request.
    void cancel() { pending_.reset(); }

private:
    std::optional<SnoopedRead> pending_;
};

}  // namespace buslink

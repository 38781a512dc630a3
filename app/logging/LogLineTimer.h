// When the next data line falls due. Lines are timed on the monotonic clock, so a step
// of the wall clock neither stalls nor replays logging. With an interval the lines sit
// on a grid of the interval from the first line; slots missed while the program was
// suspended are skipped, never made up with invented samples. Without an interval every
// update run is due.
#pragma once

#include "platform/Clock.h"

#include <optional>

namespace orvane {

class TLogLineTimer {
public:
    // True when a line is due at `now`; the grid then moves on past `now`.
    bool TakeDue(TMonotonicMs now, bool intervalOn, int intervalSeconds);
    // Logging went off: the next line is due at once.
    void Reset() { nextDue_.reset(); }

private:
    std::optional<TMonotonicMs> nextDue_;
};

}  // namespace orvane

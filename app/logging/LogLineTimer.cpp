/*
 * Decides from monotonic time whether a data line is due; its only state is the next due moment on
 * the interval grid.
 */
#include "logging/LogLineTimer.h"

#include <algorithm>

namespace orvane {

bool TLogLineTimer::TakeDue(TMonotonicMs now, bool intervalOn, int intervalSeconds) {
    if (!intervalOn) {
        nextDue_.reset();
        return true;
    }
    const TMonotonicMs step = std::max(intervalSeconds, 1) * TMonotonicMs{1000};
    if (!nextDue_) {
        nextDue_ = now + step;
        return true;
    }
    if (now < *nextDue_)
        return false;
    // Example: with a 10 s interval, a first line at 0 sets the due time to 10000. A call at 35000
    // finds (35000-10000)/10000 = 2 slots missed and moves the due time to 40000.
    const TMonotonicMs missed = (now - *nextDue_) / step;
    *nextDue_ += (missed + 1) * step;
    return true;
}

}  // namespace orvane

// The device search window's estimate of the time a search takes, its progress bar and its
// "time remaining" text.
#pragma once

#include "platform/Clock.h"

#include <QString>

namespace orvane {

struct TSearchEstimateInput {
    int PortsLeft = 0;
    int ComSets = 0;  // combinations per port
    int devicesInList = 0;
    int lowDevicesInList = 0;  // listed devices below address 13
    bool FastConnect = false;
};

// Seconds for the ports left: per port 3 s per combination, 0.9 s per listed device and
// 0.5 s, plus, without fast connect, 6 s and 16 s per low device and combination; rounded
// to whole seconds, halves to even.
int EstimatedSearchSeconds(const TSearchEstimateInput& input);

// Progress bar position 0-255 after `elapsedMs` with `remainingMs` still to go, in whole
// seconds.
int SearchProgressPosition(TMonotonicMs elapsedMs, TMonotonicMs remainingMs);

// "m:ss minutes" when a minute or more remains, else "s seconds".
QString SearchTimeText(TMonotonicMs remainingMs);

}  // namespace orvane

// The test-mode window's link over the bus session: commands and WRITE_XRAM frames queued at
// the front, the link watch from the session's clock and the frames heard per station, and
// waiting out the queue before the communication stops.
#pragma once

#include "bus/BusSession.h"
#include "maintenance/TestModeController.h"

namespace orvane {

inline constexpr TMonotonicMs kTestModeDrainMs = 3'000;

TTestModeLink SessionTestModeLink(TBusSession& session);

}  // namespace orvane

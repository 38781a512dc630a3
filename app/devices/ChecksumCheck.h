// The checksum check: confirms that the list file loaded for a device belongs to the
// firmware the device runs, loading the right one when it does not. A confirmed device
// has its per-folder settings read and its watches resolved.
#pragma once

#include "devices/DeviceListHost.h"

namespace orvane {

// Checks device `busAddress` (device 0 under the point-to-point protocol). False when
// the device could not be confirmed: its list file did not load, or the question about
// a list file that does not match was declined (communication stopped) or dropped
// (asked again at the next check).
bool DoChecksumCheck(TDeviceListHost& host, int busAddress);

// Checks every device (only device 0 under the point-to-point protocol). A device that
// cannot be confirmed holds back no other; false only when communication was stopped on
// the way, which tells the caller to stop its updates.
bool DoChecksumCheckAllDevices(TDeviceListHost& host);

}  // namespace orvane

// Binding watches to addresses: the list files of the devices in use are loaded and
// every watch reference is looked up in its device's symbol tables. Watches the list
// file does not know are greyed out, or reported in the screen editor.
#pragma once

#include "devices/DeviceListHost.h"

#include <QString>

namespace orvane {

// Resolves the watches of device `busAddress`: the active watches and the passive ram,
// e2prom and flag buttons whose device (the settable device address when the watch asks
// for it) is that device. A symbol whose value is no number leaves its watch unresolved
// and the pass goes on. `callerTag` names the caller in the debug trace.
void ReloadAddresses(TDeviceListHost& host, int busAddress, const QString& callerTag);

// In the screen editor only: loads the list files of the pseudo device and of every
// named device (only device 0 under the point-to-point protocol) and resolves their
// watches; each loaded device must be confirmed by the checksum check again.
void LoadDeviceListParams(TDeviceListHost& host, const QString& callerTag);

// In the screen editor only: resolves a watch just added or edited whose address is not
// loaded, when its device (as the pass would take it) is confirmed.
void ReloadAddressesForNewWatch(TDeviceListHost& host, TWatchModel& watch);

}  // namespace orvane

// The global device list file "devicelist.ini" in the data folder: one section
// "Device_" + n per bus address with the device name and list file, read at start and
// written back (with the per-folder files of the devices) whenever the list changed.
#pragma once

#include "devices/DeviceListHost.h"

#include <QString>

namespace orvane {

// "devicelist.ini" in `programDir` (an existing file of that name in any letter case).
QString GlobalDeviceListPath(const QString& programDir);

// Reads names and list files of bus addresses 0-256 into the global list and each
// device's command frames into the device table; a non-empty "SupportedComSets" goes to
// the device search. A missing or unreadable file changes nothing. Clears
// GlobalDeviceListChanged.
void LoadGlobalDeviceList(TDeviceListHost& host);

// When GlobalDeviceListChanged is set: writes the global file and the per-folder file
// of every listed device (a file shared by both is written once). A failure shows one
// error, keeps GlobalDeviceListChanged so the next save tries again, and gives false.
bool SaveGlobalDeviceList(TDeviceListHost& host);

}  // namespace orvane

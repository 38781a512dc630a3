// Keeping projects and the global device list in step: a project's devices take the
// global names, devices the global list lacks are added to it, and devices that watches
// use get a name and a list file.
#pragma once

#include "devices/DeviceListHost.h"

#include <QString>

namespace orvane {

// For one device entry of a project being read (bus address 0-255, name and list file
// both given): a listed global entry replaces name and list file; otherwise the entry
// is added to the global list.
void GetCorrectedDeviceNameFromGlobalDeviceList(TGlobalDeviceList& global, int busAddress,
                                                QString& deviceName, QString& listFile);

// Every "*.xml" project file of the projects folder contributes its devices to the
// global list, as reading it would.
void ScanAllProjectFilesAndGetDevices(TDeviceListHost& host);

// A device that an active watch uses and that lacks a name or list file takes both from
// the global list, when that has both; it must then be confirmed again.
void CheckAllWatchesAndEnableAllUsedDevices(TDeviceListHost& host);

}  // namespace orvane

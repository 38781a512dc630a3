// The per-folder "devicelist.ini": kept in the folder of a product's list files, it
// holds per device the bytes one write frame may carry for each memory type and the
// command frames the device understands.
#pragma once

#include "devices/DeviceListHost.h"
#include "platform/IniFile.h"

#include <QString>

namespace orvane {

// Section of a device in either "devicelist.ini".
QString DeviceSection(int busAddress);

// The "devicelist.ini" in `folder`, or empty when there is none.
QString DeviceListFileIn(const QString& folder);

// A write size as the bus driver takes it: below 1 counts as 1.
int EffectiveWriteSize(int size);

// Reads the per-folder file of every device whose list file was found (a list file
// taken from the device lists belongs to the open project's folder when there is one):
// write sizes, command frames and the device name. A name the file does not hold is
// kept. Missing or unreadable files are skipped.
void LoadDeviceList(TDeviceListHost& host);

// Writes one device's settings into its per-folder file: the name, each write size
// that is not 1 or whose key is already there, the command frames, and the time.
void WritePerFolderSettings(TIniFile& file, int busAddress, const QString& deviceName,
                            const TDeviceRecord& device, const QString& timeText);

}  // namespace orvane

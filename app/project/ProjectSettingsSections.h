// The settings sections of a project file, in their stored order: "ProjectSettings",
// "MainSettings", "LogSettings", "ChartSettings", "HistorySettings", "DeviceList" and
// "MatrixList". Reading applies each value as it is read, so a failure leaves what came
// before applied; a value that cannot be converted throws TXmlElementError.
#pragma once

#include "devices/DeviceListHost.h"
#include "project/ProjectHost.h"
#include "project/XmlNodes.h"

#include <pugixml.hpp>
#include <vector>

namespace orvane {

// Reads and applies the seven sections below the root; returns "NumberOfObjects" (at
// least 1).
int ReadSettingsSections(pugi::xml_node root, TProjectHost& host);

// Fills the device table from "DeviceList" (entries 0-255), each name and list file
// corrected against the global device list.
void ReadDeviceListSection(pugi::xml_node root, TProjectHost& host);

// Hands every device of "DeviceList" to the global device list; the device table stays
// as it is.
void PassDevicesToGlobalList(pugi::xml_node root, TProjectHost& host);

// The entries of "DeviceList" (bus addresses 0-255) as they stand in the file.
std::vector<TProjectDevice> ReadProjectDevices(pugi::xml_node root);

// With a smallest logging interval above 1 in force: interval logging is locked on, and
// a stored interval below the floor (or interval logging off) is raised to it after
// "Msg_Log_Interval_Error".
void ApplyLogIntervalFloor(TProjectHost& host);

// Writes the sections below the root, each found or added, its elements set in place.
// With `saveOnlyPos` only the main window's placement and the chart window's position
// and state are written. Device and matrix entries no longer in use are removed. The
// project key is made for `projectFileName`.
void WriteSettingsSections(pugi::xml_node root, TProjectHost& host, const QString& projectFileName,
                           bool saveOnlyPos);

}  // namespace orvane

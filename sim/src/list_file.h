// The files that describe a simulated firmware to the program: its list file (symbols, bit
// variables, memory geometry, log sections, error names, checksum line) and its entries in
// the global and the per-folder device lists.
#pragma once

#include <filesystem>
#include <string>

#include "scenario.h"

namespace orvane::sim {

// The list file of one station's firmware.
std::string listFileText(const StationSetup& station);
// File name the program looks the list file up by: the checksum as 8 hex digits + ".lst".
std::string listFileName(std::uint32_t checksum);
// Folder name of the station's product (its name with blanks and odd characters as "_").
std::string productFolderName(const StationSetup& station);

// The command-frame text of the station's supported commands, e.g. "0x0F;0x50;0xF0;".
std::string supportedCommandFrames(const ControllerConfig& config);

// "devicelist.ini" beside the program: names, list files, commands and com sets.
std::string globalDeviceListText(const Scenario& scenario, const std::string& timeText);
// "devicelist.ini" of one product folder: write sizes and commands of its stations.
std::string folderDeviceListText(const Scenario& scenario, const std::string& product,
                                 const std::string& timeText);

// The station as it runs after a reboot into another of its firmwares.
StationSetup runningFirmware(const StationSetup& station, const Firmware& firmware);

// Writes everything under `folder`: devicelist.ini, and for each product
// ListFiles/<product>/devicelist.ini and ListFiles/<product>/lst/<checksum>.lst, one list file
// for each firmware a station runs or can be rebooted into ("firmware").
// Every file is written to a temporary name and renamed into place.
void writeDeviceFiles(const Scenario& scenario, const std::filesystem::path& folder);

// "dd/mm/yyyy hh:mm:ss" of the current UTC time.
std::string deviceListTimeNow();

}  // namespace orvane::sim

// The settings of a legacy ".ppf" project: the file read as an INI file whose keys begin
// with "# ".
#pragma once

#include "platform/IniFile.h"
#include "project/ProjectHost.h"

#include <QString>

namespace orvane {

// Reads and applies the settings; `watchCount` gets "# NumberOfObjects" (at least 1).
// A file that cannot be read shows "Msg_Error_Read_PRJ_Settings" and gives false.
bool ReadProjectSettings(const QString& fileName, int& watchCount, TProjectHost& host);
// The same from the file's contents.
void ReadProjectSettings(const TIniFile& ini, int& watchCount, TProjectHost& host);

}  // namespace orvane

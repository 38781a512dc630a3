// The watches of a legacy ".ppf" project: every line that is a watch line.
#pragma once

#include "project/ProjectHost.h"

#include <QString>

namespace orvane {

// Reads each watch line into the host's work record and creates its element. A line
// that fails asks "Msg_Error_Create_Watch" (Yes, No, Yes to all; No stops). A file that
// cannot be read shows "Msg_Error_Read_PRJ_Watches: " and the lines read, and gives
// false.
bool ReadProjectWatches(const QString& fileName, int watchCount, TProjectHost& host);
// The same from the file's lines.
void ReadProjectWatchLines(const QStringList& lines, int watchCount, TProjectHost& host);

}  // namespace orvane

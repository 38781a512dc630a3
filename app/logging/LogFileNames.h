// Numbered log file names: "name_001.csv" up to "name_999.csv". The number counts only
// when "_" and three digits stand right before ".csv" (any letter case), so "data100.csv"
// is not number 100 and a rollover never touches a file of another name.
#pragma once

#include <QString>
#include <optional>

namespace orvane {

inline constexpr int kMaxLogFileNumber = 999;

// The file number, -1 when the name has none.
int LogFileNumber(const QString& name);

// The name as it is when numbered, else without its extension and with "_001.csv".
QString NumberedLogName(const QString& name);

// The file after `name` at a rollover: number + 1, back to 001 above `fileCount`
// (clamped to 1-999), or nothing when `stopOnLimit` ends logging there.
std::optional<QString> NextLogFileName(const QString& name, int fileCount, bool stopOnLimit);

}  // namespace orvane

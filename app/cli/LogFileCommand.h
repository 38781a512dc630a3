// orvane-cli logfile: what a data log holds, read as the chart window reads it.
#pragma once

#include <QString>
#include <ostream>

namespace orvane::cli {

// The legend, the row count, the time span and the problem lines; with `csv`, the rows
// as plain CSV with ISO 8601 time stamps and "." as the decimal point instead.
int LogFileCommand(const QString& path, bool csv, std::ostream& out, std::ostream& err);

}  // namespace orvane::cli

// orvane-cli watch: live values of a device or a project as CSV lines, read by the
// program's own update cycle from the bus cache. Reads only: nothing is written to a
// device.
#pragma once

#include "cli/CliBus.h"

#include <QStringList>

namespace orvane::cli {

struct TWatchCommandOptions {
    TBusCommandOptions Bus;  // library and data folder, port, search time limit
    QString Project;         // the project's value watches; or:
    int Device = -1;         // the device whose RAM variables
    QStringList References;  // are named here
    int EveryMs = 1000;      // one line per interval
    int Count = 0;           // lines to print; 0: until interrupted
};

// Joins the bus as BusCommand does, resolves the watches through their devices' list
// files (checksum checked) and prints a header line ("time" and the watch names), then
// one line per interval: the ISO time (UTC) and each value as the program shows it, an
// empty field for a value the cache did not hold fresh. Exit 2 on bad input, 3 when the
// bus fails or no watched device answers.
int WatchCommand(const TWatchCommandOptions& options, std::ostream& out, std::ostream& err);

}  // namespace orvane::cli

// orvane-cli readout: the error log or data log of one device read out through the record
// parser library into a CSV file, as the program's readout does.
#pragma once

#include "cli/CliBus.h"

namespace orvane::cli {

struct TReadoutCommandOptions {
    TBusCommandOptions Bus;  // library and data folder, port, search time limit
    int Device = -1;
    bool ErrorLog = true;    // false: the data log
    QString Out;             // the CSV file
};

// Connects as BusCommand does, reads the log section of the device and converts it with
// libnvscan.so beside the program. Exit 0 when every record was read, 2 on bad input,
// 3 when the bus, the device, its list file or the parser fails or records are missing;
// one line on `err` per failure, the written file on `out`.
int ReadoutCommand(const TReadoutCommandOptions& options, std::ostream& out, std::ostream& err);

}  // namespace orvane::cli

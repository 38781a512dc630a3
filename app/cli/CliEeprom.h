// orvane-cli eeprom: a device's parameter set read into a file, or a file written to a
// device, by the program's engines (refusals, skip lists of the INI file, passes,
// verification, backup and journal).
#pragma once

#include "cli/CliBus.h"

namespace orvane::cli {

struct TEepromCommandOptions {
    TBusCommandOptions Bus;  // library and data folder, port, search time limit
    int Device = -1;
    bool Write = false;      // false: read into File
    QString File;            // --out for a read, --in for a write
};

// Exit 0 when the read or write succeeded ("Success!" for a write), 2 on bad input, 3
// when the bus or the device fails; the program's messages go to `err`, one line each,
// the file read or written to `out`.
int EepromCommand(const TEepromCommandOptions& options, std::ostream& out, std::ostream& err);

}  // namespace orvane::cli

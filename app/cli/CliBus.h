// orvane-cli bus: the device search of the program for scripts and production lines.
#pragma once

#include "bus/ProgramSession.h"
#include "bus/SearchDevice.h"

#include <QString>
#include <functional>
#include <ostream>

namespace orvane::cli {

struct TBusCommandOptions {
    QString LibraryDir;  // the program's folder: the bus library comes from there
    QString DataDir;     // INI file, device lists, list files
    QString Port;        // search on this port only; empty: every port, as the program does
    int Seconds = 120;   // the whole search may take this long
};

// Runs the program's device search with the settings and device lists of the data folder,
// checks every device's firmware checksum against its list file and prints the bus
// overview: one line per row, bus address, device name and checksum separated by tabs
// (the list file as a fourth field once one is known). Writes no file. Exit 0 when a
// listed device answered, 2 for a port the library does not report, 3 when the library
// does not load, no port exists or no listed device answered; one line on `err` per
// failure.
int BusCommand(const TBusCommandOptions& options, std::ostream& out, std::ostream& err);

// The search of BusCommand, leaving the communication running and every device checked
// against its list file: kExitOk, or the exit status of the failure (its line written).
// `searched` runs once the search has ended, found or not.
int ConnectOnPort(TProgramSession& program, TSearchDevice& search, const TBusCommandOptions& options,
                  std::ostream& err, const std::function<void()>& searched = {});

// A command's work on a joined bus: the program's session without windows (messages as
// lines on `err`), the search of ConnectOnPort, then `work`, then the communication
// stopped. The exit status of the failure, or what `work` returns.
int WithConnectedBus(const TBusCommandOptions& options, std::ostream& err,
                     const std::function<int(TProgramSession& program)>& work);

class TCliBusHost;

// The same with the command's own host, and `prepare` run on the session before the
// search (watches added then are resolved when their devices are checked).
int WithConnectedBus(const TBusCommandOptions& options, std::ostream& err, TCliBusHost& host,
                     const std::function<void(TProgramSession& program)>& prepare,
                     const std::function<int(TProgramSession& program)>& work);

}  // namespace orvane::cli

// orvane-cli ports: the ports the bus library reports, as the device search lists them.
#pragma once

#include <QString>
#include <ostream>

namespace orvane::cli {

inline constexpr int kExitBusFailed = 3;

// Loads the bus library from the program's folder (the file chosen by "server.ini" in
// `dataDir`) and prints one line per port: the port box's text, a tab, and the device
// behind it. Exit 0 with at least one port, 3 when the library does not load or reports
// no port (one line on `err`).
int PortsCommand(const QString& libraryDir, const QString& dataDir, std::ostream& out,
                 std::ostream& err);

}  // namespace orvane::cli

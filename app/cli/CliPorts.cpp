/*
 * Lists the ports the bus library reports, one per line as the port text and its tooltip separated
 * by a tab. It loads the library directly, without a session or search, and fails with one line
 * when the library does not load or reports no ports.
 */
#include "cli/CliPorts.h"

#include "bus/BusLibrary.h"
#include "bus/PortList.h"

namespace orvane::cli {

int PortsCommand(const QString& libraryDir, const QString& dataDir, std::ostream& out,
                 std::ostream& err) {
    TBusLibrary library(std::make_unique<TDynamicBusLibrarySource>(libraryDir, dataDir));
    if (!library.Load()) {
        err << "orvane-cli: cannot load the bus library " << library.FileName().toStdString()
            << '\n';
        return kExitBusFailed;
    }
    TPortList ports;
    if (!ports.Refresh(library)) {
        err << "orvane-cli: no ports found\n";
        return kExitBusFailed;
    }
    for (const TPortItem& item : ports.Items())
        out << item.Text.toStdString() << '\t' << item.ToolTip.toStdString() << '\n';
    return 0;
}

}  // namespace orvane::cli

// The first start of the program: with no device list, no project and no port there is
// nothing to work on yet, and the program greets the user with the ways to begin (an
// adapter, a project, the simulated bus) instead. Once a device list or a project exists
// the greeting never shows again.
#pragma once

#include "platform/ProgramFolders.h"

namespace orvane {

// The ways to begin that the welcome offers.
enum class TWelcomeChoice { ConnectAdapter, OpenProject, TrySimulatedBus };

struct TFirstRunFacts {
    bool DeviceListExists = false;  // "devicelist.ini" in the data folder
    bool ProjectExists = false;     // a project file below the projects folder
    bool PortExists = false;        // the bus library reports a port
};

bool ShowsFirstRunWelcome(const TFirstRunFacts& facts);

// The facts of the data folder; the port is the bus library's answer.
TFirstRunFacts FirstRunFactsFor(const TProgramFolders& folders, bool portExists);

}  // namespace orvane

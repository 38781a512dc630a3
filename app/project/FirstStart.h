// The first start in the program: when FirstRun decides so, the welcome shows before the
// device search and the user's choice is carried out. Only interactive starts greet;
// unattended runs (--screenshot, --quit-after) start as usual.
#pragma once

#include "project/FirstRun.h"
#include "project/SimulatedDemoBus.h"

#include <functional>
#include <memory>

namespace orvane {

struct TFirstStart {
    QString ProgramDir;
    TProgramFolders Folders;
    // The bus library's answer, asked only when the data folder holds nothing.
    std::function<bool()> PortExists;
    // The window's answer (tests script it).
    std::function<TWelcomeChoice()> AskChoice;
};

// The project to open at start (empty: as usual). "Try the simulated bus" leaves the
// running simulator in `demoBus`, whose owner stops it at the program's end.
QString GreetOnFirstStart(const TFirstStart& start, std::unique_ptr<TSimulatedDemoBus>& demoBus);

}  // namespace orvane

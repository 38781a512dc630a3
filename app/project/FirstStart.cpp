/*
 * Runs the first-start welcome. When the folders hold neither a device list nor a project and no
 * port is reported, the user's choice either picks a project file or starts the simulated demo
 * bus. Choosing to connect an adapter, like every other case, returns an empty name.
 */
#include "project/FirstStart.h"

#include "bus/ComPortDevice.h"
#include "platform/Clock.h"
#include "platform/FileDialogs.h"
#include "platform/MessageBoxes.h"
#include "project/FirstRun.h"

namespace orvane {

namespace {

QString ChooseProject(const TProgramFolders& folders) {
    const std::optional<QString> file = FileDialogs().OpenFile(
        {QStringLiteral("Open a project"), QStringLiteral("Orvane projects (*.xml)|*.xml|All files (*.*)|*.*"),
         QStringLiteral("xml"), folders.ProjectDir});
    return file.value_or(QString());
}

QString StartDemoBus(const TFirstStart& start, std::unique_ptr<TSimulatedDemoBus>& demoBus) {
    demoBus = std::make_unique<TSimulatedDemoBus>(start.ProgramDir, start.Folders, ComPortsFolder());
    TEventLoopWaiter waiter(SystemClock());
    QString error;
    const QString project = demoBus->Start(waiter, error);
    // An empty project name means the start failed; the simulator is released so `demoBus` is
    // empty on return, and the error is shown.
    if (project.isEmpty()) {
        demoBus.reset();
        MessageBoxes().ShowMessage(error, mtError, mbOK);
    }
    return project;
}

}  // namespace

QString GreetOnFirstStart(const TFirstStart& start, std::unique_ptr<TSimulatedDemoBus>& demoBus) {
    // The facts are built with the port set to false, so the bus library's PortExists is asked
    // only once the folders are found empty (the || short-circuits).
    if (!ShowsFirstRunWelcome(FirstRunFactsFor(start.Folders, false)) || start.PortExists())
        return {};
    switch (start.AskChoice()) {
    case TWelcomeChoice::OpenProject:
        return ChooseProject(start.Folders);
    case TWelcomeChoice::TrySimulatedBus:
        return StartDemoBus(start, demoBus);
    case TWelcomeChoice::ConnectAdapter:
        break;
    }
    return {};
}

}  // namespace orvane

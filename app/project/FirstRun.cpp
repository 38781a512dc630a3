/*
 * Gathers the three first-run facts (device list file, any project file, the caller's port answer)
 * and shows the welcome only when all three are false.
 */
#include "project/FirstRun.h"

#include "devices/GlobalDeviceListFile.h"

#include <QDirIterator>
#include <QFileInfo>

namespace orvane {

namespace {

// True when any .xml or .ppf file lies in the folder or one of its subfolders; only the first
// match is looked for.
bool HoldsProject(const QString& folder) {
    QDirIterator projects(folder, {QStringLiteral("*.xml"), QStringLiteral("*.ppf")},
                          QDir::Files, QDirIterator::Subdirectories);
    return projects.hasNext();
}

}  // namespace

bool ShowsFirstRunWelcome(const TFirstRunFacts& facts) {
    return !facts.DeviceListExists && !facts.ProjectExists && !facts.PortExists;
}

TFirstRunFacts FirstRunFactsFor(const TProgramFolders& folders, bool portExists) {
    TFirstRunFacts facts;
    facts.DeviceListExists = QFileInfo::exists(GlobalDeviceListPath(folders.ProgramDir));
    facts.ProjectExists = HoldsProject(folders.ProjectDir);
    facts.PortExists = portExists;
    return facts;
}

}  // namespace orvane

/*
 * Runs the demo simulator as a child process. Start copies the demo project first, then launches
 * the simulator from the program folder and polls until its port link and device list both exist.
 * Stop terminates the process and kills it if it lingers. The destructor calls Stop, so the
 * simulator ends with this object.
 */
#include "project/SimulatedDemoBus.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace orvane {

namespace {

const QString kDemoPort = QStringLiteral("COM7");
const QString kDemoProject = QStringLiteral("Demo.xml");

}  // namespace

TSimulatedDemoBus::TSimulatedDemoBus(const QString& programDir, const TProgramFolders& folders,
                                     const QString& portsDir)
    : programDir_(programDir), folders_(folders), portsDir_(portsDir) {}

TSimulatedDemoBus::~TSimulatedDemoBus() {
    Stop();
}

void TSimulatedDemoBus::Stop() {
    if (!Running())
        return;
    // Terminate only asks the process to end; after five seconds without finishing it is killed,
    // and the second wait gives the kill time to take effect before returning.
    process_.terminate();
    if (!process_.waitForFinished(5'000))
        process_.kill();
    process_.waitForFinished(5'000);
}

// The demo project and its pictures, from the program's "demo" folder; files of the same
// name that the user already has stay as they are.
QString TSimulatedDemoBus::CopyDemoProject(QString& error) const {
    const QDir source(QDir(programDir_).filePath(QStringLiteral("demo")));
    const QDir target(folders_.ProjectDir);
    if (!source.exists(kDemoProject) || !QDir().mkpath(target.path())) {
        error = QStringLiteral("The demo project is missing: ") + source.filePath(kDemoProject);
        return {};
    }
    // Only plain files directly in the demo folder are copied; a name already present is skipped
    // and a failed copy is ignored, so the returned path may be the user's own Demo.xml.
    for (const QString& name : source.entryList(QDir::Files))
        if (!target.exists(name))
            QFile::copy(source.filePath(name), target.filePath(name));
    return target.filePath(kDemoProject);
}

QString TSimulatedDemoBus::Start(TEventWaiter& waiter, QString& error) {
    const QString project = CopyDemoProject(error);
    if (project.isEmpty())
        return {};
    // The ports folder is made before the start, since the wait below looks for the port link
    // inside it.
    QDir().mkpath(portsDir_);
    process_.setProgram(QDir(programDir_).filePath(QStringLiteral("orvane-sim")));
    process_.setArguments({QStringLiteral("demo"), QStringLiteral("--files"), folders_.ProgramDir,
                           QStringLiteral("--ports-dir"), portsDir_});
    // The simulator's standard output goes to the null device rather than piling up unread in this
    // process.
    process_.setStandardOutputFile(QProcess::nullDevice());
    process_.start();
    const QString link = QDir(portsDir_).filePath(kDemoPort);
    const QString deviceList = QDir(folders_.ProgramDir).filePath(QStringLiteral("devicelist.ini"));
    // The wait also ends as soon as the process exits, and Running() is checked again afterwards,
    // so a simulator that wrote its files and then quit still counts as failed and is stopped.
    const bool up = process_.waitForStarted(5'000) &&
                    waiter.WaitUntil([&] {
                        return !Running() || (QFileInfo::exists(link) && QFileInfo::exists(deviceList));
                    }, kStartLimitMs) &&
                    Running();
    if (!up) {
        error = QStringLiteral("The simulated bus did not start: ") + process_.program();
        Stop();
        return {};
    }
    return project;
}

}  // namespace orvane

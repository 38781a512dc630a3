// "Try the simulated bus" from an empty data folder: the simulator comes up beside the
// program with its device list and port, the demo project lies in the projects folder and
// shows good values through the program's core (orvane-cli watch), the greeting would not
// show again, and the simulator goes with its owner.
#include "bus/SessionFixture.h"  // QString in test messages
#include "e2e/SimulatedBus.h"
#include "project/FirstRun.h"
#include "project/SimulatedDemoBus.h"

#include <QProcess>

namespace orvane::testing {
namespace {

// True when a line of `orvane-cli watch` on the project shows every watch good.
bool ProjectShowsEveryValue(const QString& project, const QString& dataDir) {
    QProcess cli;
    cli.start(QStringLiteral(ORVANE_CLI), {"watch", "--port", "COM7", "--project", project, "--every", "500",
                                           "--count", "12", "--data-dir", dataDir});
    cli.waitForFinished(150'000);
    const QStringList lines = QString::fromUtf8(cli.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
    return std::any_of(lines.begin() + (lines.isEmpty() ? 0 : 1), lines.end(), [](const QString& line) {
        return !line.contains(",,") && !line.endsWith(',');
    });
}

TEST(FirstRunDemoBus, StartsTheDemoBusAndProjectInAnEmptyDataFolderAndStopsItAfterwards) {
    TPortsFolder ports;
    QTemporaryDir data;
    const TProgramFolders folders = ProgramFoldersFor(data.path());
    ASSERT_TRUE(ShowsFirstRunWelcome(FirstRunFactsFor(folders, false)));
    const QString programDir = QFileInfo(QStringLiteral(ORVANE_SIM)).absolutePath();
    UiApplication();
    TEventLoopWaiter waiter(SystemClock());
    QString project;
    {
        TSimulatedDemoBus demo(programDir, folders, ports.Path());
        QString error;
        project = demo.Start(waiter, error);
        ASSERT_FALSE(project.isEmpty()) << error.toStdString();
        EXPECT_TRUE(demo.Running());
        EXPECT_TRUE(QFileInfo::exists(project));
        EXPECT_TRUE(QFileInfo::exists(folders.ProjectDir + "/logo.bmp"));
        EXPECT_TRUE(QFileInfo(ports.Path() + "/COM7").isSymLink());
        EXPECT_FALSE(ShowsFirstRunWelcome(FirstRunFactsFor(folders, false)));
        EXPECT_TRUE(ProjectShowsEveryValue(project, data.path()));
        demo.Stop();
        EXPECT_FALSE(demo.Running());
    }
    EXPECT_TRUE(QFileInfo::exists(project));
}

}  // namespace
}  // namespace orvane::testing

// "Try the simulated bus" from an empty data folder: the simulator comes up beside the
// program with its device list and port, the demo project lies in the projects folder, the
// greeting would not show again, and the simulator goes with its owner.
#include "bus/SessionFixture.h"  // QString in test messages
#include "e2e/SimulatedBus.h"
#include "project/FirstRun.h"
#include "project/SimulatedDemoBus.h"

namespace orvane::testing {
namespace {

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
        demo.Stop();
        EXPECT_FALSE(demo.Running());
    }
    EXPECT_TRUE(QFileInfo::exists(project));
}

}  // namespace
}  // namespace orvane::testing

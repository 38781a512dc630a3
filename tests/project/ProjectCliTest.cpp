// orvane-cli project as a user runs it: the real program, its output and exit status.
#include "ProjectFixture.h"
#include "ProjectTestSupport.h"
#include "project/XMLProject.h"

#include <QProcess>
#include <QTemporaryDir>

namespace orvane {
namespace {

// Exit status and the UTF-8 decoded standard output and standard error of one program run.
struct TCliRun {
    int exitCode;
    QString out;
    QString err;
};

// Starts the program at ORVANE_CLI_PATH with the given arguments and waits at most 30 seconds; a
// timeout fails the test, but whatever the process produced is still returned.
TCliRun RunCli(const QStringList& arguments) {
    QProcess process;
    process.start(QStringLiteral(ORVANE_CLI_PATH), arguments);
    EXPECT_TRUE(process.waitForFinished(30000));
    return {process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()),
            QString::fromUtf8(process.readAllStandardError())};
}

TEST(ProjectCli, InfoAndConvert) {
    QTemporaryDir dir;
    TStandaloneProjectHost sample;
    test::FillSampleProject(sample);
    const QString xml = dir.filePath("Boiler.xml");
    // SaveProjectFiles also writes General.xaml beside Boiler.xml, and the General.xaml case below
    // uses that file as one that is not a project.
    ASSERT_TRUE(TXMLProject(sample).SaveProjectFiles(xml));
    TSetData watch;
    watch.Reference = QStringLiteral("T_A");
    const QString legacy = dir.filePath("Old.ppf");
    // One good watch line followed by an unreadable one; info and convert still succeed and count
    // only the good watch.
    test::WriteBytes(legacy, "[ProjectSettings]\r\n# NumberOfObjects=2\r\n" +
                                 test::LegacyLine(watch).toLatin1() + "\r\nram value,broken\r\n");
    struct {
        QStringList arguments;
        int exitCode;
        QStringList lines;  // lines of the output, or the one line of the error
    } cases[] = {
        {{"project", "info", xml},
         0,
         {"project level: 2", "project id: 7", "key: valid", "devices: 2", "  1: Boiler (boiler.lst)",
          "watches: 15 (6 active, 9 passive)"}},
        {{"project", "info", legacy}, 0, {"format: legacy", "watches: 1 (1 active, 0 passive)"}},
        {{"project", "convert", legacy, dir.filePath("New.xml")}, 0, {"converted 1 watches to New.xml"}},
        {{"project", "info", dir.filePath("New.xml")}, 0, {"key: valid", "watches: 1 (1 active, 0 passive)"}},
        {{"project", "info", dir.filePath("General.xaml")}, 2, {"orvane-cli: not a project file: "}},
        {{"project", "info", dir.filePath("none.xml")}, 2, {"orvane-cli: no such file: "}},
        {{"project", "convert", xml, dir.filePath("x.xml")}, 2, {"orvane-cli: not a legacy project (.ppf): "}},
    };
    // A case with exit code 0 needs each expected line to equal a whole output line. A failing
    // case needs a single-line error that begins with the expected text; what follows that prefix
    // is not checked.
    for (const auto& c : cases) {
        const TCliRun run = RunCli(c.arguments);
        const QString what = c.arguments.join(' ');
        EXPECT_EQ(run.exitCode, c.exitCode) << what.toStdString() << run.err.toStdString();
        if (c.exitCode == 0) {
            for (const QString& line : c.lines)
                EXPECT_TRUE(run.out.split('\n').contains(line)) << what.toStdString() << ": " << run.out.toStdString();
        } else {
            EXPECT_TRUE(run.err.startsWith(c.lines.front())) << run.err.toStdString();
            EXPECT_EQ(run.err.count('\n'), 1) << run.err.toStdString();
        }
    }
    EXPECT_TRUE(QFile::exists(legacy));  // a converted project stays in place
}

}  // namespace
}  // namespace orvane

// orvane-cli readout as a script runs it against the demo bus of orvane-sim: the boiler's
// error log as CSV with one row per record, and the refusals for a bus address out of
// range and for a device without a log section.
#include "bus/SessionFixture.h"  // QString in test messages
#include "e2e/SimulatedBus.h"
#include "maintenance/ErrorLogFile.h"

#include <QProcess>
#include <QTemporaryDir>

namespace orvane::testing {
namespace {

struct TReadoutRun {
    int exitCode = -1;
    QString out;
    QString err;
};

TReadoutRun RunReadout(const QString& dataDir, const QStringList& options) {
    QProcess cli;
    cli.start(QStringLiteral(ORVANE_CLI),
              QStringList{"readout", "errorlog", "--port", "com7", "--data-dir", dataDir} + options);
    cli.waitForFinished(300'000);
    return {cli.exitCode(), QString::fromLocal8Bit(cli.readAllStandardOutput()),
            QString::fromLocal8Bit(cli.readAllStandardError())};
}

TEST(CliReadout, ErrorLogOfTheDemoBoilerAndItsRefusals) {
    TSimulatedBus bus;
    ASSERT_TRUE(bus.Start(QStringLiteral("demo")));
    QTemporaryDir out;
    const QString csv = out.filePath("boiler-errors.csv");
    const TReadoutRun run = RunReadout(bus.Files(), {"--device", "1", "--out", csv});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.out, csv + "\n");
    EXPECT_EQ(LoadErrorLogRows(csv).size(), 37u);  // the demo boiler's error records

    const struct {
        QString device;
        int exitCode;
        const char* err;
    } cases[] = {{"300", 2, "orvane-cli: --device must be a bus address 0-255\n"},
                 {"50", 3, "orvane-cli: device 50: No compatible device found\n"}};
    for (const auto& c : cases) {
        const TReadoutRun refused =
            RunReadout(bus.Files(), {"--device", c.device, "--out", out.filePath("x.csv")});
        EXPECT_EQ(refused.exitCode, c.exitCode) << c.device;
        EXPECT_EQ(refused.err, QString::fromLatin1(c.err));
        EXPECT_FALSE(QFile::exists(out.filePath("x.csv")));
    }
}

}  // namespace
}  // namespace orvane::testing

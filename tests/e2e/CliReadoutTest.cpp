// orvane-cli readout and eeprom as a script runs them against the demo bus of orvane-sim:
// the boiler's error log as CSV with one row per record, and the refusals for a bus
// address out of range and for a device without a log section; the boiler's EEPROM read
// into a file equal to the simulator's and written back, with its backup.
#include "bus/SessionFixture.h"  // QString in test messages
#include "e2e/SimulatedBus.h"
#include "maintenance/ErrorLogFile.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>

namespace orvane::testing {
namespace {

struct TReadoutRun {
    int exitCode = -1;
    QString out;
    QString err;
};

TReadoutRun RunCli(const QStringList& arguments) {
    QProcess cli;
    cli.start(QStringLiteral(ORVANE_CLI), arguments);
    cli.waitForFinished(300'000);
    return {cli.exitCode(), QString::fromLocal8Bit(cli.readAllStandardOutput()),
            QString::fromLocal8Bit(cli.readAllStandardError())};
}

TReadoutRun RunReadout(const QString& dataDir, const QStringList& options) {
    return RunCli(QStringList{"readout", "errorlog", "--port", "com7", "--data-dir", dataDir} + options);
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

TEST(CliEeprom, ReadIntoAFileAndWrittenBack) {
    TSimulatedBus bus;
    ASSERT_TRUE(bus.Start(QStringLiteral("demo")));
    QTemporaryDir out;
    const QString image = out.filePath("boiler.bin");
    const QStringList common{"--port", "com7", "--device", "1", "--data-dir", bus.Files()};
    const TReadoutRun read = RunCli(QStringList{"eeprom", "read", "--out", image} + common);
    ASSERT_EQ(read.exitCode, 0) << read.err;
    QFile file(image);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    ASSERT_FALSE(bytes.isEmpty());
    const QString peek = bus.Control(QStringLiteral("peek 1 eeprom 0 %1").arg(bytes.size()));
    EXPECT_EQ(bytes, QByteArray::fromHex(peek.mid(3).toLatin1()));

    const TReadoutRun written = RunCli(QStringList{"eeprom", "write", "--in", image} + common);
    EXPECT_EQ(written.exitCode, 0) << written.err;
    EXPECT_EQ(written.out, image + "\n");
    EXPECT_EQ(QDir(bus.Files() + "/Parameter_files/Backup").entryList(QDir::Files).size(), 1);

    const TReadoutRun missing = RunCli(QStringList{"eeprom", "write", "--in", out.filePath("none.bin")} + common);
    EXPECT_EQ(missing.exitCode, 2);
    EXPECT_EQ(missing.err.count('\n'), 1) << missing.err;
}

}  // namespace
}  // namespace orvane::testing

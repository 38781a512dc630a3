// orvane-cli bus as a script runs it against orvane-sim: the demo bus found and both
// devices confirmed, a bus without controllers, and a port the library does not report.
#include "bus/SessionFixture.h"  // QString in test messages
#include "e2e/SimulatedBus.h"

#include <QProcess>

namespace orvane::testing {
namespace {

struct TCliRun {
    int exitCode = -1;
    QStringList out;
    QString err;
};

TCliRun RunBus(const QString& dataDir, const QStringList& options = {}) {
    QProcess cli;
    cli.start(QStringLiteral(ORVANE_CLI), QStringList{"bus", "--data-dir", dataDir} + options);
    cli.waitForFinished(150'000);
    return {cli.exitCode(),
            QString::fromLocal8Bit(cli.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts),
            QString::fromLocal8Bit(cli.readAllStandardError())};
}

TEST(CliBus, FindsTheDemoDevicesAndPrintsTheirConfirmedListFiles) {
    TSimulatedBus bus;
    ASSERT_TRUE(bus.Start(QStringLiteral("demo")));
    const TCliRun run = RunBus(bus.Files(), {"--port", "com7"});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    const QString boilerFile = bus.Files() + "/ListFiles/Demo_boiler/lst/5E1A3C4D.lst";
    const QString roomFile = bus.Files() + "/ListFiles/Demo_room_unit/lst/7C2E91B5.lst";
    ASSERT_EQ(run.out.size(), 3) << run.out.join('\n').toStdString();
    EXPECT_TRUE(run.out[0] == "1\tDemo boiler\t5E1A 3C4D\t" + boilerFile ||
                run.out[0] == "1[T]\tDemo boiler\t5E1A 3C4D\t" + boilerFile)
        << run.out[0].toStdString();
    // Either master may hold the token ("[T]") when the list is printed.
    EXPECT_TRUE(run.out[1].startsWith("14\t") || run.out[1].startsWith("14[T]\t"))
        << run.out[1].toStdString();
    EXPECT_TRUE(run.out[2].endsWith("\tDemo room unit\t7C2E 91B5\t" + roomFile))
        << run.out[2].toStdString();
}

TEST(CliBus, ABusWithoutListedAnswersOrAPortItDoesNotKnowFails) {
    TSimulatedBus bus;
    QTemporaryDir scenario;
    WriteDemoFiles(bus.Files());
    ASSERT_TRUE(bus.Start(WriteEmptyBus(scenario)));
    const struct {
        QStringList options;
        int exitCode;
        QString err;
    } cases[] = {
        {{}, 3, "orvane-cli: no listed device answered\n"},
        {{"--port", "COM3"}, 2, "orvane-cli: no port COM3\n"},
        {{"--seconds", "0"}, 2, ""},
    };
    for (const auto& c : cases) {
        const TCliRun run = RunBus(bus.Files(), c.options);
        EXPECT_EQ(run.exitCode, c.exitCode) << c.options.join(' ').toStdString();
        EXPECT_EQ(run.err.count('\n'), 1) << run.err.toStdString();
        if (!c.err.isEmpty()) {
            EXPECT_EQ(run.err, c.err);
        }
    }
}

}  // namespace
}  // namespace orvane::testing

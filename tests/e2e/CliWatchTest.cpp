// orvane-cli watch against orvane-sim: the values are the simulator's bytes, fields are
// empty while the port is gone, and a bus where the watched device never answers fails.
#include "bus/SessionFixture.h"  // QString in test messages
#include "e2e/SimulatedBus.h"

#include <QProcess>
#include <QRegularExpression>

namespace orvane::testing {
namespace {

constexpr TMonotonicMs kLineMs = 120'000;

// The address a list file gives a variable, as `orvane-cli resolve` prints it.
QString PeekCommand(const QString& listFile, const QString& reference) {
    QProcess resolve;
    resolve.start(QStringLiteral(ORVANE_CLI), {"resolve", listFile, reference});
    resolve.waitForFinished(30'000);
    const QString text = QString::fromLocal8Bit(resolve.readAllStandardOutput());
    const QRegularExpressionMatch address =
        QRegularExpression(QStringLiteral("0x([0-9A-Fa-f]+)")).match(text);
    return QStringLiteral("peek 1 ram %1 1").arg(address.captured(1).toUInt(nullptr, 16));
}

// The simulator's byte as the watch shows a one-byte RAM value: a decimal number.
QString PeekedValue(const TSimulatedBus& bus, const QString& peek) {
    const QString reply = bus.Control(peek);
    return QString::number(reply.mid(3).toUInt(nullptr, 16));
}

// A running `watch`, read line by line.
struct TWatchRun {
    explicit TWatchRun(const QStringList& arguments) {
        cli.start(QStringLiteral(ORVANE_CLI), QStringList{"watch"} + arguments);
    }
    ~TWatchRun() {
        cli.kill();
        cli.waitForFinished(10'000);
    }
    // The next line that `accept` takes, or an empty list when none comes in time.
    QStringList NextLine(const std::function<bool(const QStringList&)>& accept) {
        QStringList found;
        WaitUntil(
            [&] {
                while (cli.canReadLine()) {
                    const QStringList fields = QString::fromUtf8(cli.readLine()).trimmed().split(',');
                    if (accept(fields)) {
                        found = fields;
                        return true;
                    }
                }
                return cli.state() == QProcess::NotRunning;
            },
            kLineMs);
        return found;
    }
    QProcess cli;
};

TEST(CliWatch, ShowsTheSimulatorsBytesAndNothingWhileThePortIsGone) {
    TSimulatedBus bus;
    ASSERT_TRUE(bus.Start(QStringLiteral("demo")));
    const QString listFile = bus.Files() + "/ListFiles/Demo_boiler/lst/5E1A3C4D.lst";
    const QString variant = PeekCommand(listFile, "S_VARIANT");
    const QString group = PeekCommand(listFile, "DeviceGroup");
    TWatchRun run({"--port", "COM7", "--device", "1", "--ref", "S_VARIANT,DeviceGroup", "--every",
                   "200", "--data-dir", bus.Files()});

    EXPECT_EQ(run.NextLine([](const QStringList&) { return true; }),
              (QStringList{"time", "S_VARIANT", "DeviceGroup"}));
    const QStringList live = run.NextLine([](const QStringList& f) { return f.size() == 3 && !f[1].isEmpty(); });
    ASSERT_EQ(live.size(), 3) << run.cli.readAllStandardError().toStdString();
    EXPECT_TRUE(QDateTime::fromString(live[0], Qt::ISODateWithMs).isValid()) << live[0].toStdString();
    EXPECT_EQ(live[1], PeekedValue(bus, variant));
    EXPECT_EQ(live[2], PeekedValue(bus, group));

    ASSERT_EQ(bus.Control("lose-port COM7").left(2), "ok");
    const QStringList lost = run.NextLine([](const QStringList& f) { return f.size() == 3 && f[1].isEmpty(); });
    EXPECT_EQ(lost.mid(1), (QStringList{"", ""}));
    ASSERT_EQ(bus.Control("return-port COM7").left(2), "ok");
}

TEST(CliWatch, FailsWhenTheWatchedDeviceNeverAnswersOrTheInputIsWrong) {
    TSimulatedBus demo;
    ASSERT_TRUE(demo.Start(QStringLiteral("demo")));
    TSimulatedBus empty;
    QTemporaryDir scenario;
    WriteDemoFiles(empty.Files());
    ASSERT_TRUE(empty.Start(WriteEmptyBus(scenario)));
    const struct {
        const TSimulatedBus& bus;
        QStringList options;
        int exitCode;
    } cases[] = {
        {empty, {"--device", "1", "--ref", "S_VARIANT"}, 3},
        {demo, {"--device", "5", "--ref", "S_VARIANT"}, 3},
        {demo, {"--device", "1"}, 2},
        {demo, {"--device", "1", "--ref", "S_VARIANT", "--project", "Demo.xml"}, 2},
    };
    for (const auto& c : cases) {
        QProcess cli;
        cli.start(QStringLiteral(ORVANE_CLI), QStringList{"watch", "--port", "COM7", "--count", "1",
                                                          "--data-dir", c.bus.Files()} + c.options);
        cli.waitForFinished(150'000);
        EXPECT_EQ(cli.exitCode(), c.exitCode) << c.options.join(' ').toStdString();
        EXPECT_TRUE(cli.readAllStandardOutput().isEmpty()) << c.options.join(' ').toStdString();
    }
}

}  // namespace
}  // namespace orvane::testing

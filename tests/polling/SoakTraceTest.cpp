// The soak trace lists, per update run, the watches that showed a fresh value with the
// bytes behind it; a watch whose bytes are stale stays out.
#include "PollingFixture.h"

#include "polling/SoakTrace.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

namespace orvane::testing {
namespace {

class SoakTraceTest : public ::testing::Test, public TPollingRig {};

QStringList TraceLines(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

TEST_F(SoakTraceTest, ARunListsTheFreshWatchesWithTheirBytes) {
    char name[] = "test";
    char* argv[] = {name, nullptr};
    int argc = 1;
    QCoreApplication application(argc, argv);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("trace.txt"));
    qputenv("ORVANE_SOAK_TRACE", path.toUtf8());
    TSoakTrace::InstallFromEnvironment();
    qunsetenv("ORVANE_SOAK_TRACE");
    ASSERT_NE(TSoakTrace::Active(), nullptr);
    Start();
    TWatchModel& fresh = AddWatch(WatchType::RamValue, 0x120, 2);
    AddWatch(WatchType::RamValue, 0x130);
    cache.Set(Ram(0x120, 2), {0x01, 0xA4});
    cache.Set(Ram(0x130), {7});
    cache.SetFresh(Ram(0x130), false);
    // The run's time is its log line's, taken as the run begins.
    const QByteArray runTime = "run " + QByteArray::number(clock.WallNow().toMSecsSinceEpoch()) + ' ';
    RunCycle();
    delete TSoakTrace::Active();
    EXPECT_EQ(TSoakTrace::Active(), nullptr);

    const QStringList lines = TraceLines(path);
    ASSERT_EQ(lines.size(), 3) << lines.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(lines[0].startsWith(QStringLiteral("start ")));
    EXPECT_TRUE(lines[1].startsWith(QString::fromUtf8(runTime)) &&
                lines[1].endsWith(QStringLiteral(" 1 NotOnBus=1 good=1")))
        << lines[1].toStdString();
    EXPECT_EQ(lines[2], QStringLiteral("good %1 1 0 120 01a4 %2")
                            .arg(fresh.DataRecord.WatchID)
                            .arg(fresh.ActualValue.trimmed()));
}

}  // namespace
}  // namespace orvane::testing

// The communication monitor on a saturated line. The program (its main window, the real
// libbuslink.so) joins a simulated bus at 115,200 baud whose one controller answers at
// once, and keeps 1,000 two-byte watches fresh, so the line is busy nearly all the time.
// The monitor stays open for a minute with autoscroll on, while
//   - a 10 ms probe timer on the GUI thread measures how late it fires (p50, p99, max),
//   - the monitor's rows are counted against the frames of the simulator's line trace,
//   - the monitor's own byte rate (its caption) is compared with the trace's line use.
// Then "Reset counters", Stop and Start, and "Restart communication" each run, and no
// counter the monitor shows may read negative.
//
// Run: bench_monitor_run [SECONDS]   (default 60; offscreen unless QT_QPA_PLATFORM is set)
#include "e2e/SimulatedBus.h"

#include "bus/MonitorForm.h"
#include "line_tally.h"
#include "ui/MainForm.h"

#include <QAction>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QRegularExpression>
#include <QStatusBar>
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <random>
#include <vector>

namespace orvane::testing {
namespace {

constexpr int kBaud = 115'200;
constexpr int kWatches = 1'000;
constexpr int kStation = 100;
constexpr double kBitsPerByte = 11;

QString WriteBusyBus(const QTemporaryDir& folder) {
    const QString path = folder.filePath(QStringLiteral("busy-bus.json"));
    QFile json(path);
    if (json.open(QIODevice::WriteOnly))
        json.write(R"({"baud": 115200, "ports": [{"name": "COM7", "echo": true}],
                       "stations": [{"name": "Boiler", "address": 100, "turnaround_ms": 1}]})");
    return path;
}

// 1,000 distinct two-byte watches scattered over the first 2 KiB of RAM.
void RequestWatches(TBusLibrary& library) {
    std::mt19937 generator(20261213);
    std::vector<std::uint32_t> addresses(1024);
    for (std::uint32_t i = 0; i < addresses.size(); ++i) addresses[i] = i * 2;
    std::shuffle(addresses.begin(), addresses.end(), generator);
    for (int i = 0; i < kWatches; ++i) library.ksCacheRequest(0, kStation, addresses[i], 2);
}

double Percentile(std::vector<double> values, double fraction) {
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    return values[std::min(values.size() - 1, static_cast<std::size_t>(fraction * values.size()))];
}

// Counts the monitor's frame rows stamped inside the trace's window, and its "<n frames
// not shown>" rows, as they arrive.
struct TRowCounter {
    explicit TRowCounter(TMonitorModel& model) : model_(model) {
        QObject::connect(&model, &QAbstractItemModel::rowsInserted,
                         [this](const QModelIndex&, int first, int last) { Count(first, last); });
    }
    void Count(int first, int last) {
        for (int row = first; row <= last; ++row) {
            const TMonitorRow& line = model_.Ring().Row(static_cast<std::size_t>(row));
            if (line.Kind == TMonitorRowKind::NotShown)
                ++notShown;
            else if (line.Kind == TMonitorRowKind::Frame && line.Time >= from && line.Time < to)
                ++frames;
        }
    }
    TMonitorModel& model_;
    std::int64_t from = INT64_MAX;  // wall time, milliseconds since the epoch
    std::int64_t to = INT64_MAX;
    long frames = 0;
    long notShown = 0;
};

// "... Total: 1234 B/s)" in the monitor's caption.
int CaptionTotal(const QString& caption) {
    static const QRegularExpression total(QStringLiteral("Total: (\\d+) B/s"));
    const auto match = total.match(caption);
    return match.hasMatch() ? match.captured(1).toInt() : -1;
}

bool AnyNegative(const TMonitorForm& monitor) {
    static const QRegularExpression negative(QStringLiteral("-\\d"));
    for (const QLabel* panel : monitor.Panels())
        if (panel->text().contains(negative))
            return true;
    return monitor.windowTitle().contains(negative);
}

struct TProgramOnBus {
    explicit TProgramOnBus(const QString& files)
        : form(TMainFormOptions{{LibraryDir(), files}, nullptr, {}}) {
        form.show();
    }
    QAction& Action(const char* name) {
        return *form.findChild<QAction*>(QString::fromLatin1(name));
    }
    bool Connect() {
        return WaitUntil(
            [&] {
                return form.Session().Comm().Connected && !form.SearchForm().Search().searching &&
                       !form.SearchForm().isVisible();
            },
            kSearchMs);
    }
    TMainForm form;
};

int Run(int seconds) {
    UiApplication();
    TSimulatedBus bus;
    QTemporaryDir scenario;
    if (!bus.Start(WriteBusyBus(scenario))) {
        std::fprintf(stderr, "bench_monitor_run: the simulator did not start\n");
        return 1;
    }
    TProgramOnBus program(bus.Files());
    program.form.Start();
    if (!program.Connect()) {
        std::fprintf(stderr, "bench_monitor_run: the search did not find the controller\n");
        return 1;
    }
    RequestWatches(program.form.Session().Library());
    program.form.ShowCommunicationMonitor();
    TMonitorForm& monitor = program.form.Monitor();
    monitor.Autoscroll().setChecked(true);
    TRowCounter rows(monitor.Model());
    WaitUntil([] { return false; }, 2'000);  // the first passes fill the line

    const QString tracePath = scenario.filePath(QStringLiteral("line.trace"));
    bus.Control(QStringLiteral("trace ") + tracePath);
    rows.from = QDateTime::currentMSecsSinceEpoch();
    QElapsedTimer window;
    window.start();

    std::vector<double> lateness;
    std::vector<int> totals;
    QElapsedTimer probeClock;
    probeClock.start();
    qint64 expected = 10;
    QTimer probe;
    probe.setTimerType(Qt::PreciseTimer);
    QObject::connect(&probe, &QTimer::timeout, [&] {
        const qint64 now = probeClock.elapsed();
        lateness.push_back(static_cast<double>(std::max<qint64>(0, now - expected)));
        expected = now + 10;
    });
    probe.start(10);
    QTimer captionReader;
    QObject::connect(&captionReader, &QTimer::timeout,
                     [&] { totals.push_back(CaptionTotal(monitor.windowTitle())); });
    captionReader.start(1'000);
    WaitUntil([] { return false; }, seconds * 1'000);
    probe.stop();
    captionReader.stop();
    bus.Control(QStringLiteral("trace off"));
    rows.to = QDateTime::currentMSecsSinceEpoch();
    const double elapsed = static_cast<double>(window.elapsed()) / 1000.0;
    WaitUntil([] { return false; }, 500);  // the last drain

    if (qEnvironmentVariableIsSet("KEEP_TRACE"))
        QFile::copy(tracePath, qEnvironmentVariable("KEEP_TRACE"));
    std::ifstream trace(tracePath.toStdString());
    const bench::LineTally tally = bench::tallyTrace(trace, 14, kStation, UINT32_MAX);
    const double lineUse = tally.bytes * kBitsPerByte / kBaud / elapsed;
    totals.erase(totals.begin(), totals.begin() + std::min<std::size_t>(2, totals.size()));
    double monitorRate = 0;
    for (int total : totals) monitorRate += total;
    monitorRate = totals.empty() ? 0 : monitorRate / static_cast<double>(totals.size());
    const double monitorLoad = monitorRate * kBitsPerByte / kBaud;

    bool negative = AnyNegative(monitor);
    const auto watchFor = [&](int ms) {
        WaitUntil(
            [&] {
                negative = negative || AnyNegative(monitor);
                return false;
            },
            ms);
    };
    for (QAction* action : monitor.findChildren<QAction*>())
        if (action->text() == QStringLiteral("Reset counters"))
            action->trigger();
    watchFor(2'000);
    program.Action("StopAction").trigger();
    watchFor(1'500);
    program.Action("StartAction").trigger();
    const bool restarted = program.Connect();
    RequestWatches(program.form.Session().Library());
    watchFor(2'000);
    program.Action("RestartCommunicationAction").trigger();
    const bool restartedAgain = program.Connect();
    watchFor(2'000);

    std::printf("monitor open %.1f s at %d baud, %d watches\n", elapsed, kBaud, kWatches);
    std::printf("  line use in the trace        %.1f %% (%u frames, %u bytes)\n", 100 * lineUse,
                tally.frames, tally.bytes);
    std::printf("  monitor frame rows           %ld (%+ld against the trace), not-shown rows %ld\n",
                rows.frames, rows.frames - static_cast<long>(tally.frames), rows.notShown);
    std::printf("  monitor load (caption)       %.1f %% (%.0f B/s)\n", 100 * monitorLoad,
                monitorRate);
    std::printf(
        "  10 ms probe lateness         p50 %.1f ms, p99 %.1f ms, max %.1f ms (%zu ticks)\n",
        Percentile(lateness, 0.5), Percentile(lateness, 0.99), Percentile(lateness, 1.0),
        lateness.size());
    std::printf("  reset, stop/start, restart   %s, reconnected %s/%s\n",
                negative ? "a NEGATIVE counter was shown" : "no negative counter",
                restarted ? "yes" : "no", restartedAgain ? "yes" : "no");
    return negative || !restarted || !restartedAgain ? 1 : 0;
}

}  // namespace
}  // namespace orvane::testing

int main(int argc, char** argv) {
    const int seconds = argc > 1 ? std::max(5, std::atoi(argv[1])) : 60;
    return orvane::testing::Run(seconds);
}

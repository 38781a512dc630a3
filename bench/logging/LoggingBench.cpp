// Figures of the data log and the chart's point store:
// - reading 1 M lines x 10 values, beside a plain std::from_chars pass over the same
//   bytes (the floor: splitting at ";" and parsing, nothing else);
// - a redraw of 1 M points in view thinned to 1,000 pixel columns (budget 16 ms);
// - 20 series x 432,000 points: one pan step redraws all of them (budget 16 ms); the
//   store holds 16 bytes per point;
// - one update run's line of 100 logged watches on the GUI thread (budget 0.5 ms);
// - the writer thread appending lines against plain write() calls.
#include "logging/DataLog.h"
#include "logging/LogHeader.h"
#include "logging/LogReader.h"
#include "logging/PointStore.h"
#include "polling/WatchStatus.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <charconv>
#include <fcntl.h>
#include <memory>
#include <unistd.h>

namespace orvane {
namespace {

constexpr int kLines = 1'000'000;
constexpr int kValues = 10;

const std::string& LargeLog() {
    // Built once, on first call, and shared by BM_ReadLog and BM_PlainFromChars so both parse the
    // same bytes; each calls it before its timed loop.
    static const std::string bytes = [] {
        TLogHeaderInfo info;
        for (int i = 0; i < kValues; ++i)
            info.Watches.append({"R", QString("Value %1").arg(i), "ram value", 1, i, 0, 2, 1});
        std::string text = LogBytes(LogHeaderLines(info)).toStdString();
        // About 100 bytes per line, so the text grows without repeated reallocation.
        text.reserve(static_cast<std::size_t>(kLines) * 100);
        char line[256];
        for (int i = 0; i < kLines; ++i) {
            // Lines are 100 ms apart. For example, i = 36,001 gives ms = 3,600,100 and the time
            // "01:00:00.100".
            const int ms = i * 100;
            int n = std::snprintf(line, sizeof line, "\"01/02/2026\";\"%02d:%02d:%02d.%03d\"", ms / 3'600'000 % 24,
                                  ms / 60'000 % 60, ms / 1000 % 60, ms % 1000);
            for (int v = 0; v < kValues; ++v)
                n += std::snprintf(line + n, sizeof line - static_cast<std::size_t>(n), ";\"%d,%d\"", (i + v) % 200, v);
            text.append(line, static_cast<std::size_t>(n)).append("\r\n");
        }
        return text;
    }();
    return bytes;
}

// Discards every row; DoNotOptimize keeps the time and the cells from being optimised away.
class TNullRows : public TLogRowSink {
public:
    void AddRow(double time, const std::vector<TLogCell>& cells) override {
        benchmark::DoNotOptimize(time);
        benchmark::DoNotOptimize(cells.data());
    }
};

void BM_ReadLog(benchmark::State& state) {
    const std::string& bytes = LargeLog();
    for (auto _ : state) {
        TNullRows rows;
        benchmark::DoNotOptimize(ReadLogFile(bytes, rows).Rows);
    }
    state.SetItemsProcessed(state.iterations() * kLines);
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(bytes.size()));
}
BENCHMARK(BM_ReadLog)->Unit(benchmark::kMillisecond);

// The floor: every field after the two time fields parsed by from_chars, nothing else.
void BM_PlainFromChars(benchmark::State& state) {
    const std::string& bytes = LargeLog();
    for (auto _ : state) {
        double sum = 0;
        const char* p = bytes.data();
        const char* end = p + bytes.size();
        while (p < end) {
            // Lines end in "\r\n", so splitting at '\n' leaves the '\r' in the last field.
            const char* lineEnd = static_cast<const char*>(std::memchr(p, '\n', static_cast<std::size_t>(end - p)));
            if (!lineEnd)
                lineEnd = end;
            int field = 0;
            for (const char* f = p; f < lineEnd; ++field) {
                const char* next = static_cast<const char*>(std::memchr(f, ';', static_cast<std::size_t>(lineEnd - f)));
                if (!next)
                    next = lineEnd;
                double value = 0;
                // Fields 0 and 1 are the date and time, and empty fields are skipped. f + 1 steps
                // past the opening quote, and from_chars stops at the first character that is not
                // part of a number, so "7,2" yields 7.
                if (field >= 2 && f + 1 < next)
                    std::from_chars(f + 1, next, value);
                sum += value;
                f = next + 1;
            }
            // After a last line without '\n', lineEnd is end, p moves past it, and the loop stops.
            p = lineEnd + 1;
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * kLines);
}
BENCHMARK(BM_PlainFromChars)->Unit(benchmark::kMillisecond);

TPointStore FilledStore(std::size_t points) {
    TPointStore store(points);
    for (std::size_t i = 0; i < points; ++i)
        store.Add(static_cast<double>(i) * 0.1, static_cast<double>((i * 7919) % 1000));
    return store;
}

void BM_ThinMillionPoints(benchmark::State& state) {
    const TPointStore store = FilledStore(1'000'000);
    std::vector<double> xs, ys;
    for (auto _ : state) {
        // The window covers every point and thins it to 1,000 columns; xs and ys are reused across
        // iterations.
        store.Thin(0, 100'000, 1'000, xs, ys);
        benchmark::DoNotOptimize(xs.data());
    }
    state.counters["points_out"] = static_cast<double>(xs.size());
}
BENCHMARK(BM_ThinMillionPoints)->Unit(benchmark::kMillisecond);

void BM_PanTwentySeries(benchmark::State& state) {
    std::vector<TPointStore> stores;
    for (int s = 0; s < 20; ++s)
        stores.push_back(FilledStore(432'000));
    std::vector<double> xs, ys;
    double from = 0;
    for (auto _ : state) {
        // 432,000 points span x from 0 to 43,200, and the window is 21,600 wide. from climbs to at
        // most 20,050 before resetting to 0, so the window ends by 41,650, inside the data.
        from = from > 20'000 ? 0 : from + 50;  // one pan step over a 6 h window
        for (const TPointStore& store : stores)
            store.Thin(from, from + 21'600, 1'000, xs, ys);
        benchmark::DoNotOptimize(xs.data());
    }
    // Computed as two doubles per point, not measured from the store.
    state.counters["bytes_per_point"] = 2.0 * sizeof(double);
}
BENCHMARK(BM_PanTwentySeries)->Unit(benchmark::kMillisecond);

// Supplies fixed settings and no devices, and answers the comment prompt with "bench".
class TBenchLogHost : public TDataLogHost {
public:
    TLogSettings Settings;
    TLogSettings& LogSettings() override { return Settings; }
    QList<TLogDevice> LogDevices() override { return {}; }
    QString ProgramVersion() override { return "1.0.0.0"; }
    void SaveProjectSettings(const QString&) override {}
    std::optional<QString> AskComment(const QString&) override { return QString("bench"); }
    QString LogFileDir() override { return {}; }
};

void BM_DataLogRunHundredWatches(benchmark::State& state) {
    int argc = 0;
    // Declared first, so it is destroyed after every object below.
    QCoreApplication app(argc, nullptr);
    QTemporaryDir dir;
    TBenchLogHost host;
    TDiskLoggerThread writer(dir.filePath("trace.log"));
    writer.Start();
    TManualClock clock;
    TDataLog log(host, writer, clock);
    // The unique_ptrs own the watches, while active holds raw pointers into them; the watches must
    // outlive every log call.
    std::vector<std::unique_ptr<TWatchModel>> watches;
    TWatchList active;
    for (int i = 0; i < 100; ++i) {
        auto watch = std::make_unique<TWatchModel>();
        watch->DataRecord.Description = QString("Watch %1").arg(i);
        watch->DataRecord.Log = true;
        // Every third watch has Format 0 and is logged with the hex text "1F"; the rest are logged
        // with "21.5".
        watch->DataRecord.Format = i % 3 == 0 ? 0 : 2;
        active << watch.get();
        watches.push_back(std::move(watch));
    }
    // Legend, file and logging-on are set in this order before the first LogValue.
    log.UpdateLogLegend(active);
    log.CreateLogFile(dir.filePath("bench_001.csv"), QString("bench"));
    log.SetLoggingOn(true);
    const QString value = "21.5", hex = "1F";
    for (auto _ : state) {
        for (const auto& watch : watches)
            log.LogValue(*watch, watch->DataRecord.Format == 0 ? hex : value, WatchStatus::Good);
        // Closes one update run's line at the wall time. Advancing the clock by 100 gives the next
        // run a later time.
        log.RunComplete(clock.WallNow());
        clock.Advance(100);
    }
    writer.Stop();
}
BENCHMARK(BM_DataLogRunHundredWatches)->Unit(benchmark::kMicrosecond);

constexpr int kWriterLines = 100'000;
// 120 bytes of 'x' with no line end.
const QByteArray kLine(120, 'x');

void BM_WriterThread(benchmark::State& state) {
    QTemporaryDir dir;
    const QString name = dir.filePath("w.csv");
    for (auto _ : state) {
        // Created, started and stopped inside each iteration, so the time includes starting and
        // stopping the writer.
        TDiskLoggerThread writer(dir.filePath("trace.log"));
        writer.Start();
        writer.CreateFile(name, "head\r\n");
        for (int i = 0; i < kWriterLines; ++i)
            writer.AppendLine(name, kLine);
        writer.Stop();
    }
    // Counts only the appended lines, not the header.
    state.SetBytesProcessed(state.iterations() * kWriterLines * kLine.size());
}
BENCHMARK(BM_WriterThread)->Unit(benchmark::kMillisecond);

void BM_PlainWrite(benchmark::State& state) {
    QTemporaryDir dir;
    const QByteArray name = dir.filePath("p.csv").toLocal8Bit();
    for (auto _ : state) {
        // O_TRUNC empties the file for each iteration. The fdatasync before close puts the flush
        // to disk inside the floor's time.
        const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_APPEND, 0644);
        for (int i = 0; i < kWriterLines; ++i)
            benchmark::DoNotOptimize(::write(fd, kLine.constData(), static_cast<std::size_t>(kLine.size())));
        ::fdatasync(fd);
        ::close(fd);
    }
    state.SetBytesProcessed(state.iterations() * kWriterLines * kLine.size());
}
BENCHMARK(BM_PlainWrite)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace orvane

BENCHMARK_MAIN();

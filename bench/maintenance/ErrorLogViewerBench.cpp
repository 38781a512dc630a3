// Figures of the error-log viewer on a 100 MB CSV file (budget 100 ms):
// - a readout's file: the header, then a million rows, of which the viewer shows 300;
// - a file whose header line never comes: all of it is passed over and nothing is shown;
// - the floor: reading the same 100 MB with plain read() calls.
#include "maintenance/ErrorLogFile.h"

#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

namespace orvane {
namespace {

constexpr qint64 kFileBytes = 100LL * 1024 * 1024;

QString WriteLog(const QString& name, bool header) {
    static QTemporaryDir dir;
    const QString path = dir.filePath(name);
    if (QFile::exists(path))
        return path;
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return {};
    QByteArray text = header ? QByteArray("sep=;\r\nTimeStamp(UTC);Error Number\r\n") : QByteArray("sep=;\r\n");
    for (int row = 0; text.size() < kFileBytes; ++row) {
        text += "2026-01-02 03:04:";
        text += QByteArray::number(row % 60).rightJustified(2, '0');
        text += ";E";
        text += QByteArray::number(row % 999);
        text += "\r\n";
    }
    file.write(text);
    return path;
}

void BM_ViewerLoadsAReadout(benchmark::State& state) {
    const QString path = WriteLog(QStringLiteral("errorlog.csv"), true);
    for (auto _ : state) {
        const std::vector<TErrorLogRow> rows = LoadErrorLogRows(path);
        benchmark::DoNotOptimize(rows.data());
        if (rows.size() != std::size_t(kMaxErrorLogRows))
            state.SkipWithError("the viewer did not show its rows");
    }
}
BENCHMARK(BM_ViewerLoadsAReadout)->Unit(benchmark::kMillisecond);

void BM_ViewerReadsAFileWithoutHeader(benchmark::State& state) {
    const QString path = WriteLog(QStringLiteral("noheader.csv"), false);
    for (auto _ : state) {
        const std::vector<TErrorLogRow> rows = LoadErrorLogRows(path);
        benchmark::DoNotOptimize(rows.data());
    }
    state.SetBytesProcessed(state.iterations() * kFileBytes);
}
BENCHMARK(BM_ViewerReadsAFileWithoutHeader)->Unit(benchmark::kMillisecond);

void BM_PlainRead(benchmark::State& state) {
    const QString path = WriteLog(QStringLiteral("noheader.csv"), false);
    std::vector<char> buffer(1 << 16);
    for (auto _ : state) {
        const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY);
        while (::read(fd, buffer.data(), buffer.size()) > 0) benchmark::ClobberMemory();
        ::close(fd);
    }
    state.SetBytesProcessed(state.iterations() * kFileBytes);
}
BENCHMARK(BM_PlainRead)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace orvane

BENCHMARK_MAIN();

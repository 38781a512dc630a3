/*
 * Records long runs for later comparison. The watch reader calls FreshRead for each fresh cache
 * read. At the end of a run the update cycle calls RunComplete, which writes the reads still
 * relevant and forgets them. Separately, a precise 20 ms timer measures how late the GUI thread
 * runs. At most one trace exists; a file-static pointer holds it, and the application object owns
 * it.
 */
#include "polling/SoakTrace.h"

#include "polling/WatchStatus.h"

#include <QCoreApplication>
#include <QDateTime>
#include <map>

namespace orvane {

namespace {

constexpr int kBeatMs = 20;
constexpr qint64 kStallMs = 100;
// 10 000 / 20 = 500 beats, so a summary is written about every 10 s.
constexpr int kBeatsPerSummary = 10'000 / kBeatMs;

TSoakTrace* installed = nullptr;

QByteArray Now() {
    return QByteArray::number(QDateTime::currentMSecsSinceEpoch());
}

QByteArray Hex(std::uint32_t number) {
    return QByteArray::number(number, 16);
}

// " STATUS=COUNT" for every status among the active watches (spaces as "_").
QByteArray StatusCounts(const TWatchList& activeElements) {
    // A std::map keeps the statuses sorted, so the counts appear in the same order from run to
    // run.
    std::map<QString, int> counts;
    for (const TWatchModel* element : activeElements)
        ++counts[element->Status];
    QByteArray text;
    for (const auto& [status, count] : counts)
        text += ' ' + QString(status).replace(QLatin1Char(' '), QLatin1Char('_')).toUtf8() + '=' +
                QByteArray::number(count);
    return text;
}

}  // namespace

TSoakTrace* TSoakTrace::Active() {
    return installed;
}

void TSoakTrace::InstallFromEnvironment() {
    const QString file = qEnvironmentVariable("ORVANE_SOAK_TRACE");
    // A second call, or no variable set, leaves things as they are.
    if (file.isEmpty() || installed != nullptr)
        return;
    installed = new TSoakTrace(file);
    // The application object deletes the trace at teardown, and the destructor then clears the
    // installed pointer.
    installed->setParent(QCoreApplication::instance());
}

TSoakTrace::TSoakTrace(const QString& file) : file_(file) {
    // A failed open only warns; the trace stays installed and the timer still starts.
    if (!file_.open(QIODevice::Append | QIODevice::Text))
        qWarning("soak trace: cannot open %s", qPrintable(file));
    Write("start " + Now() + ' ' + QByteArray::number(QCoreApplication::applicationPid()) + '\n');
    heartbeat_.setTimerType(Qt::PreciseTimer);
    connect(&heartbeat_, &QTimer::timeout, this, &TSoakTrace::Beat);
    heartbeat_.start(kBeatMs);
    sinceBeat_.start();
}

TSoakTrace::~TSoakTrace() {
    if (installed == this)
        installed = nullptr;
}

void TSoakTrace::FreshRead(const TWatchModel& element, const TMemoryRange& range,
                           std::span<const std::uint8_t> bytes) {
    // The QByteArray copies the bytes, so the reader can reuse its buffer for the next watch.
    reads_.push_back({&element, range,
                      QByteArray(reinterpret_cast<const char*>(bytes.data()),
                                 static_cast<qsizetype>(bytes.size()))});
}

void TSoakTrace::RunComplete(const QDateTime& runTime, const TWatchList& activeElements) {
    QByteArray lines;
    int good = 0;
    for (const TRead& read : reads_) {
        // A message box during the run may have let a watch go.
        if (!activeElements.contains(read.Element))
            continue;
        const TWatchModel& element = *read.Element;
        // Status is checked at the end of the run, so only watches still "good" then get a line.
        if (element.Status != WatchStatus::Good)
            continue;
        ++good;
        lines += "good " + QByteArray::number(element.DataRecord.WatchID) + ' ' +
                 QByteArray::number(read.Range.DeviceAddress) + ' ' +
                 QByteArray::number(read.Range.MemoryType) + ' ' + Hex(read.Range.Address) + ' ' +
                 read.Bytes.toHex() + ' ' + element.ActualValue.trimmed().toUtf8() + '\n';
    }
    // Cleared so the next run starts with no reads.
    reads_.clear();
    // The run line comes first, and its count equals the number of "good" lines after it.
    Write("run " + QByteArray::number(runTime.toMSecsSinceEpoch()) + ' ' +
          QByteArray::number(good) + StatusCounts(activeElements) + '\n' + lines);
}

void TSoakTrace::Beat() {
    // restart returns the time since the last beat; subtracting the 20 ms period leaves the delay.
    // 150 ms elapsed gives a gap of 130, which is over 100, so a stall line is written.
    const qint64 gap = sinceBeat_.restart() - kBeatMs;
    longestGap_ = std::max(longestGap_, gap);
    if (gap > kStallMs)
        Write("stall " + Now() + ' ' + QByteArray::number(gap) + '\n');
    // Every 500th beat writes the longest gap and starts a new window.
    if (++beats_ < kBeatsPerSummary)
        return;
    Write("beat " + Now() + ' ' + QByteArray::number(longestGap_) + '\n');
    beats_ = 0;
    longestGap_ = 0;
}

void TSoakTrace::Write(const QByteArray& text) {
    file_.write(text);
    // Flushed after each write, so nothing waits in QFile's buffer if the process dies.
    file_.flush();
}

}  // namespace orvane

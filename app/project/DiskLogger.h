// The disk logger thread: every write of the trace file and of the data log goes through
// its queue, so the GUI thread builds lines and never waits on the disk. Jobs run in
// queue order: trace lines, data lines appended to an existing log file (never creating
// one), whole files written atomically (a new log file, a rollover, a changed comment).
// It sleeps on a condition variable until work arrives, opens a file per batch, syncs
// data lines at least once a second and runs at a low priority. A failed job is
// reported through the error receiver, once: later lines for that file are dropped until
// the file is created afresh. The queue is bounded. Stopping drains the queue, closes and
// joins; a disk that hangs longer than the stop limit is left behind, never killed.
#pragma once

#include "logging/LogDisk.h"

#include <QByteArray>
#include <QString>
#include <chrono>
#include <functional>
#include <memory>

namespace orvane {

struct TDiskLoggerError {
    enum class TJob { Append, Create, Rewrite };
    TJob Job = TJob::Append;
    QString Path;
};

using TDiskErrorReceiver = std::function<void(const TDiskLoggerError& error)>;
// A rewrite: the new file from the old one; empty refuses (reported as an error).
using TFileEdit = std::function<QByteArray(const QByteArray& old)>;

class TDiskLoggerThread {
public:
    static constexpr std::size_t kQueueLimit = 100'000;
    static constexpr std::chrono::milliseconds kStopLimit{10'000};

    explicit TDiskLoggerThread(QString traceFileName, TLogDisk& disk = SystemLogDisk());
    ~TDiskLoggerThread();
    TDiskLoggerThread(const TDiskLoggerThread&) = delete;
    TDiskLoggerThread& operator=(const TDiskLoggerThread&) = delete;

    // False when the thread could not be created ("Cannot create disk logger thread").
    bool Start();
    // Safe from any thread. A full queue drops the line (trace) or refuses (false).
    void Enqueue(const QString& line);
    bool AppendLine(const QString& path, const QByteArray& bytes);
    bool CreateFile(const QString& path, const QByteArray& bytes);
    bool RewriteFile(const QString& path, TFileEdit edit);
    // Called on the writer thread; the receiver posts to its own thread. Empty: none.
    void SetErrorReceiver(TDiskErrorReceiver receiver);
    // Writes what is queued, then ends the thread and joins it. Idempotent.
    void Stop(std::chrono::milliseconds limit = kStopLimit);
    bool Running() const;

private:
    struct TState;
    std::shared_ptr<TState> state_;
};

// The trace file beside the INI file: the same name with ".log".
QString TraceFileNameFor(const QString& iniFileName);

}  // namespace orvane

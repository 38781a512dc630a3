// The disk logger thread: takes trace lines from its queue and appends them to the trace
// file (the program's name with ".log"), opening and closing the file for each batch, so
// a crash loses at most the batch being written. It runs at the lowest priority, sleeps
// until a line arrives or it is told to stop, and is always joined: it never ends in the
// middle of a write or while holding its lock.
#pragma once

#include <QString>
#include <QStringList>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

namespace orvane {

class TDiskLoggerThread {
public:
    explicit TDiskLoggerThread(QString traceFileName);
    ~TDiskLoggerThread();
    TDiskLoggerThread(const TDiskLoggerThread&) = delete;
    TDiskLoggerThread& operator=(const TDiskLoggerThread&) = delete;

    // False when the thread could not be created ("Cannot create disk logger thread").
    bool Start();
    // Safe from any thread.
    void Enqueue(const QString& line);
    // Writes what is queued, then ends the thread and joins it. Idempotent.
    void Stop();
    bool Running() const { return worker_.joinable(); }

private:
    void Run();
    void Append(const QStringList& lines);

    const QString traceFileName_;
    std::mutex lock_;
    std::condition_variable wake_;
    std::deque<QString> queue_;
    bool stopRequested_ = false;
    std::thread worker_;
};

// The trace file beside the INI file: the same name with ".log".
QString TraceFileNameFor(const QString& iniFileName);

}  // namespace orvane

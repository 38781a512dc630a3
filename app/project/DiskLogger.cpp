/*
 * Runs all file writes on one worker thread fed by a mutex-guarded queue. The public methods push
 * jobs. The worker drains the whole queue at once, merges neighbouring trace lines and
 * neighbouring appends to one file into single writes, and flushes appended files at most once per
 * kSyncEvery. The state both sides share sits in a TState held by shared_ptr, so a worker that
 * Stop detaches keeps it alive.
 */
#include "project/DiskLogger.h"

#include "platform/TextFile.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <sys/resource.h>
#include <unistd.h>
#include <system_error>
#include <thread>
#include <vector>

namespace orvane {

namespace {

enum class TJobKind { Trace, Append, Create, Rewrite };

struct TJob {
    TJobKind Kind = TJobKind::Trace;
    QString Path;  // or the trace line
    QByteArray Bytes;
    TFileEdit Edit;
};

// The longest time appended data lines stay unflushed, and the wake-up period while any are
// pending.
constexpr std::chrono::milliseconds kSyncEvery{1000};

// Low, but not idle: an idle-class thread starves on a busy machine, and the data log's
// lines must still reach the disk.
void LowPriority() {
    constexpr int kNiceness = 10;
    // gettid makes the niceness apply to this thread alone rather than the whole process. The
    // call's result is not checked.
    setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), kNiceness);
}

}  // namespace

struct TDiskLoggerThread::TState {
    TState(QString trace, TLogDisk& disk) : TraceFile(std::move(trace)), Disk(disk) {}

    const QString TraceFile;
    TLogDisk& Disk;
    std::mutex Lock;
    std::condition_variable Wake;
    std::condition_variable Finished;
    std::deque<TJob> Queue;
    bool StopRequested = false;
    bool Done = false;
    std::thread Worker;
    std::mutex ReceiverLock;
    TDiskErrorReceiver Receiver;
    // Writer thread only.
    QSet<QString> FailedFiles;
    // Appended paths not yet flushed. While it is non-empty the worker wakes on a timer instead of
    // waiting with no limit.
    QSet<QString> Unsynced;
    std::chrono::steady_clock::time_point LastSync = std::chrono::steady_clock::now();

    bool Push(TJob job);
    void Run();
    void RunBatch(std::vector<TJob>& batch);
    void AppendRun(const QString& path, const QByteArray& bytes);
    void Replace(const TJob& job);
    void SyncPending(bool force);
    void Report(TDiskLoggerError::TJob job, const QString& path);
};

bool TDiskLoggerThread::TState::Push(TJob job) {
    bool wasEmpty = false;
    {
        const std::lock_guard<std::mutex> guard(Lock);
        // At kQueueLimit the job is refused. Enqueue ignores the result, so a trace line is
        // dropped.
        if (Queue.size() >= kQueueLimit)
            return false;
        wasEmpty = Queue.empty();
        Queue.push_back(std::move(job));
    }
    // The thread sleeps only on an empty queue: waking it for every line costs a system
    // call per line.
    if (wasEmpty)
        Wake.notify_one();
    return true;
}

void TDiskLoggerThread::TState::Run() {
    LowPriority();
    for (;;) {
        std::vector<TJob> batch;
        bool stopping = false;
        {
            std::unique_lock<std::mutex> guard(Lock);
            const auto ready = [this] { return StopRequested || !Queue.empty(); };
            if (Unsynced.isEmpty())
                Wake.wait(guard, ready);
            else
                Wake.wait_for(guard, kSyncEvery, ready);
            // The whole queue is taken under the lock and written after the lock is released, so
            // producers never wait on the disk.
            while (!Queue.empty()) {
                batch.push_back(std::move(Queue.front()));
                Queue.pop_front();
            }
            // The flag is read in the same locked section as the drain, so every job queued before
            // Stop set the flag is in this final batch.
            stopping = StopRequested;
        }
        RunBatch(batch);
        // When stopping, pending appends are flushed even if a second has not yet passed since the
        // last flush.
        SyncPending(stopping);
        if (stopping)
            break;
    }
    // Done is set under Lock so that Stop's predicate wait cannot miss it.
    const std::lock_guard<std::mutex> guard(Lock);
    Done = true;
    Finished.notify_all();
}

void TDiskLoggerThread::TState::RunBatch(std::vector<TJob>& batch) {
    std::size_t i = 0;
    while (i < batch.size()) {
        const TJob& job = batch[i];
        // Consecutive jobs of one file are one write.
        QByteArray bytes;
        std::size_t next = i;
        // Example: Trace a, Trace b, Append f x, Append f y, Append g z, Create h becomes one
        // trace write "a\r\nb\r\n", one append "xy" to f, one append "z" to g, then h on its own.
        while (next < batch.size() && batch[next].Kind == job.Kind &&
               (job.Kind == TJobKind::Trace || (job.Kind == TJobKind::Append && batch[next].Path == job.Path))) {
            if (job.Kind == TJobKind::Trace)
                bytes += EncodeWindows1252(batch[next].Path) + "\r\n";
            else
                bytes += batch[next].Bytes;
            ++next;
        }
        if (job.Kind == TJobKind::Trace) {
            Disk.AppendCreating(TraceFile, bytes);
        } else if (job.Kind == TJobKind::Append) {
            AppendRun(job.Path, bytes);
        } else {
            Replace(job);
            // Create and Rewrite never merge, because the loop above takes none of them, so step
            // past exactly this job.
            next = i + 1;
        }
        i = next;
    }
}

void TDiskLoggerThread::TState::AppendRun(const QString& path, const QByteArray& bytes) {
    if (FailedFiles.contains(path))
        return;
    // LastSync is shared by all files, so at most one flushing append happens per second across
    // the whole log; the rest wait for SyncPending.
    const bool sync = std::chrono::steady_clock::now() - LastSync >= kSyncEvery;
    if (!Disk.AppendExisting(path, bytes, sync)) {
        FailedFiles.insert(path);
        Report(TDiskLoggerError::TJob::Append, path);
        return;
    }
    if (sync) {
        LastSync = std::chrono::steady_clock::now();
        Unsynced.remove(path);
    } else {
        Unsynced.insert(path);
    }
}

void TDiskLoggerThread::TState::Replace(const TJob& job) {
    QByteArray bytes = job.Bytes;
    if (job.Kind == TJobKind::Rewrite) {
        const auto old = Disk.ReadAll(job.Path);
        // A missing old file, or an edit that returns empty, refuses the job. It is reported as
        // Rewrite and nothing is written.
        bytes = old ? job.Edit(*old) : QByteArray();
        if (bytes.isEmpty()) {
            Report(TDiskLoggerError::TJob::Rewrite, job.Path);
            return;
        }
    }
    if (!Disk.WriteAtomic(job.Path, bytes)) {
        Report(job.Kind == TJobKind::Create ? TDiskLoggerError::TJob::Create : TDiskLoggerError::TJob::Rewrite,
               job.Path);
        return;
    }
    // A successful whole-file write clears the failure mark, so appends to this path resume, and
    // it leaves nothing unflushed.
    FailedFiles.remove(job.Path);
    Unsynced.remove(job.Path);
}

void TDiskLoggerThread::TState::SyncPending(bool force) {
    if (Unsynced.isEmpty())
        return;
    if (!force && std::chrono::steady_clock::now() - LastSync < kSyncEvery)
        return;
    for (const QString& path : std::as_const(Unsynced)) {
        // Appending no bytes with sync requested is how earlier unflushed appends are flushed.
        // Paths that already failed are skipped.
        if (!FailedFiles.contains(path) && !Disk.AppendExisting(path, {}, true)) {
            FailedFiles.insert(path);
            Report(TDiskLoggerError::TJob::Append, path);
        }
    }
    Unsynced.clear();
    LastSync = std::chrono::steady_clock::now();
}

void TDiskLoggerThread::TState::Report(TDiskLoggerError::TJob job, const QString& path) {
    // Runs on the worker thread. ReceiverLock stops SetErrorReceiver from swapping the receiver in
    // the middle of a call.
    const std::lock_guard<std::mutex> guard(ReceiverLock);
    if (Receiver)
        Receiver({job, path});
}

QString TraceFileNameFor(const QString& iniFileName) {
    // completeBaseName drops only the last suffix: "/cfg/app.v2.ini" gives "/cfg/app.v2.log".
    const QFileInfo ini(iniFileName);
    return ini.dir().filePath(ini.completeBaseName() + QStringLiteral(".log"));
}

TDiskLoggerThread::TDiskLoggerThread(QString traceFileName, TLogDisk& disk)
    : state_(std::make_shared<TState>(std::move(traceFileName), disk)) {}

TDiskLoggerThread::~TDiskLoggerThread() {
    Stop();
}

bool TDiskLoggerThread::Start() {
    // If the thread is already running there is nothing to do. Otherwise the flags are reset so a
    // stopped logger can start again.
    if (state_->Worker.joinable())
        return true;
    {
        const std::lock_guard<std::mutex> guard(state_->Lock);
        state_->StopRequested = false;
        state_->Done = false;
    }
    try {
        // The thread shares the state: when a hung disk makes Stop leave it behind, what
        // it still touches stays alive.
        state_->Worker = std::thread([state = state_] { state->Run(); });
    } catch (const std::system_error&) {
        return false;
    }
    return true;
}

bool TDiskLoggerThread::Running() const {
    return state_->Worker.joinable();
}

void TDiskLoggerThread::Enqueue(const QString& line) {
    state_->Push({TJobKind::Trace, line, {}, {}});
}

bool TDiskLoggerThread::AppendLine(const QString& path, const QByteArray& bytes) {
    return state_->Push({TJobKind::Append, path, bytes, {}});
}

bool TDiskLoggerThread::CreateFile(const QString& path, const QByteArray& bytes) {
    return state_->Push({TJobKind::Create, path, bytes, {}});
}

bool TDiskLoggerThread::RewriteFile(const QString& path, TFileEdit edit) {
    return state_->Push({TJobKind::Rewrite, path, {}, std::move(edit)});
}

void TDiskLoggerThread::SetErrorReceiver(TDiskErrorReceiver receiver) {
    const std::lock_guard<std::mutex> guard(state_->ReceiverLock);
    state_->Receiver = std::move(receiver);
}

void TDiskLoggerThread::Stop(std::chrono::milliseconds limit) {
    if (!state_->Worker.joinable())
        return;
    std::unique_lock<std::mutex> guard(state_->Lock);
    state_->StopRequested = true;
    state_->Wake.notify_one();
    // Waits at most limit for the worker to finish its final batch. On timeout the thread is
    // detached rather than joined, and Running then reports false.
    const bool finished = state_->Finished.wait_for(guard, limit, [this] { return state_->Done; });
    guard.unlock();
    if (finished)
        state_->Worker.join();
    else
        state_->Worker.detach();
}

}  // namespace orvane

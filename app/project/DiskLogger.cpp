#include "project/DiskLogger.h"

#include "platform/TextFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <pthread.h>
#include <sched.h>
#include <system_error>

namespace orvane {

namespace {

void LowestPriority() {
    sched_param parameter{};
    pthread_setschedparam(pthread_self(), SCHED_IDLE, &parameter);
}

}  // namespace

QString TraceFileNameFor(const QString& iniFileName) {
    const QFileInfo ini(iniFileName);
    return ini.dir().filePath(ini.completeBaseName() + QStringLiteral(".log"));
}

TDiskLoggerThread::TDiskLoggerThread(QString traceFileName) : traceFileName_(std::move(traceFileName)) {}

TDiskLoggerThread::~TDiskLoggerThread() {
    Stop();
}

bool TDiskLoggerThread::Start() {
    if (worker_.joinable())
        return true;
    stopRequested_ = false;
    try {
        worker_ = std::thread([this] { Run(); });
    } catch (const std::system_error&) {
        return false;
    }
    return true;
}

void TDiskLoggerThread::Enqueue(const QString& line) {
    {
        const std::lock_guard<std::mutex> guard(lock_);
        queue_.push_back(line);
    }
    wake_.notify_one();
}

void TDiskLoggerThread::Stop() {
    {
        const std::lock_guard<std::mutex> guard(lock_);
        stopRequested_ = true;
    }
    wake_.notify_one();
    if (worker_.joinable())
        worker_.join();
}

void TDiskLoggerThread::Run() {
    LowestPriority();
    for (;;) {
        QStringList batch;
        bool stopping = false;
        {
            std::unique_lock<std::mutex> guard(lock_);
            wake_.wait(guard, [this] { return stopRequested_ || !queue_.empty(); });
            while (!queue_.empty()) {
                batch.append(queue_.front());
                queue_.pop_front();
            }
            stopping = stopRequested_;
        }
        if (!batch.isEmpty())
            Append(batch);
        if (stopping)
            return;
    }
}

void TDiskLoggerThread::Append(const QStringList& lines) {
    QFile file(traceFileName_);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append))
        return;
    TTextFileContent format;
    file.write(EncodeWindows1252(JoinLines(lines, format)));
}

}  // namespace orvane

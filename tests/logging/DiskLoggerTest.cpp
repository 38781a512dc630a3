// The disk logger thread: the queue never makes its callers wait on the disk, a failing
// file is reported once, a short write leaves whole lines, and stopping drains or gives
// up on a hung disk.
#include "project/DiskLogger.h"
#include "settings/SettingsTestSupport.h"

#include <QElapsedTimer>
#include <algorithm>
#include <vector>
#include <atomic>
#include <condition_variable>
#include <csignal>
#include <mutex>
#include <thread>
#include <sys/resource.h>

namespace orvane {
namespace {

// A disk that blocks every write until released, or fails every append.
class TTestDisk : public TLogDisk {
public:
    bool AppendExisting(const QString& path, const QByteArray& bytes, bool) override {
        std::unique_lock<std::mutex> guard(lock_);
        released_.wait(guard, [this] { return !Stalled; });
        ++Appends;
        Written[path] += bytes;
        return !Failing;
    }
    bool AppendCreating(const QString& path, const QByteArray& bytes) override { return AppendExisting(path, bytes, false); }
    bool WriteAtomic(const QString& path, const QByteArray& bytes) override {
        const std::lock_guard<std::mutex> guard(lock_);
        Written[path] = bytes;
        return true;
    }
    std::optional<QByteArray> ReadAll(const QString& path) override {
        const std::lock_guard<std::mutex> guard(lock_);
        return Written.value(path);
    }
    void Release() {
        {
            const std::lock_guard<std::mutex> guard(lock_);
            Stalled = false;
        }
        released_.notify_all();
    }
    QByteArray Get(const QString& path) {
        const std::lock_guard<std::mutex> guard(lock_);
        return Written.value(path);
    }

    bool Stalled = false;
    std::atomic<bool> Failing = false;
    std::atomic<int> Appends = 0;

private:
    std::mutex lock_;
    std::condition_variable released_;
    QHash<QString, QByteArray> Written;
};

TEST(DiskLoggerThread, AStalledDiskNeverHoldsTheCaller) {
    TTestDisk disk;
    disk.Stalled = true;
    TDiskLoggerThread writer("trace.log", disk);
    ASSERT_TRUE(writer.Start());
    writer.CreateFile("a.csv", "head\r\n");
    // Every call returns while the disk still holds the thread in its first write: the
    // callers never wait for the disk (a caller that did would hang here).
    std::vector<qint64> callNs;
    for (int i = 0; i < 2'000; ++i) {
        QElapsedTimer call;
        call.start();
        ASSERT_TRUE(writer.AppendLine("a.csv", QByteArray::number(i) + "\r\n"));
        writer.Enqueue(QString("trace %1").arg(i));
        callNs.push_back(call.nsecsElapsed());
    }
    EXPECT_EQ(disk.Appends, 0);
    std::sort(callNs.begin(), callNs.end());
    EXPECT_LT(callNs[callNs.size() * 99 / 100], 5'000'000);  // what a 1 ms timer would feel
    disk.Release();
    writer.Stop();
    const QList<QByteArray> lines = disk.Get("a.csv").split('\n');
    ASSERT_EQ(lines.size(), 2'002);  // the header, 2,000 lines in order and the end
    EXPECT_EQ(lines[1], "0\r");
    EXPECT_EQ(lines[2'000], "1999\r");
    EXPECT_TRUE(disk.Get("trace.log").endsWith("trace 1999\r\n"));
}

TEST(DiskLoggerThread, OneErrorPerFailureUntilTheFileIsCreatedAgain) {
    TTestDisk disk;
    disk.Failing = true;
    TDiskLoggerThread writer("trace.log", disk);
    std::mutex lock;
    QStringList errors;
    writer.SetErrorReceiver([&](const TDiskLoggerError& error) {
        const std::lock_guard<std::mutex> guard(lock);
        errors << error.Path;
    });
    ASSERT_TRUE(writer.Start());
    for (int i = 0; i < 50; ++i)
        writer.AppendLine("a.csv", "x\r\n");
    writer.Stop();
    EXPECT_EQ(errors, QStringList({"a.csv"}));
    disk.Failing = false;
    writer.Start();
    writer.CreateFile("a.csv", "head\r\n");
    writer.AppendLine("a.csv", "y\r\n");
    writer.Stop();
    EXPECT_EQ(disk.Get("a.csv"), "head\r\ny\r\n");
    EXPECT_EQ(errors.size(), 1);
    EXPECT_EQ(TDiskLoggerThread::kQueueLimit, 100'000u);
}

TEST(DiskLoggerThread, StopGivesUpOnAHungDiskInTime) {
    static TTestDisk disk;  // the thread left behind still uses it after Stop
    disk.Stalled = true;
    TDiskLoggerThread writer("trace.log", disk);
    ASSERT_TRUE(writer.Start());
    writer.AppendLine("a.csv", "x\r\n");
    QElapsedTimer stop;
    stop.start();
    writer.Stop(std::chrono::milliseconds(100));
    EXPECT_LT(stop.elapsed(), 5'000);
    EXPECT_FALSE(writer.Running());
    // Once the disk answers, the thread finishes its line and its sync and ends.
    disk.Release();
    QElapsedTimer deadline;
    deadline.start();
    while (disk.Appends < 2 && deadline.elapsed() < 10'000)
        std::this_thread::yield();
    EXPECT_EQ(disk.Get("a.csv"), "x\r\n");
}

TEST(SystemLogDisk, AShortWriteIsCutBackToTheLastWholeLine) {
    QTemporaryDir dir;
    const QString name = dir.filePath("a.csv");
    TLogDisk& disk = SystemLogDisk();
    EXPECT_FALSE(disk.AppendExisting(name, "x\r\n", false));  // never creates
    ASSERT_TRUE(disk.WriteAtomic(name, "head\r\n"));
    ASSERT_TRUE(disk.AppendExisting(name, "1\r\n", true));
    // A file size limit lets only part of the next write through.
    const auto previous = std::signal(SIGXFSZ, SIG_IGN);
    rlimit old{};
    getrlimit(RLIMIT_FSIZE, &old);
    rlimit small = old;
    small.rlim_cur = 12;
    setrlimit(RLIMIT_FSIZE, &small);
    const bool written = disk.AppendExisting(name, "22222222\r\n", false);
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, previous);
    EXPECT_FALSE(written);
    EXPECT_EQ(test::ReadFile(name), "head\r\n1\r\n");
}

}  // namespace
}  // namespace orvane

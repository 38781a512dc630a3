/*
 * Checks that the disk logger thread writes one queued line without needing a stop. It then has
 * two producer threads each queue 500 numbered lines, stops the logger and expects every line in
 * the file. Lines from the two producers may interleave, but each producer's lines must keep their
 * own order.
 */
#include "project/DiskLogger.h"
#include "SettingsTestSupport.h"

#include <QElapsedTimer>
#include <thread>

namespace orvane {
namespace {

TEST(DiskLogger, WritesEveryLineAndStopsByJoining) {
    QTemporaryDir dir;
    const QString file = TraceFileNameFor(dir.filePath("orvane.ini"));
    EXPECT_EQ(file, dir.filePath("orvane.log"));
    TDiskLoggerThread logger(file);
    ASSERT_TRUE(logger.Start());

    // A line is written without a stop: the thread wakes for it.
    logger.Enqueue("first");
    QElapsedTimer deadline;
    deadline.start();
    // Polls for up to 10 seconds while yielding, so a logger that never wakes fails the next check
    // instead of hanging the test.
    while (!test::ReadFile(file).contains("first") && deadline.elapsed() < 10000)
        std::this_thread::yield();
    EXPECT_EQ(test::ReadFile(file), "first\r\n");

    auto producer = [&logger](char name) {
        for (int i = 0; i < 500; ++i)
            logger.Enqueue(QString("%1%2").arg(name).arg(i));
    };
    std::thread a(producer, 'a');
    std::thread b(producer, 'b');
    a.join();
    b.join();
    logger.Stop();
    EXPECT_FALSE(logger.Running());
    // A second Stop on a logger that has already stopped is called on purpose, to show that
    // stopping twice is accepted.
    logger.Stop();

    const QStringList lines = QString::fromLatin1(test::ReadFile(file)).split("\r\n", Qt::SkipEmptyParts);
    // 1001 lines are the first line plus 2 × 500 producer lines, each ending in CRLF.
    ASSERT_EQ(lines.size(), 1001);
    int nextA = 0;
    int nextB = 0;
    for (const QString& line : lines.mid(1)) {
        // Each producer has its own counter, so 'a' lines and 'b' lines must each count up from 0
        // even though they interleave.
        int& next = line[0] == u'a' ? nextA : nextB;
        EXPECT_EQ(line.mid(1).toInt(), next++);
    }
    EXPECT_EQ(nextA + nextB, 1000);
}

}  // namespace
}  // namespace orvane

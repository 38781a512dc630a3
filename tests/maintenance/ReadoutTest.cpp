// The memory readout engine on a scripted flash store over virtual time: the requests a
// job queues, its refusals, the progress tick and its estimate, the verification's cap,
// the CSV through a stand-in record parser, the raw dump and its ".partial", and cancel.
#include "SessionFixture.h"
#include "ScriptedFlash.h"
#include "maintenance/MemoryReadout.h"
#include "platform/DebugTrace.h"

#include <gtest/gtest.h>
#include <QFile>
#include <QTemporaryDir>

namespace orvane {
namespace {

using test::TScriptedFlash;
using testing::TManualTimer;
using testing::TManualTimers;
using testing::TVirtualWaiter;

// Byte i is (i / 256 + i * 3) & 0xFF, so the contents depend on both the offset and the page. For
// example, byte 0x101 is (1 + 0x303) & 0xFF = 0x04.
QByteArray Flash(int size) {
    QByteArray bytes(size, '\0');
    for (int i = 0; i < size; ++i) bytes[i] = char((i / 256 + i * 3) & 0xFF);
    return bytes;
}

// A file that cannot be opened reads as empty, so a missing output compares equal to an empty
// array.
QByteArray ReadAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Builds the readout over a scripted flash of flashSize bytes. Every virtual wait answers
// AnswersPerWait frames, finished results are collected, nvscan is loaded from the given
// directory, and an empty boiler.lst is created. The job is set to device 7 with out.csv as its
// output.
struct TReadoutFixture {
    explicit TReadoutFixture(int flashSize = 0x18000, const char* library = FAKE_NVSCAN_DIR)
        : waiter(clock), pacing(clock, waiter),
          readout(nvscan, pacing, timers.Factory()) {
        auto bus = std::make_unique<TScriptedFlash>(Flash(flashSize));
        flash = bus.get();
        // flash keeps the raw pointer after the unique_ptr is moved into Begin, so that the test
        // can script the flash afterwards.
        readout.Begin(std::move(bus));
        waiter.Each = [this] { flash->Answer(AnswersPerWait); };
        readout.Finished = [this](const TReadoutResult& result) { Results.push_back(result); };
        nvscan.load(QString::fromLatin1(library));
        QFile list(dir.filePath("boiler.lst"));
        list.open(QIODevice::WriteOnly);
        job.FlashSize = flashSize;
        job.Device = 7;
        job.ListFile = list.fileName();
        job.OutputFile = dir.filePath("out.csv");
    }
    // The first timer the factory made, which RunTicks drives as the progress timer.
    TManualTimer& Timer() { return *timers.All.front(); }
    // Ticks the progress timer while it runs, answering `perTick` frames before each tick.
    int RunTicks(int perTick, int limit = 10'000) {
        // Each tick answers perTick frames, advances the clock by 1 s, then fires the timer. The
        // loop stops once the timer is disabled or limit ticks have passed, and returns the number
        // of ticks run.
        int ticks = 0;
        for (; Timer().Enabled() && ticks < limit; ++ticks) {
            flash->Answer(perTick);
            clock.Advance(1'000);
            Timer().Fire();
        }
        return ticks;
    }
    TReadoutJob LogJob(std::int64_t start, std::int64_t length, int recordSize, int entrySize) {
        TReadoutJob log = job;
        log.Kind = TReadoutKind::Log;
        log.StartAddress = start;
        log.Length = length;
        log.RecordSize = recordSize;
        log.EntrySize = entrySize;
        return log;
    }

    QTemporaryDir dir;
    TManualClock clock;
    TVirtualWaiter waiter;
    TOperationPacing pacing;
    TManualTimers timers;
    TNvscanInterface nvscan;
    TMemoryReadout readout;
    TScriptedFlash* flash = nullptr;
    TReadoutJob job;
    int AnswersPerWait = 4;
    std::vector<TReadoutResult> Results;
};

// 125 s is shown as "2:05 Minutes". 60 stays in seconds, 61 switches to minutes, and no value
// gives an empty text.
TEST(ReadoutEstimate, TextAndWindow) {
    const struct {
        std::optional<int> seconds;
        const char* text;
    } rows[] = {{125, "2:05 Minutes"}, {60, "60 Seconds"}, {61, "1:01 Minutes"}, {0, "0 Seconds"},
                {std::nullopt, ""}};
    for (const auto& row : rows) EXPECT_EQ(EstimateText(row.seconds), QString::fromLatin1(row.text));

    // An empty window gives no estimate. The window holds 30 samples, so after 100 and thirty 4s
    // the 100 drops out and 500 over a mean of 4 gives 125. Adding a 5 makes (29 × 4 + 5) / 30 =
    // 121 / 30, which truncates to 4, so the estimate stays 125.
    TAdvanceWindow window;
    EXPECT_FALSE(window.Estimate(100));
    window.Add(100);  // drops out after 30 more
    for (int i = 0; i < 30; ++i) window.Add(4);
    EXPECT_EQ(window.Count(), 30);
    EXPECT_EQ(window.Estimate(500), 125);
    window.Add(5);  // mean 4 in whole numbers
    EXPECT_EQ(window.Estimate(500), 125);
}

// 0x8000 bytes in 64-byte frames queue 512 requests. After one second with 4 done, 508 remain at 4
// per second, which is 127 s and is shown as "2:07 Minutes".
TEST(Readout, DataLogQueuesFramesAndAddsWholeRecords) {
    TReadoutFixture f;
    f.readout.Job() = f.LogJob(0x10000, 0x8000, 256, 16);
    ASSERT_TRUE(f.readout.requestArea());
    EXPECT_EQ(f.flash->ItemsInQueue(), 512);
    EXPECT_EQ(f.readout.Display().Maximum, 512);
    EXPECT_TRUE(f.Timer().Enabled());

    f.flash->Answer(4);
    f.clock.Advance(1'000);
    f.Timer().Fire();
    EXPECT_EQ(f.readout.Display().Position, 4);
    EXPECT_EQ(f.readout.Display().Estimate, "Estimated remaining time: 2:07 Minutes");

    // At 64 frames a tick the read completes. 0x8000 / 256 gives 128 records, and each line starts
    // with the record size, the entry size and the record's first byte.
    f.RunTicks(64);
    ASSERT_EQ(f.Results.size(), 1u);
    EXPECT_EQ(f.Results[0].End, TReadoutEnd::Complete);
    const QList<QByteArray> lines = ReadAll(f.job.OutputFile).split('\n');
    EXPECT_EQ(lines.size(), 129);  // 128 records and the end of the last line
    EXPECT_EQ(lines[0], "256,16," + QByteArray::number(quint8(Flash(0x18000)[0x10000])));
    EXPECT_FALSE(f.readout.Running());
}

// Requests are refused for a frame size of 0, for a flash size of -1 or of 0x17FFF (below the
// area's end at 0x18000), and for a record size of 0 or less. A refused request queues nothing and
// leaves the timer off.
TEST(Readout, RefusedJobsQueueNothing) {
    const struct {
        int frameSize;
        int flashSize;
        int recordSize;
        const char* status;
    } rows[] = {{0, 0x18000, 256, "Status: Config error (blocksize)"},
                {64, -1, 256, "Status: Config error (requested area > flashsize)"},
                {64, 0x17FFF, 256, "Status: Config error (requested area > flashsize)"},
                {64, 0x18000, 0, "Status: Error (recordsize not defined)"},
                {64, 0x18000, -1, "Status: Error (recordsize not defined)"}};
    for (const auto& row : rows) {
        TReadoutFixture f;
        TReadoutJob job = f.LogJob(0x10000, 0x8000, row.recordSize, 16);
        job.FrameSize = row.frameSize;
        job.FlashSize = row.flashSize;
        f.readout.Job() = job;
        EXPECT_FALSE(f.readout.requestArea()) << row.status;
        EXPECT_EQ(f.readout.Display().Status, QString::fromLatin1(row.status));
        EXPECT_EQ(f.flash->Requests, 0);
        EXPECT_FALSE(f.Timer().Enabled());
    }
}

// The silent byte at 0x10040 lies in the first of four 256-byte records. Its piece is asked for 21
// times, then that record is left out, so three lines are written and the result is Incomplete.
TEST(Readout, VerificationRequestsAPieceAtMost21TimesThenLeavesItsRecordOut) {
    TReadoutFixture f;
    f.flash->Silent = {0x10040};  // inside the first record of 256 bytes
    f.readout.Job() = f.LogJob(0x10000, 0x400, 256, 1);
    ASSERT_TRUE(f.readout.requestArea());
    f.RunTicks(64);
    const auto piece = std::count(f.flash->RequestedAt.begin(), f.flash->RequestedAt.end(), 0x10040);
    EXPECT_EQ(piece, 21);
    ASSERT_EQ(f.Results.size(), 1u);
    EXPECT_EQ(f.Results[0].End, TReadoutEnd::Incomplete);
    EXPECT_EQ(f.Results[0].RecordsLeftOut, 1);
    EXPECT_EQ(ReadAll(f.job.OutputFile).count('\n'), 3);
}

// 1000 bytes hold three whole 256-byte records (768 bytes). The 232 bytes left over give no line,
// and the read still counts as Complete.
TEST(Readout, ShortLastPieceIsNoRecord) {
    TReadoutFixture f;
    f.readout.Job() = f.LogJob(0, 1000, 256, 1);
    ASSERT_TRUE(f.readout.requestArea());
    f.RunTicks(64);
    ASSERT_EQ(f.Results.size(), 1u);
    EXPECT_EQ(f.Results[0].End, TReadoutEnd::Complete);
    EXPECT_EQ(ReadAll(f.job.OutputFile).count('\n'), 3);
}

// Both a missing list file and a library that cannot be loaded end Failed. Neither leaves an
// output file, and the status starts with "Status: Error (".
TEST(Readout, ParserFailuresAreNoSuccess) {
    const struct {
        const char* library;
        bool listFile;
    } rows[] = {{FAKE_NVSCAN_DIR, false}, {"/nonexistent", true}};
    for (const auto& row : rows) {
        TReadoutFixture f(0x18000, row.library);
        TReadoutJob job = f.LogJob(0, 512, 256, 1);
        if (!row.listFile)
            job.ListFile = f.dir.filePath("missing.lst");
        f.readout.Job() = job;
        ASSERT_TRUE(f.readout.requestArea());
        f.RunTicks(64);
        ASSERT_EQ(f.Results.size(), 1u);
        EXPECT_EQ(f.Results[0].End, TReadoutEnd::Failed) << row.library;
        EXPECT_FALSE(QFile::exists(job.OutputFile));
        EXPECT_TRUE(f.readout.Display().Status.startsWith("Status: Error (")) << f.readout.Display().Status;
    }
}

// The dump reads 0x1800 bytes from 0x100. The silent address 0x100 + 2048 + 64 falls in the second
// 2048-byte piece, so ".partial" keeps the first 2048 bytes. The status names 2048 bytes at 256 +
// 2048 = 2304.
TEST(Readout, RawDumpIsRenamedWhenCompleteAndKeptAsPartialOtherwise) {
    for (bool silent : {false, true}) {
        TReadoutFixture f(0x2000);
        TReadoutJob job = f.job;
        job.StartAddress = 0x100;
        job.Length = 0x1800;
        job.OutputFile = f.dir.filePath("dump.bin");
        f.readout.Job() = job;
        if (silent)
            f.flash->Silent = {0x100 + 2048 + 64};  // in the second piece
        ASSERT_TRUE(f.readout.requestArea());
        f.RunTicks(64);
        const TReadoutResult result = f.readout.WriteRaw();
        const QByteArray expected = Flash(0x2000).mid(0x100, 0x1800);
        if (!silent) {
            EXPECT_EQ(result.End, TReadoutEnd::Complete);
            EXPECT_EQ(ReadAll(job.OutputFile), expected);
            EXPECT_FALSE(QFile::exists(job.OutputFile + ".partial"));
            continue;
        }
        EXPECT_EQ(result.End, TReadoutEnd::Failed);
        EXPECT_FALSE(QFile::exists(job.OutputFile));
        EXPECT_EQ(result.File, job.OutputFile + ".partial");
        EXPECT_EQ(ReadAll(result.File), expected.left(2048));
        EXPECT_EQ(f.readout.Display().Status, "Status: Error reading 2048 bytes at 2304 from device.");
    }
}

// ButtonStartClick asks for "Start Addr" and then a length through the callback. 200000 bytes
// queue 200000 / 64 = 3125 frames, and padded " 64 " is accepted. A zero length, a negative or
// non-numeric start, and 4000 + 200 > 4096 are refused with "Status: Error". A cancelled prompt
// queues nothing.
TEST(Readout, StartReadingChecksItsNumbers) {
    const struct {
        std::optional<QString> start;
        std::optional<QString> length;
        int flashSize;
        int queued;  // -1: refused with the status error
    } rows[] = {{"0", "200000", -1, 3125},
                {" 64 ", "64", 0x1000, 1},
                {"0", "0", -1, -1},
                {"-1", "10", -1, -1},
                {"abc", "10", -1, -1},
                {"4000", "200", 4096, -1},
                {std::nullopt, "10", -1, 0},
                {"0", std::nullopt, -1, 0}};
    for (const auto& row : rows) {
        TReadoutFixture f(0x40000);
        TReadoutJob job = f.job;
        job.FlashSize = row.flashSize;
        f.readout.Job() = job;
        const bool started = f.readout.ButtonStartClick(
            [&](const QString& caption, const QString&, const QString&) {
                return caption == "Start Addr" ? row.start : row.length;
            });
        EXPECT_EQ(started, row.queued > 0);
        EXPECT_EQ(f.flash->ItemsInQueue(), std::max(row.queued, 0));
        if (row.queued < 0) {
            EXPECT_EQ(f.readout.Display().Status, "Status: Error");
        }
    }
}

// A cancel after eight answers stops the timer and empties the queue. A later Fire then produces
// no result and no output file.
TEST(Readout, CancelStopsTheTimerAndDropsTheJob) {
    TReadoutFixture f;
    f.readout.Job() = f.LogJob(0x10000, 0x800, 256, 1);
    ASSERT_TRUE(f.readout.requestArea());
    f.flash->Answer(8);
    f.readout.Cancel();
    EXPECT_FALSE(f.Timer().Enabled());
    EXPECT_EQ(f.flash->ItemsInQueue(), 0);
    f.Timer().Fire();
    EXPECT_TRUE(f.Results.empty());
    EXPECT_FALSE(QFile::exists(f.job.OutputFile));

    // Cancelled while a raw dump waits for a missing piece.
    TReadoutFixture g(0x2000);
    // WriteRaw waits for the silent piece at 0x40, and the fifth wait cancels. The result is
    // Cancelled with no file, after fewer than the 21 requests a piece may take.
    TReadoutJob dump = g.job;
    dump.Length = 0x1000;
    dump.OutputFile = g.dir.filePath("dump.bin");
    g.readout.Job() = dump;
    g.flash->Silent = {0x40};
    int waits = 0;
    g.waiter.Each = [&] {
        g.flash->Answer(4);
        if (++waits == 5)
            g.readout.Cancel();
    };
    EXPECT_EQ(g.readout.WriteRaw().End, TReadoutEnd::Cancelled);
    EXPECT_FALSE(QFile::exists(dump.OutputFile));
    EXPECT_LT(g.flash->Requests, 21);
}

TEST(NvscanInterface, LoadsTheBuiltLibraryAndRefusesLongPaths) {
    std::vector<QString> trace;
    // The trace receiver is swapped in to capture lines, and the previous one is restored at the
    // end.
    const TDebugTraceReceiver previous =
        SetDebugTraceReceiver([&](const QString& line) { trace.push_back(line); });
    TNvscanInterface nvscan;
    // Before a library is loaded, CreateCSVFile returns 0. A failed load sets LoadError and traces
    // the full library path.
    EXPECT_EQ(nvscan.CreateCSVFile("/tmp/x.csv"), 0);  // not loaded
    EXPECT_FALSE(nvscan.load("/nonexistent"));
    EXPECT_FALSE(nvscan.isloaded());
    EXPECT_FALSE(nvscan.LoadError().isEmpty());
    ASSERT_FALSE(trace.empty());
    EXPECT_TRUE(trace.back().startsWith("Fail load library /nonexistent/libnvscan.so"));

    ASSERT_TRUE(nvscan.load(QString::fromLatin1(NVSCAN_DIR)));
    EXPECT_TRUE(nvscan.isloaded());
    QTemporaryDir dir;
    const QString longPath = dir.filePath(QString(2100, 'a') + ".csv");
    // A path of more than 2100 characters is refused with 0. A name with umlauts is created (1)
    // and then closed (1). After unload, CloseCSVFile returns 0.
    EXPECT_EQ(nvscan.CreateCSVFile(longPath), 0);
    const QString utf8 = dir.filePath(QStringLiteral("Fehlerprotokoll-äöü.csv"));
    EXPECT_EQ(nvscan.CreateCSVFile(utf8), 1);
    EXPECT_EQ(nvscan.CloseCSVFile(), 1);
    EXPECT_TRUE(QFile::exists(utf8));
    nvscan.unload();
    EXPECT_EQ(nvscan.CloseCSVFile(), 0);
    SetDebugTraceReceiver(previous);
}

}  // namespace
}  // namespace orvane

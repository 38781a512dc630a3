// The parameter-set write on a scripted EEPROM: runs, passes, skip lists, the limits of
// every wait, cancel, backup and the cleanup after every ending.
#include "MaintenanceFixture.h"
#include "maintenance/ParameterSetWrite.h"

namespace orvane::test {
namespace {

using TRuns = std::vector<std::pair<int, int>>;

// Returns a copy of bytes with each (offset, value) pair written in. The argument is taken by
// value, so the caller's array is left unchanged.
QByteArray With(QByteArray bytes, const std::vector<std::pair<int, char>>& changes) {
    for (const auto& [at, value] : changes) bytes[at] = value;
    return bytes;
}

// Inverts count bytes starting at from, so every byte in that range differs from the source. For
// example, Flipped(kDevice, 0x10, 40) changes offsets 0x10 through 0x37.
QByteArray Flipped(QByteArray bytes, int from, int count) {
    for (int i = from; i < from + count; ++i) bytes[i] = char(~bytes[i]);
    return bytes;
}

// One write scenario: the file to write, both skip lists, a fixture setup, and the expected end,
// error box, pass count, first-pass runs and log lines.
struct TWriteRow {
    const char* name;
    QByteArray file;
    QStringList skipWrite;
    QStringList skipCheck;
    std::function<void(TEngineFixture&)> arrange;
    TOperationEnd end;
    QString error;  // the error box, empty for none
    int passes;
    TRuns runs;     // the runs of the first pass (all when fewer)
    QStringList logged;  // lines that must be in the log
};

const QByteArray kDevice = Pattern(256);

// The rows expect these rules. Differing bytes at 3 and 5 form two runs, so one unchanged byte
// between them splits a run. Forty bytes from 0x10 form runs of 33 (0x10-0x30) and 7 (0x31-0x37),
// so a run holds at most 33 bytes. Flipping bytes 16 to 19 under skip "1=P_A:P_A_END" leaves one
// run at 18 of 2 bytes. A byte that never takes the write fails after 5 passes, while 7 bytes
// taken one per write need 7 passes. Refusals before writing make 0 passes.
std::vector<TWriteRow> WriteRows() {
    return {
        {"identical file writes nothing", kDevice, {}, {}, {}, TOperationEnd::Success, {}, 1, {},
         {"Success!"}},
        {"two differing bytes one apart are two runs", With(kDevice, {{3, 'x'}, {5, 'y'}}), {}, {},
         {}, TOperationEnd::Success, {}, 1, {{3, 1}, {5, 1}},
         {"Writing parameter at 0x0003", "Writing parameter at 0x0005", "Success!"}},
        {"40 differing bytes are runs of 33 and 7", Flipped(kDevice, 0x10, 40), {}, {}, {},
         TOperationEnd::Success, {}, 1, {{0x10, 33}, {0x31, 7}},
         {"Writing parameters at 0x0010-0x0030", "Writing parameters at 0x0031-0x0037"}},
        {"write-skip bytes are neither written nor verified", Flipped(kDevice, 16, 4),
         {"1=P_A:P_A_END"}, {}, {}, TOperationEnd::Success, {}, 1, {{18, 2}}, {}},
        {"a check-skip byte that does not take the write passes", Flipped(kDevice, 32, 1), {},
         {"0:5=H_COUNT:H_COUNT_END"}, [](TEngineFixture& f) { f.eeprom.StuckBytes = {32}; },
         TOperationEnd::Success, {}, 1, {{32, 1}}, {"Success!"}},
        {"a byte that never takes the write fails after five passes", Flipped(kDevice, 40, 1), {},
         {}, [](TEngineFixture& f) { f.eeprom.StuckBytes = {40}; }, TOperationEnd::Failed,
         "Msg_Error_Write_E2prom", 5, {{40, 1}}, {}},
        {"passes that lower the differences earn attempts", Flipped(kDevice, 64, 7), {}, {},
         [](TEngineFixture& f) { f.eeprom.BytesTakenPerWrite = 1; }, TOperationEnd::Success, {},
         7, {{64, 7}}, {"Success!"}},
        {"a NACK once is mended by the next pass", Flipped(kDevice, 8, 2), {}, {},
         [](TEngineFixture& f) { f.eeprom.NackWrites = 1; }, TOperationEnd::Success, {}, 2,
         {{8, 2}}, {}},
        {"NACKs always fail the write", Flipped(kDevice, 8, 2), {}, {},
         [](TEngineFixture& f) { f.eeprom.NackWrites = -1; }, TOperationEnd::Failed,
         "Msg_Error_Write_E2prom", 5, {{8, 2}}, {}},
        // The drain limit is 30 s + 50 ms a byte (42.8 s here); eight write frames of 8 s
        // each take 64 s, one of 60 s never moves within it.
        {"a long drain on a slow line passes, the limit counting from the last frame out",
         Flipped(kDevice, 0, 256), {}, {}, [](TEngineFixture& f) { f.eeprom.WriteFrameMs = 8'000; },
         TOperationEnd::Success, {}, 1, {}, {"Success!"}},
        {"a queue that stops moving fails the drain", Flipped(kDevice, 0, 256), {}, {},
         [](TEngineFixture& f) { f.eeprom.WriteFrameMs = 60'000; }, TOperationEnd::Failed,
         "Msg_Error_Write_E2prom", 1, {}, {}},
        {"a silent device fails the first read", Flipped(kDevice, 8, 2), {}, {},
         [](TEngineFixture& f) { f.eeprom.Silent = true; }, TOperationEnd::Failed,
         "Msg_Error_Read_E2prom", 1, {}, {}},
        {"a lost link ends the write", Flipped(kDevice, 8, 100), {}, {},
         [](TEngineFixture& f) {
             // The link drops at the first wait after "Writing differences...". By then the first
             // run, 33 bytes from offset 8, has already been recorded, and the write fails with
             // the com-stopped box.
             f.AtNextWaitAfter("Writing differences...", [&f] { f.eeprom.Link = false; });
         },
         TOperationEnd::Failed, "Msg_NA_Com_Stopped", 1, {{8, 33}}, {}},
        {"an empty file", QByteArray(), {}, {}, {}, TOperationEnd::Failed,
         "Msg_Error_E2prom_Empty", 0, {}, {}},
        {"a file larger than the EEPROM", Pattern(257), {}, {}, {}, TOperationEnd::Failed,
         "Msg_Error_E2prom_Size", 0, {}, {}},
        {"an unconfirmed device", kDevice, {}, {},
         [](TEngineFixture& f) { f.devices[kBus].ChecksumChecked = false; },
         TOperationEnd::Failed, "Msg_Error_E2prom_Unknown_Dev", 0, {}, {}},
        {"an unresolvable write-skip entry stops before anything is written",
         Flipped(kDevice, 8, 2), {"1=P_RENAMED"}, {}, {}, TOperationEnd::Failed,
         "Msg_Error_Find_Watch\r\n\r\nC:\\ lists\\ boiler.lst\r\n\r\nReference=P_RENAMED\r\n"
         "Msg_CheckParamaterConfig",
         0, {}, {}},
    };
}

TEST(ParameterSetWrite, RunsPassesAndOutcomes) {
    for (const TWriteRow& row : WriteRows()) {
        SCOPED_TRACE(row.name);
        TEngineFixture f(kDevice);
        if (row.arrange)
            row.arrange(f);
        // Every row that expects an error box queues an Ok answer for it.
        if (!row.error.isEmpty())
            f.boxes.Answer(mrOk);
        // Counts the calls to the backup callback. Each call must receive the untouched device
        // image, so the backup comes before any write frame.
        int backups = 0;
        TParameterSetWrite write(f.eeprom, f.pacing, f.progress, f.host, f.devices);
        write.Run({kBus, f.WriteFile(row.file), row.skipWrite, row.skipCheck,
                   [&](const QByteArray& image) {
                       ++backups;
                       EXPECT_EQ(image, kDevice);
                       return true;
                   }});
        EXPECT_EQ(write.End(), row.end);
        EXPECT_EQ(write.FailureText(), row.error);
        EXPECT_EQ(write.Passes(), row.passes);
        // Only as many runs as the row lists are compared. A row with an empty run list therefore
        // checks no runs at all.
        TRuns firstRuns;
        for (const TWrittenRun& run : write.Runs())
            if (firstRuns.size() < row.runs.size())
                firstRuns.emplace_back(run.Start, int(run.New.size()));
        EXPECT_EQ(firstRuns, row.runs);
        for (const QString& line : row.logged) EXPECT_TRUE(f.progress.Log.contains(line)) << line;
        if (row.end == TOperationEnd::Success) {
            EXPECT_EQ(f.boxes.Shown.last(), "Msg_Write_E2prom_Ok");
        }
        // Exactly one backup is taken whenever a pass started, unless the first device read failed
        // (the silent-device row has one pass and no backup). Rows refused before the first pass
        // take none.
        EXPECT_EQ(backups, row.passes > 0 && row.error != "Msg_Error_Read_E2prom" ? 1 : 0);
        // The cleanup runs after every ending.
        EXPECT_FALSE(f.progress.Shown);
        // The host's last two calls are always resume and rebuild, whether the write succeeded,
        // failed or was refused.
        EXPECT_EQ(f.host.Calls.mid(f.host.Calls.size() - 2),
                  (QStringList{"ResumeUpdate", "RebuildCacheRequests"}));
        EXPECT_TRUE(f.progress.Log.last().startsWith("Msg_Load_Time"));
    }
}

// The file differs from the device at bytes 0-19 and 100-149. After the write, the skipped bytes
// 16-17 keep the device values, every other byte matches the file, and the first run holds the 16
// bytes before the skip, with both the old and the new contents.
TEST(ParameterSetWrite, TheDeviceEndsEqualToTheFileOutsideTheWriteSkips) {
    TEngineFixture f(kDevice);
    const QByteArray file = Flipped(Flipped(kDevice, 0, 20), 100, 50);
    TParameterSetWrite write(f.eeprom, f.pacing, f.progress, f.host, f.devices);
    write.Run({kBus, f.WriteFile(file), {"1=P_A:P_A_END"}, {}, [](const QByteArray&) { return true; }});
    ASSERT_EQ(write.End(), TOperationEnd::Success);
    EXPECT_EQ(f.eeprom.Memory.mid(16, 2), kDevice.mid(16, 2));
    EXPECT_EQ(f.eeprom.Memory.left(16) + f.eeprom.Memory.mid(18), file.left(16) + file.mid(18));
    EXPECT_EQ(write.Runs()[0].Old, kDevice.left(16));
    EXPECT_EQ(write.Runs()[0].New, file.left(16));
}

// Each limit lets its count through and fails one above it.
TEST(ParameterSetWrite, LimitsOfTimeoutsAndWriteErrors) {
    struct TLimitRow {
        const char* name;
        QString atLine;
        int count;
        bool timeouts;  // else write errors
        QString error;
    };
    // Each pair of rows injects a count at one moment: frame time-outs or write errors while byte
    // 8 is written, or time-outs while verifying. The limits the rows set are 5 time-outs and 2
    // errors while writing, and 10 time-outs while verifying.
    const TLimitRow rows[] = {
        {"5 frame time-outs while writing pass", "Writing parameter at 0x0008", 5, true, {}},
        {"6 fail", "Writing parameter at 0x0008", 6, true,
         "Msg_Error_Write_E2prom [FRAME timeouts]"},
        {"2 write errors pass", "Writing parameter at 0x0008", 2, false, {}},
        {"3 fail", "Writing parameter at 0x0008", 3, false, "Msg_Error_Write_E2prom"},
        {"10 time-outs while verifying pass", "Msg_ISP_Verify_Device", 10, true, {}},
        {"11 fail", "Msg_ISP_Verify_Device", 11, true,
         "Msg_Error_Verify_E2prom [FRAME timeouts]"},
    };
    for (const TLimitRow& row : rows) {
        SCOPED_TRACE(row.name);
        TEngineFixture f(kDevice);
        // The verification takes its time-out base after its log lines: count from there.
        const bool atVerify = row.atLine == "Msg_ISP_Verify_Device";
        // For the verification rows, the trigger is the "Msg_Read_E2prom_File" line, but only once
        // "Msg_ISP_Verify_Device" has been logged. An earlier line with the same text then does
        // not set the trigger.
        const QString line = atVerify ? "Msg_Read_E2prom_File" : row.atLine;
        bool verifying = false;
        bool armed = false;
        // Both flags only latch on. verifying turns true at the verify line, and armed turns true
        // when the trigger line is logged, which for the verify rows also requires verifying.
        f.progress.OnLine = [&](const QString& logged) {
            verifying = verifying || logged == "Msg_ISP_Verify_Device";
            armed = armed || (logged == line && (!atVerify || verifying));
        };
        // At the first wait after arming, the count is added once to either the time-outs or the
        // errors. std::exchange clears armed, so later waits inject nothing more.
        f.OnWait = [&] {
            if (std::exchange(armed, false))
                (row.timeouts ? f.eeprom.Timeouts : f.eeprom.Errors) += row.count;
        };
        if (!row.error.isEmpty())
            f.boxes.Answer(mrOk);
        TParameterSetWrite write(f.eeprom, f.pacing, f.progress, f.host, f.devices);
        // A single changed byte at offset 8 makes one run, logged as "Writing parameter at
        // 0x0008", which is the line the writing rows wait for.
        write.Run({kBus, f.WriteFile(With(kDevice, {{8, 'x'}})), {}, {},
                   [](const QByteArray&) { return true; }});
        EXPECT_EQ(write.FailureText(), row.error);
        EXPECT_EQ(write.End(), row.error.isEmpty() ? TOperationEnd::Success : TOperationEnd::Failed);
    }
}

TEST(ParameterSetWrite, CancelAskedAndEitherFinalOrForgotten) {
    // Cancel is asked with both answers. Yes must end the write Cancelled, and No must let it go
    // on to Success.
    for (const int answer : {mrYes, mrNo}) {
        SCOPED_TRACE(answer);
        TEngineFixture f(kDevice);
        // Cancel is pressed at "Writing differences...", before any write frame has gone out.
        f.progress.PressCancelAtLine = "Writing differences...";
        f.boxes.Answer(answer);
        TParameterSetWrite write(f.eeprom, f.pacing, f.progress, f.host, f.devices);
        write.Run({kBus, f.WriteFile(Flipped(kDevice, 0, 10)), {}, {},
                   [](const QByteArray&) { return true; }});
        EXPECT_EQ(f.boxes.Shown.first(), "Msg_Ask_E2Prom_Cancel");
        if (answer == mrYes) {
            EXPECT_EQ(write.End(), TOperationEnd::Cancelled);
            // With Yes, no write frame is sent, even though ten bytes differ.
            EXPECT_EQ(f.eeprom.WriteFrames, 0);
        } else {
            EXPECT_EQ(write.End(), TOperationEnd::Success);
            EXPECT_TRUE(f.progress.Log.contains("Cancel aborted, continuing..."));
        }
        // The rebuild call closes the host calls on both paths.
        EXPECT_TRUE(f.host.Calls.endsWith("RebuildCacheRequests"));
    }
}

// A backup callback that returns false stops the write with "Msg_Error_E2prom_File" before any
// frame is sent.
TEST(ParameterSetWrite, WithoutABackupNothingIsWritten) {
    TEngineFixture f(kDevice);
    f.boxes.Answer(mrOk);
    TParameterSetWrite write(f.eeprom, f.pacing, f.progress, f.host, f.devices);
    write.Run({kBus, f.WriteFile(Flipped(kDevice, 0, 10)), {}, {},
               [](const QByteArray&) { return false; }});
    EXPECT_EQ(write.FailureText(), "Msg_Error_E2prom_File");
    EXPECT_EQ(f.eeprom.WriteFrames, 0);
}

}  // namespace
}  // namespace orvane::test

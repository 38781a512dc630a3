// The test-mode output frame: the sequence register, the bits text, toggleBit, and the
// clock synchronisation's pending write.
#include "MaintenanceFixture.h"
#include "maintenance/ClockSync.h"
#include "maintenance/TestModeOutputs.h"

namespace orvane::test {
namespace {

// Starting from kFirstSequenceNumber, the first six successors are pinned. The next 255 steps must
// all differ, so the register cycles through the non-zero bytes. Zero maps to itself and never
// leaves.
TEST(TestMode, SequenceRegisterFromAA) {
    std::vector<int> numbers;
    std::uint8_t number = kFirstSequenceNumber;
    for (int i = 0; i < 6; ++i) numbers.push_back(number = NextSequenceNumber(number));
    EXPECT_EQ(numbers, (std::vector<int>{0x55, 0x9E, 0x4F, 0x93, 0xFD, 0xCA}));
    std::set<int> seen;
    for (int i = 0; i < 255; ++i) seen.insert(number = NextSequenceNumber(number));
    EXPECT_EQ(seen.size(), 255u);  // every non-zero value once
    EXPECT_EQ(NextSequenceNumber(0), 0);
}

TEST(TestMode, BitsTextToBytes) {
    // The rows show that SetText keeps only '0' and '1', filling from the top bit of the first
    // byte. Missing bits stay zero and bits beyond ByteCount are dropped. Text prints each byte as
    // two groups of four. Example: '!1"0-1x' keeps 1, 0, 1, which gives 0xA0.
    const struct {
        int byteCount;
        const char* text;
        QByteArray bytes;
        const char* shown;
    } rows[] = {
        {2, "0000 0001 1000 0000", QByteArray("\x01\x80", 2), "0000 0001 1000 0000"},
        {1, "1", QByteArray("\x80", 1), "1000 0000"},
        {1, "!1\"0-1x", QByteArray("\xA0", 1), "1010 0000"},
        {1, "111111111111", QByteArray("\xFF", 1), "1111 1111"},
        {2, "", QByteArray("\x00\x00", 2), "0000 0000 0000 0000"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.text);
        TTestModeOutputs outputs;
        outputs.SetByteCount(row.byteCount);
        outputs.SetText(row.text);
        EXPECT_EQ(outputs.Bytes(), row.bytes);
        EXPECT_EQ(outputs.Text(), row.shown);
    }
    // The tag address goes first with its high byte leading, then the sequence number, then the
    // outputs: 0x0200, 0xAA and 01 80 give 02 00 AA 01 80.
    EXPECT_EQ(OutputFrameData(0x0200, 0xAA, QByteArray("\x01\x80", 2)),
              QByteArray("\x02\x00\xAA\x01\x80", 5));
}

TEST(TestMode, ToggleBit) {
    const struct {
        int p;
        bool done;
        int byteCount;
        QByteArray bytes;
    } rows[] = {{12, true, 2, QByteArray("\x00\x10", 2)},
                {257, false, 1, QByteArray("\x00", 1)},
                {0, false, 1, QByteArray("\x00", 1)},
                {256, true, 32, QByteArray(31, '\0') + QByteArray("\x01", 1)}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.p);
        TTestModeOutputs outputs;
        EXPECT_EQ(outputs.ToggleBit(row.p, true), row.done);
        EXPECT_EQ(outputs.ByteCount(), row.byteCount);
        EXPECT_EQ(outputs.Bytes(), row.bytes);
    }
}

TEST(ClockSync, OneFieldPerCycleSecondsGiveWay) {
    const QDateTime pc(QDate(2024, 5, 6), QTime(7, 8, 9), Qt::UTC);
    const struct {
        const char* name;
        std::vector<TClockWatch> watches;
        int index;  // -1: nothing to write
        const char* value;
    } rows[] = {
        {"year first", {{"rtcsetutcyear", "23"}, {"RtcSetUtcMonth", "4"}}, 0, "24"},
        {"month next", {{"RtcSetUtcYear", "24"}, {"RtcSetUtcMonth", "4"}}, 1, "5"},
        {"seconds give way", {{"RtcSetUtcSecond", "0"}, {"RtcSetUtcHour", "6"}}, 1, "7"},
        {"seconds alone", {{"RtcSetUtcSecond", "0"}, {"RtcSetUtcHour", "7"}}, 0, "9"},
        {"in step", {{"RtcSetUtcDom", "6"}, {"T_FLOW", "55"}}, -1, ""},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const std::optional<TClockWrite> write = PendingClockWrite(row.watches, pc);
        EXPECT_EQ(write ? write->Index : -1, row.index);
        EXPECT_EQ(write ? write->NewValue : QString(), row.value);
    }
}

// On the screen's watches: a clock watch that has not been read yet is not overwritten.
TEST(ClockSync, TheScreensClockWatchesOnceRead) {
    const QDateTime pc(QDate(2024, 5, 6), QTime(7, 8, 9), Qt::UTC);
    // Values come from DataRecord.rawValue. The month watch gets none and is passed over, so the
    // hour watch reading 6 is the one written to 7. Once it reads 7, nothing is pending.
    TWatchModel unread, year, hour;
    unread.DataRecord.Reference = "RtcSetUtcMonth";
    year.DataRecord.Reference = "RtcSetUtcYear";
    year.DataRecord.rawValue = 24;
    hour.DataRecord.Reference = "RtcSetUtcHour";
    hour.DataRecord.rawValue = 6;
    const auto write = PendingClockWrite(TWatchList{&unread, &year, &hour}, pc);
    ASSERT_TRUE(write);
    EXPECT_EQ(write->Element, &hour);
    EXPECT_EQ(write->NewValue, "7");
    hour.DataRecord.rawValue = 7;
    EXPECT_FALSE(PendingClockWrite(TWatchList{&unread, &year, &hour}, pc));
}

}  // namespace
}  // namespace orvane::test

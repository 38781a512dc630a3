// Which records are accepted, through the add calls of the C interface; the library's
// record count is read from its state.
#include <gtest/gtest.h>

#include "library.h"
#include "list_file.h"
#include "nvscan.h"
#include "test_support.h"

namespace nvscan::test {
namespace {

constexpr std::uint32_t kTime = 700000000;  // a valid controller time

ListFileLabels labels(std::uint32_t errorRecordSize, std::uint32_t errorSection,
                      std::uint32_t dataRecordSize, std::uint32_t dataSection) {
    ListFileLabels l;
    l.errorLog = {0, 0x1000, errorSection, errorRecordSize};
    l.dataLog = {0, 0x8000, dataSection, dataRecordSize};
    l.dataLogBlockSize = 5;
    return l;
}

Bytes dataRecord(std::size_t size, std::uint16_t sequence) {
    return Record(size).le16(0, sequence).le32(2, kTime).sealed();
}

std::uint32_t storedCount() {
    return library().store().count();
}

class RecordStoreTest : public ::testing::Test {
protected:
    void SetUp() override { library().reset(); }
    void TearDown() override { library().reset(); }

    void useLabels(const ListFileLabels& l) { ASSERT_EQ(library().useLabels(l), 1); }

    ScratchDir dir;
};

TEST_F(RecordStoreTest, KeepsOneSlotFreeOfTheSection) {
    useLabels(labels(0, 0, 64, 4096));
    for (std::uint16_t seq = 0; seq < 64; ++seq) {
        const Bytes record = dataRecord(64, seq);
        EXPECT_EQ(AddDataLogEntry(record.data(), 64, 5), 1);
    }
    EXPECT_EQ(storedCount(), 63u);  // 64 x 63 >= 4096 - 64 turns the 64th away
}

TEST_F(RecordStoreTest, DropsBadRecordsButStillAnswersOne) {
    useLabels(labels(0, 0, 32, 1024));
    const Bytes good = dataRecord(32, 1);
    const std::pair<const char*, Bytes> dropped[] = {
        {"damaged data", withDamagedData(good)},
        {"CRC low byte first", withSwappedCrc(good)},
        {"erased slot", erasedSlot(32)},
        {"erased slot with a good CRC", Record(32).le16(0, 0xFFFF).le32(2, kTime).sealed()},
        {"wrong length", dataRecord(31, 1)},
    };
    for (const auto& [what, record] : dropped) {
        EXPECT_EQ(AddDataLogEntry(record.data(), static_cast<unsigned>(record.size()), 5), 1)
            << what;
        EXPECT_EQ(storedCount(), 0u) << what;
    }
    EXPECT_EQ(AddDataLogEntry(good.data(), 32, 5), 1);
    EXPECT_EQ(storedCount(), 1u);
    EXPECT_EQ(AddDataLogEntry(nullptr, 32, 5), 0);
}

// A record larger than the whole buffer must not pass the room test, and one too small
// to hold its CRC and fields is not read at all.
TEST_F(RecordStoreTest, RecordsThatCannotFitAreNotStored) {
    useLabels(labels(0, 0, 100, 64));
    const Bytes large = dataRecord(100, 1);
    EXPECT_EQ(AddDataLogEntry(large.data(), 100, 5), 1);
    EXPECT_EQ(storedCount(), 0u);

    useLabels(labels(0, 0, 1, 64));
    const std::uint8_t tiny[1] = {0};
    EXPECT_EQ(AddDataLogEntry(tiny, 1, 5), 1);
    EXPECT_EQ(storedCount(), 0u);
}

TEST_F(RecordStoreTest, FirstAddFixesTheLogUntilTheNextCsvFile) {
    useLabels(labels(16, 256, 32, 256));
    const Bytes data = dataRecord(32, 1);
    const Bytes error = errorRecord(16, 0, 1, kTime, 3);
    ASSERT_EQ(CreateCSVFile(dir.path("a.csv").c_str()), 1);
    EXPECT_EQ(AddDataLogEntry(data.data(), 32, 5), 1);
    EXPECT_EQ(AddErrorLogEntry(error.data(), 16), 0);
    EXPECT_EQ(AddEntry(error.data(), 16, 1), 0);
    EXPECT_EQ(AddEntry(data.data(), 32, 5), 1);
    EXPECT_EQ(AddEntry(data.data(), 7, 5), 0);  // fits neither log
    EXPECT_EQ(storedCount(), 2u);

    ASSERT_EQ(CreateCSVFile(dir.path("b.csv").c_str()), 1);
    EXPECT_EQ(AddErrorLogEntry(error.data(), 16), 1);
    EXPECT_EQ(storedCount(), 1u);
    EXPECT_EQ(AddDataLogEntry(data.data(), 32, 5), 0);
}

TEST_F(RecordStoreTest, EqualRecordSizesMakeAddEntryADataLogAdd) {
    useLabels(labels(16, 256, 16, 256));
    const Bytes record = dataRecord(16, 1);
    EXPECT_EQ(AddEntry(record.data(), 16, 5), 0);  // the error-log attempt after it fails
    EXPECT_EQ(library().store().kind(), LogKind::DataLog);
    EXPECT_EQ(storedCount(), 1u);
}

TEST_F(RecordStoreTest, LogWithoutItsLabelsAcceptsNothing) {
    useLabels(labels(0, 0, 32, 1024));
    const Bytes error = errorRecord(16, 0, 1, kTime, 3);
    EXPECT_EQ(AddErrorLogEntry(error.data(), 16), 1);
    EXPECT_EQ(storedCount(), 0u);
    EXPECT_EQ(AddEntry(error.data(), 16, 1), 0);
}

// A new list file brings a new buffer; records stored under the old one are gone, so the
// next file cannot read them with the new geometry.
TEST_F(RecordStoreTest, NewListFileDropsTheStoredRecords) {
    const std::string csv = dir.path("log.csv");
    ASSERT_EQ(SetUsingListFile(dataFile("v1.lst").c_str()), 1);
    ASSERT_EQ(CreateCSVFile(csv.c_str()), 1);
    for (std::uint16_t seq = 0; seq < 3; ++seq) {
        const Bytes error = errorRecord(16, 1, seq, kTime + seq, 12);
        ASSERT_EQ(AddErrorLogEntry(error.data(), 16), 1);
    }
    ASSERT_EQ(storedCount(), 3u);
    ASSERT_EQ(SetUsingListFile(dataFile("v0.lst").c_str()), 1);
    EXPECT_EQ(storedCount(), 0u);
    ASSERT_EQ(CloseCSVFile(), 1);
    EXPECT_EQ(readFile(csv), "sep=,\r\nError number, Count\r\n\r\n");

    EXPECT_EQ(SetUsingListFile(dir.path("missing.lst").c_str()), 0);
    EXPECT_EQ(library().labels().errorLog.recordSize, 0u);
}

}  // namespace
}  // namespace nvscan::test

// The building blocks of a CSV row: CRC, controller time, value texts and the choice of
// the newest record.
#include <gtest/gtest.h>

#include <cstring>

#include "calendar.h"
#include "crc16.h"
#include "csv_document.h"
#include "test_support.h"
#include "value_text.h"

namespace nvscan {
namespace {

// 0x29B1 is the CRC-16/CCITT-FALSE check value for "123456789". With no input the result stays at
// the initial 0xFFFF.
TEST(Crc16, IsCcittFalse) {
    const char* check = "123456789";
    EXPECT_EQ(crc16(reinterpret_cast<const std::uint8_t*>(check), std::strlen(check)), 0x29B1);
    EXPECT_EQ(crc16(nullptr, 0), 0xFFFF);
}

std::string utc(std::uint64_t t) {
    std::string out;
    appendUtcTime(out, t);
    return out;
}

// Days past a real month's end roll forward: controller 2021-02-29 prints as 1 March, and in leap
// year 2000 it takes day 30. A 64-bit time past kLastValidTimestamp still prints.
TEST(Calendar, MonthsOf31DaysRollIntoOrdinaryDates) {
    const std::pair<std::uint64_t, const char*> cases[] = {
        {0, "2000-01-01 00:00:00"},
        {30 * 86400, "2000-01-31 00:00:00"},
        {31 * 86400, "2000-02-01 00:00:00"},
        {test::controllerTime(2000, 2, 30), "2000-03-01 00:00:00"},  // leap year
        {test::controllerTime(2021, 2, 29, 1, 2, 3), "2021-03-01 01:02:03"},
        {test::controllerTime(2021, 4, 31, 23, 59, 59), "2021-05-01 23:59:59"},
        {test::controllerTime(2021, 3, 4, 5, 6, 7), "2021-03-04 05:06:07"},
        {kFirstValidTimestamp, "2020-02-02 00:00:01"},
        {kLastValidTimestamp, "2133-08-18 06:28:14"},
        {std::uint64_t{kLastValidTimestamp} + 3 * 65535, "2133-08-20 13:04:59"},
    };
    for (const auto& [t, text] : cases) {
        EXPECT_EQ(utc(t), text) << t;
    }
    // Times before kFirstValidTimestamp are invalid, and so is 0xFFFFFFFF, the erased value.
    EXPECT_FALSE(isValidTimestamp(kFirstValidTimestamp - 1));
    EXPECT_TRUE(isValidTimestamp(kFirstValidTimestamp));
    EXPECT_TRUE(isValidTimestamp(0xFFFFFFFE));
    EXPECT_FALSE(isValidTimestamp(0xFFFFFFFF));
}

TEST(ValueText, EveryKindOfValue) {
    ErrorNames names;
    names[12] = "E_OVERHEAT";
    struct Case {
        unsigned type;
        std::uint8_t v;
        const char* text;
    };
    // Scalings shown by the cases: type 3 is v / 2 − 10 (255 gives 117.5), and types 4 and 11 are
    // v / 2 − 40. Type 7 is v / 2, with 201 shown as "NA". Types 5, 6, 12 and 13 are tenths, and
    // type 15 is v − 60. Type 10 scales like type 3, but 253 to 255 are words. An unnamed value
    // shows "-".
    const Case cases[] = {
        {0, 7, "7"},
        {1, 5, "0b00000101"},
        {2, 0xAB, "0xAB"},
        {3, 0, "-10.0"},
        {3, 255, "117.5"},
        {4, 1, "-39.5"},
        {5, 125, "12.5"},
        {6, 3, "0.3"},
        {7, 200, "100.0"},
        {7, 201, "NA"},
        {8, 12, "12: E_OVERHEAT"},
        {8, 13, "13: "},
        {8, 255, "255: No error"},
        {9, 0, "0: Open"},
        {9, 1, "1: Closed"},
        {9, 2, "-"},
        {9, 3, "3: Init"},
        {10, 40, "10.0"},
        {10, 252, "116.0"},
        {10, 253, "Init"},
        {10, 254, "Error"},
        {10, 255, "NA"},
        {11, 0, "-40.0"},
        {12, 99, "9.9"},
        {13, 15, "1.5"},
        {14, 3, "3: Init"},
        {14, 4, "-"},
        {15, 120, "60.0"},
        {16, 3, "0b00000011: DHW-demand | CH-demand"},
        {16, 0xE0, "0b11100000: -"},
        {16, 0, "0b00000000: -"},
        {18, 0x81, "0b10000001: ChCcTransport | Lockout"},
        {19, 0x80, "0b10000000: -"},
        {21, 0x10, "0b00010000: LtvChCcTempOut"},
        {22, 0x7F,
         "0b01111111: CC+Aleg | CC+Preheat | DHW+CC | DHW+FDP | Ch+Aleg | CH+Preheat | DHW+CH"},
        {24, 0x1C, "0b00011100: CondensProtect | DeltaTValveCtrl | MinMaxSetpLimit"},
        {17, 5, "5: PreCirculation"},
        {17, 6, "-"},
        {25, 3, "3: Detection"},
        {26, 1, "1: Waiting"},
        {26, 4, "-"},
        {27, 200, "200"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(valueText(c.type, c.v, names), c.text)
            << "type " << c.type << " value " << int(c.v);
    }
}

// Records with only a sequence number and a timestamp, laid out as error-log version 0.
std::uint32_t newestOf(const std::vector<std::pair<std::uint16_t, std::uint32_t>>& records) {
    // Record i starts at byte i × 16 of one buffer. log.records points into that buffer, so it
    // must outlive the newestRecord call.
    std::vector<std::uint8_t> bytes;
    for (const auto& [sequence, time] : records) {
        const test::Bytes r = test::errorRecord(16, 0, sequence, time, 0);
        bytes.insert(bytes.end(), r.begin(), r.end());
    }
    StoredLog log;
    log.layout = {LogKind::ErrorLog, 0, 16, 0};
    log.records = bytes.data();
    log.count = static_cast<std::uint32_t>(records.size());
    return newestRecord(log);
}

TEST(NewestRecord, TimeFirstThenSequenceAcrossTheWrap) {
    constexpr std::uint32_t t = 700000000;
    constexpr std::uint32_t bad = 0xFFFFFFFF;
    struct Case {
        const char* what;
        std::vector<std::pair<std::uint16_t, std::uint32_t>> records;
        std::uint32_t newest;
    };
    // Time is compared first, and any valid time beats an invalid one. With equal or invalid times
    // the sequence decides: here 105 follows 5 but 106 does not, and across the wrap 99 follows
    // 65534 but 100 does not.
    const Case cases[] = {
        {"later time wins", {{5, t}, {1, t + 1}, {9, t - 1}}, 1},
        {"same time: next sequence", {{5, t}, {6, t}}, 1},
        {"same time: more than 100 ahead is older", {{5, t}, {106, t}}, 0},
        {"invalid time: 100 ahead", {{5, bad}, {105, bad}}, 1},
        {"wrap: 0 follows 65534", {{65534, t}, {0, t}}, 1},
        {"wrap: 99 still follows 65534", {{65534, bad}, {99, bad}}, 1},
        {"wrap: 100 does not", {{65534, bad}, {100, bad}}, 0},
        {"near the wrap: 65534 follows 65435", {{65435, bad}, {65534, bad}}, 1},
        {"invalid newest loses to any valid time", {{5, bad}, {1, t}}, 1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(newestOf(c.records), c.newest) << c.what;
    }
}

}  // namespace
}  // namespace nvscan

namespace nvscan {
namespace {

std::vector<std::uint64_t> blockTimes(const test::Bytes& record, const LogLayout& layout) {
    std::vector<Block> blocks;
    recordBlocks(record.data(), layout, blocks);
    std::vector<std::uint64_t> times;
    for (const Block& b : blocks) {
        times.push_back(b.time);
    }
    return times;
}

TEST(RecordLayout, VersionZeroBlocksAreOneSecondApart) {
    // Version 0 blocks lie between the 6-byte header and the CRC: (28 − 8) / 5 = 4 blocks, one
    // second apart. A 12-byte record has room for (12 − 8) / 5 = 0 blocks.
    const test::Bytes record = test::Record(28).le32(2, 1000).sealed();
    EXPECT_EQ(blockTimes(record, {LogKind::DataLog, 0, 28, 5}),
              (std::vector<std::uint64_t>{1000, 1001, 1002, 1003}));
    EXPECT_TRUE(blockTimes(record, {LogKind::DataLog, 0, 28, 6}).empty());  // block size not 5
    const test::Bytes tooShort = test::Record(12).le32(2, 1000).sealed();
    EXPECT_TRUE(blockTimes(tooShort, {LogKind::DataLog, 0, 12, 5}).empty());
}

// A record of 252 bytes has room for (252 - 4) / 62 = 4 blocks by count, but the fourth
// would run into the CRC: only three are taken.
TEST(RecordLayout, TypeOneBlocksEndBeforeTheCrc) {
    // Type 1 is set at byte 2 and the time at byte 4. Each later block adds its step, giving 1000,
    // 1010 and 1020. The block at 192 would end at byte 254, past the CRC at byte 250, so its step
    // is never added.
    test::Record record(252);
    record.le16(2, 1).le32(4, 1000);
    for (std::size_t offset : {68u, 130u, 192u}) {
        record.le16(offset, 10).byte(offset + 2, 1);
    }
    EXPECT_EQ(blockTimes(record.sealed(), {LogKind::DataLog, 1, 252, 0}),
              (std::vector<std::uint64_t>{1000, 1010, 1020}));
}

}  // namespace
}  // namespace nvscan

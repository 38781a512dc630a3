// Whole conversions through the C interface, compared byte for byte with files under data/.
// The fixtures are small hand-built sections; each golden file was checked cell by cell
// against the record layouts, and the comments below say why the telling cells read as they
// do. Set NVSCAN_UPDATE_GOLDEN=1 to rewrite the golden files from the current output.
#include <gtest/gtest.h>

#include <cstdlib>

#include "nvscan.h"
#include "test_support.h"

namespace nvscan::test {
namespace {

constexpr std::size_t kErrorRecordSize = 16;
constexpr std::size_t kV0DataRecordSize = 18;   // header 6 + two blocks of 5 + CRC
constexpr std::size_t kV1DataRecordSize = 194;  // 4 + block 0 (64) + two blocks of 62 + CRC

void expectGolden(const std::string& csvPath, const std::string& goldenName) {
    const std::string actual = readFile(csvPath);
    if (std::getenv("NVSCAN_UPDATE_GOLDEN") != nullptr) {
        writeFile(dataFile(goldenName), actual);
    }
    EXPECT_EQ(actual, readFile(dataFile(goldenName))) << "differs from data/" << goldenName;
}

void addAll(const std::vector<Bytes>& section) {
    for (const Bytes& record : section) {
        ASSERT_EQ(AddEntry(record.data(), static_cast<unsigned>(record.size()), 1), 1);
    }
}

class CsvGolden : public ::testing::Test {
protected:
    ScratchDir dir;
    std::string csv = dir.path("log.csv");
};

// Error log, version 0 (number at byte 6), fed slot by slot as the program does. The ring
// has wrapped: the newest record (sequence 8) sits in slot 1, so the rows run 8, 7, 6, 4.
// - "2021-03-04 05:06:07" is slot 3's time, controllerTime(2021, 3, 4, 5, 6, 7).
// - Sequence 8 holds 255: "255: No error", which the summary does not count.
// - 12 is named "E_OVERHEAT" by the list file; 40 has no name, so its cell is "40: ".
// - 0x21 is named E_FLAME,"LOST": the cell holds the separator and quotes, so it is quoted
//   with its quotes doubled, in the summary and in the table.
// - Slot 2 is erased and slot 4's data no longer matches its CRC: neither appears.
// - The summary lines end in CR LF, the table's in LF alone.
TEST_F(CsvGolden, ErrorLogVersion0) {
    const std::uint32_t t = controllerTime(2021, 3, 4, 5, 6, 7);
    ASSERT_EQ(SetUsingListFile(dataFile("v0.lst").c_str()), 1);
    ASSERT_EQ(CreateCSVFile(csv.c_str()), 1);
    addAll({errorRecord(kErrorRecordSize, 0, 7, t + 300, 12),
            errorRecord(kErrorRecordSize, 0, 8, t + 400, 255), erasedSlot(kErrorRecordSize),
            errorRecord(kErrorRecordSize, 0, 4, t, 0x21),
            withDamagedData(errorRecord(kErrorRecordSize, 0, 5, t + 100, 12)),
            errorRecord(kErrorRecordSize, 0, 6, t + 200, 40)});
    ASSERT_EQ(CloseCSVFile(), 1);
    expectGolden(csv, "error_log_v0.csv");
}

// Error log, version 1 (number at byte 8). Sequence numbers wrap from 65534 to 0.
// - 2024-02-30 23:59:59 in controller time is 2024-03-01 23:59:59 (2024 has a 29 February).
// - Slots 0 and 1 share one time, so the sequence decides: 0 follows 65534, and is newest.
// - Slot 2 carries its correct CRC low byte first and is dropped.
// - Error 12 occurs twice, error 7 once.
TEST_F(CsvGolden, ErrorLogVersion1) {
    const std::uint32_t t = controllerTime(2024, 2, 30, 23, 59, 59);
    ASSERT_EQ(SetUsingListFile(dataFile("v1.lst").c_str()), 1);
    ASSERT_EQ(CreateCSVFile(csv.c_str()), 1);
    addAll({errorRecord(kErrorRecordSize, 1, 65534, t, 12),
            errorRecord(kErrorRecordSize, 1, 0, t, 12),
            withSwappedCrc(errorRecord(kErrorRecordSize, 1, 1, t + 60, 3)),
            errorRecord(kErrorRecordSize, 1, 65533, t - 60, 7)});
    ASSERT_EQ(CloseCSVFile(), 1);
    expectGolden(csv, "error_log_v1.csv");
}

Bytes v0DataRecord(std::uint16_t sequence, std::uint32_t time,
                   std::array<std::uint8_t, 10> blocks) {
    Record record(kV0DataRecordSize);
    record.le16(0, sequence).le32(2, time);
    for (std::size_t i = 0; i < blocks.size(); ++i) {
        record.byte(6 + i, blocks[i]);
    }
    return record.sealed();
}

// Data log, version 0, converted from a section file: two blocks of five columns a record,
// one second apart, written newest first.
// - controllerTime(2022, 4, 31, 12) is 2022-05-01 12:00:00: April has 30 days.
// - Flow 125 is "12.5" l/min; sensor byte 120 is 60.0 degrees (v - 60), 0 is "-60.0".
// - System status 3 is "0b00000011: DHW-demand | CH-demand"; 0x20 names no bit: "0b00100000: -".
// - Slot 2's time is one second before the first valid time (2020-02-02 00:00:00): it has
//   the highest sequence number and counts as newest, but shows no rows.
TEST_F(CsvGolden, DataLogVersion0) {
    const std::uint32_t t = controllerTime(2022, 4, 31, 12);
    const std::string section = dir.path("data.bin");
    writeFile(section,
              {v0DataRecord(10, t, {125, 120, 0, 255, 3, 0, 60, 61, 59, 0x1F}),
               v0DataRecord(11, t + 2, {10, 100, 80, 70, 0x20, 200, 200, 200, 200, 0x10}),
               v0DataRecord(12, controllerTime(2020, 2, 2), {1, 1, 1, 1, 1, 1, 1, 1, 1, 1}),
               erasedSlot(kV0DataRecordSize)});
    ASSERT_EQ(
        ParseBinaryFile(section.c_str(), dataFile("v0.lst").c_str(), NVSCAN_DATA_LOG, csv.c_str()),
        1);
    expectGolden(csv, "data_log_v0.csv");
}

// Sample bytes of a type-1 block: byte i is column 5 + i.
struct Sample {
    std::uint8_t room;         // byte 8, "IF T_Room", type 10
    std::uint8_t outdoor;      // byte 9, "IF T_Outdoor", type 11
    std::uint8_t pressure;     // byte 12, "IF Pressure_Secondary_CH", type 13
    std::uint8_t overheat;     // byte 13, "IF OverheatThermostat", type 14
    std::uint8_t dhwTempOut;   // byte 18, "OF DhwTempOut", type 7
    std::uint8_t dhwState;     // byte 30, "Dhw-state", type 17
    std::uint8_t errorNumber;  // byte 37, "Error number", type 8
    std::uint8_t errorFlags;   // byte 38, "System Error Flags", type 18
    std::uint8_t changeOver;   // byte 56, "Change-over status", type 25
};

void putSample(Record& record, std::size_t offset, const Sample& s) {
    record.byte(offset + 8, s.room).byte(offset + 9, s.outdoor).byte(offset + 12, s.pressure);
    record.byte(offset + 13, s.overheat).byte(offset + 18, s.dhwTempOut);
    record.byte(offset + 30, s.dhwState).byte(offset + 37, s.errorNumber);
    record.byte(offset + 38, s.errorFlags).byte(offset + 56, s.changeOver);
    record.byte(offset + 59, 0xAA);  // the 60th byte is never shown
}

// A type-1 record: block 0 at byte 8, then blocks of a time step and 60 bytes.
Bytes typeOneRecord(std::uint16_t sequence, std::uint32_t time, const std::vector<Sample>& samples,
                    const std::vector<std::uint16_t>& steps) {
    Record record(kV1DataRecordSize);
    record.le16(0, sequence).le16(2, 1).le32(4, time);
    putSample(record, 8, samples.at(0));
    for (std::size_t b = 1; b < samples.size(); ++b) {
        const std::size_t offset = 68 + (b - 1) * 62;
        record.le16(offset, steps.at(b - 1));
        putSample(record, offset + 2, samples[b]);
    }
    return record.sealed();
}

// Data log, version 1: the union of columns is 5-63 (59 columns).
// - Sequence 22 (slot 0) is newest; its three blocks are at t+120+5+7, t+120+5 and t+120.
// - Sequence 20's third block is all zero, so it writes two rows.
// - Slot 1 (CRC low byte first) is dropped; slot 3 is of record type 2 and shows nothing.
// - T_Room 40 is "10.0" (v / 2 - 10), 253 "Init", 255 "NA"; T_Outdoor 0 is "-40.0".
// - OF DhwTempOut 200 is "100.0", 201 "NA"; pressure 15 is "1.5" bar.
// - Overheat thermostat 1 is "1: Closed", 2 has no name: "-"; Dhw-state 3 "3: PostCirculation".
// - Error number 255 is "255: No error", 12 "12: E_OVERHEAT"; flags 0x81 name bits 7 and 0.
TEST_F(CsvGolden, DataLogVersion1) {
    const std::uint32_t t = controllerTime(2023, 12, 31, 23, 59, 0);
    const Sample a{40, 0, 15, 1, 200, 3, 255, 0x81, 2};
    const Sample b{253, 120, 0, 2, 201, 6, 12, 0x00, 4};
    const Sample c{255, 255, 255, 255, 255, 255, 0, 0xFF, 255};
    Record otherType(kV1DataRecordSize);
    otherType.le16(0, 21).le16(2, 2).le32(4, t + 60);
    const std::string section = dir.path("data.bin");
    writeFile(section, {typeOneRecord(22, t + 120, {a, b, c}, {5, 7}),
                        withSwappedCrc(typeOneRecord(19, t - 60, {a}, {})),
                        typeOneRecord(20, t, {c, a}, {10}), otherType.sealed()});
    ASSERT_EQ(
        ParseBinaryFile(section.c_str(), dataFile("v1.lst").c_str(), NVSCAN_DATA_LOG, csv.c_str()),
        1);
    expectGolden(csv, "data_log_v1.csv");
}

}  // namespace
}  // namespace nvscan::test

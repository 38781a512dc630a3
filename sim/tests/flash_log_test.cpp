// Log records in flash: CRC, calendar, record layouts and the ring with its erased slots.
#include <gtest/gtest.h>

#include <array>

#include "assemble.h"
#include "flash_log.h"
#include "log_history.h"

namespace orvane::sim {
namespace {

// Checks the flash log helpers: the CRC-16/CCITT-FALSE routine, logTimestamp, the byte positions
// of each record version, LogRing's append, wrap and resume in a plain byte vector, and the
// records that running demo controllers write. A record begins with a little-endian sequence
// number and ends with its CRC, high byte first. A slot whose sequence reads 0xFFFF is erased, so
// the helpers read both ends to judge a slot.
std::uint16_t sequenceOf(const Bytes& flash, std::size_t offset) {
    return static_cast<std::uint16_t>(flash[offset] | (flash[offset + 1] << 8));
}

// The CRC covers every byte but the last two, which hold it high byte first.
bool crcHolds(std::span<const std::uint8_t> record) {
    const std::uint16_t crc = crc16CcittFalse(record.first(record.size() - 2));
    return record[record.size() - 2] == (crc >> 8) && record.back() == (crc & 0xFF);
}

TEST(FlashLog, CrcAndCalendarMatchTheRecordParser) {
    const std::string check = "123456789";
    // 0x29B1 is the standard CRC-16/CCITT-FALSE check value for the ASCII digits 1 to 9.
    EXPECT_EQ(crc16CcittFalse(
                  std::span(reinterpret_cast<const std::uint8_t*>(check.data()), check.size())),
              0x29B1);
    EXPECT_EQ(logTimestamp(2020, 2, 2, 0, 0, 1), 645580801u);
    // 31 January 2000 lies 30 whole days on, so 1 January 2000 at midnight counts as zero.
    EXPECT_EQ(logTimestamp(2000, 1, 31, 0, 0, 0), 30u * 86400u);
}

TEST(FlashLog, RecordLayoutsPutFieldsWhereEachVersionReadsThem) {
    const std::uint32_t t = logTimestamp(2024, 5, 6, 7, 8, 9);
    // Version 0 puts the error code at byte 6. Version 1 puts it at byte 8, after a little-endian
    // timestamp at bytes 2 to 5.
    const Bytes v0 = errorLogRecord({0, 0x8000, 0x1000, 16}, t, 12);
    const Bytes v1 = errorLogRecord({1, 0x8000, 0x1000, 16}, t, 12);
    EXPECT_EQ(v0[6], 12);
    EXPECT_EQ(v1[8], 12);
    EXPECT_EQ(v1[2] | v1[3] << 8 | v1[4] << 16 | static_cast<std::uint32_t>(v1[5]) << 24, t);

    const std::array<std::array<std::uint8_t, 5>, 4> small{{{1}, {2}, {3}, {4}}};
    // Version 0 has five-byte blocks starting at byte 6, so block 3 starts at 21.
    const Bytes data0 = dataLogRecordV0({0, 0x10000, 0x2000, 28}, t, small);
    EXPECT_EQ(data0[6], 1);
    EXPECT_EQ(data0[21], 4);  // block 3 at 6 + 15

    std::array<std::array<std::uint8_t, 60>, 4> blocks{};
    for (std::size_t b = 0; b < blocks.size(); ++b) {
        blocks[b].fill(static_cast<std::uint8_t>(0x10 + b));
    }
    // With 60-byte blocks, block 0's data spans 8 to 67. Each later block has two bytes before its
    // data, starting with its time step: block 1's step is at 68 and its data starts at 70. Block
    // 3's step is at 192 and its data fills 194 to 253, just before the two CRC bytes of the
    // 256-byte record.
    const Bytes data1 = dataLogRecordV1({1, 0x10000, 0x8000, 256}, t, 60, blocks);
    EXPECT_EQ(data1[2], 1);  // record type 1
    EXPECT_EQ(
        data1[4] | data1[5] << 8 | data1[6] << 16 | static_cast<std::uint32_t>(data1[7]) << 24, t);
    EXPECT_EQ(data1[8], 0x10);
    EXPECT_EQ(data1[68], 60);  // time step of block 1
    EXPECT_EQ(data1[70], 0x11);
    EXPECT_EQ(data1[192], 60);  // time step of block 3
    EXPECT_EQ(data1[253], 0x13);
}

TEST(FlashLog, RingWrapsAndKeepsErasedSlotsAhead) {
    Bytes flash(0x20000, 0xFF);
    const LogGeometry log{1, 0x8000, 0x2000, 16};  // two sectors, 512 slots
    LogRing ring(flash, log);
    // With 256 slots per sector, records 0 to 511 fill the section. Record 512 needs slot 0, so
    // the first sector is erased and records 512 to 599 take slots 0 to 87. Slots 88 to 255 stay
    // erased, and the second sector keeps records 256 to 511.
    for (int i = 0; i < 600; ++i) {
        ring.append(errorLogRecord(log, 645580801u + i, 1));
    }
    // Record 512 went to slot 0 after its sector was erased: slots 88.. are erased.
    EXPECT_EQ(sequenceOf(flash, 0x8000), 512);
    EXPECT_EQ(sequenceOf(flash, 0x8000 + 87 * 16), 599);
    EXPECT_EQ(sequenceOf(flash, 0x8000 + 88 * 16), 0xFFFF);
    EXPECT_EQ(sequenceOf(flash, 0x9000), 256) << "the second sector still holds old records";
    for (std::size_t slot = 0; slot < 88; ++slot) {
        EXPECT_TRUE(crcHolds(std::span(flash).subspan(0x8000 + slot * 16, 16))) << slot;
    }
    // The bytes just before and just after the section stay erased.
    EXPECT_EQ(flash[0x7FFF], 0xFF);
    EXPECT_EQ(flash[0xA000], 0xFF);
}

TEST(FlashLog, ResumedRingContinuesAfterTheNewestRecord) {
    const LogGeometry log{1, 0x8000, 0x2000, 16};
    struct Case {
        int before;  // records written by the first ring
        std::uint16_t slot;
        std::uint16_t sequence;
    };
    // Empty section; part filled; wrapped with erased slots ahead.
    for (const Case& c : {Case{0, 0, 0}, Case{10, 10, 10}, Case{600, 88, 600}}) {
        Bytes flash(0x20000, 0xFF);
        LogRing first(flash, log);
        for (int i = 0; i < c.before; ++i) {
            first.append(errorLogRecord(log, 645580801u, 1));
        }
        LogRing::resume(flash, log).append(errorLogRecord(log, 645580801u, 2));
        EXPECT_EQ(sequenceOf(flash, 0x8000 + c.slot * 16u), c.sequence) << c.before;
        EXPECT_EQ(flash[0x8000 + c.slot * 16u + 8], 2) << c.before;
    }
}

TEST(FlashLog, RunningControllersAppendLiveSamplesEveryPeriod) {
    AssembledBus demo = assemble(demoScenario());
    // After 150.5 s the newest sequence equals its slot index, and the next slot is still erased.
    demo.bus->runUntil(millis(150500));
    // Boiler: 96 records of history, version 1; room unit: 150 of version 0 (292 slots).
    for (const auto& [address, newest] : {std::pair{0x01, 97u}, std::pair{0x64, 151u}}) {
        const ControllerCore& core = demo.bus->controller(address)->core();
        const LogGeometry& log = core.config().dataLog;
        const Bytes& flash = core.memories().area(MemoryType::Flash);
        const std::size_t at = log.begin + newest * log.recordSize;
        const auto record = std::span(flash).subspan(at, log.recordSize);
        EXPECT_EQ(sequenceOf(flash, at), newest) << address;
        EXPECT_TRUE(crcHolds(record)) << address;
        EXPECT_EQ(sequenceOf(flash, at + log.recordSize), 0xFFFF) << "two samples in 150 s";
        // Stamped by the controller's clock: two minutes after its start at 12:00:00.
        const std::size_t stamp = log.version == 0 ? 2 : 4;
        EXPECT_EQ(record[stamp] | record[stamp + 1] << 8 | record[stamp + 2] << 16 |
                      static_cast<std::uint32_t>(record[stamp + 3]) << 24,
                  logTimestamp(2025, 11, 30, 12, 2, 0))
            << address;
    }
}

TEST(FlashLog, DemoControllersHoldValidRecordsInBothLayouts) {
    AssembledBus demo = assemble(demoScenario());
    for (std::uint8_t address : {0x01, 0x64}) {
        const ControllerCore& core = demo.bus->controller(address)->core();
        const Bytes& flash = core.memories().area(MemoryType::Flash);
        for (const LogGeometry& log : {core.config().errorLog, core.config().dataLog}) {
            ASSERT_TRUE(log.present());
            std::size_t records = 0;
            for (std::uint32_t slot = 0; slot < log.slots(); ++slot) {
                const auto record =
                    std::span(flash).subspan(log.begin + slot * log.recordSize, log.recordSize);
                // A slot whose sequence bytes read FF FF is erased and skipped; every other slot
                // must pass its CRC, and each log needs more than five records.
                if (record[0] == 0xFF && record[1] == 0xFF) {
                    continue;
                }
                ++records;
                EXPECT_TRUE(crcHolds(record)) << int(address) << " slot " << slot;
            }
            EXPECT_GT(records, 5u) << int(address);
        }
    }
}

}  // namespace
}  // namespace orvane::sim

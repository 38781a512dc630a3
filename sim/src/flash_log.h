// The logs in a controller's flash store: rings of fixed-size records, each with a
// little-endian sequence number in bytes 0-1 (FF FF marks an erased slot) and a
// CRC-16/CCITT-FALSE over the rest stored high byte first in its last two bytes.
#pragma once

#include <cstdint>
#include <span>

#include "frame.h"

namespace orvane::sim {

struct LogGeometry {
    std::uint32_t version = 1;
    std::uint32_t begin = 0;  // 0: the controller has no such log
    std::uint32_t size = 0;
    std::uint32_t recordSize = 0;

    bool present() const { return begin != 0 && size != 0 && recordSize >= 4; }
    std::uint32_t slots() const { return present() ? size / recordSize : 0; }
};

constexpr std::uint32_t kFlashSectorSize = 0x1000;

// CRC-16 with polynomial 0x1021, start 0xFFFF, no reflection, no final xor.
std::uint16_t crc16CcittFalse(std::span<const std::uint8_t> bytes);

// Seconds since 2000-01-01 in the logs' calendar of 12 months of 31 days.
std::uint32_t logTimestamp(int year, int month, int day, int hour, int minute, int second);

// Appends records to a log section of a flash image, erasing each sector before the ring
// first writes into it again, so that erased slots always mark where the ring stands.
class LogRing {
public:
    LogRing(Bytes& flash, const LogGeometry& geometry);

    // A ring that continues the records already in the section: after the newest record,
    // with the next sequence number (an empty section starts at its first slot).
    static LogRing resume(Bytes& flash, const LogGeometry& geometry);

    // Writes the record: `record` is the whole record; its sequence number and CRC are set here.
    void append(Bytes record);
    std::uint32_t written() const { return written_; }

private:
    void eraseSectorsStartingIn(std::uint32_t from, std::uint32_t to);
    std::uint16_t sequenceAt(std::uint32_t slot) const;
    void continueAfter(std::uint32_t slot);

    Bytes& flash_;
    LogGeometry geometry_;
    std::uint32_t nextSlot_ = 0;
    std::uint16_t nextSequence_ = 0;
    std::uint32_t written_ = 0;
};

// Record builders: the body fields at their offsets, sequence and CRC left to the ring.
Bytes errorLogRecord(const LogGeometry& log, std::uint32_t timestamp, std::uint8_t error);
// Version 0: 5-byte blocks from byte 6, one second apart.
Bytes dataLogRecordV0(const LogGeometry& log, std::uint32_t timestamp,
                      std::span<const std::array<std::uint8_t, 5>> blocks);
// Version 1, record type 1: block 0 with the timestamp, then blocks with a time step.
Bytes dataLogRecordV1(const LogGeometry& log, std::uint32_t timestamp, std::uint16_t step,
                      std::span<const std::array<std::uint8_t, 60>> blocks);

}  // namespace orvane::sim

// The layout of flash-store records:
//   every record   0-1 sequence number (0xFFFF: erased slot) ... last two bytes CRC, high first
//   error log      2-5 timestamp; error number at 6 (version 0) or 8 (later versions)
//   data log v0    2-5 timestamp; from 6 blocks of 5 bytes (columns 0-4), one second apart
//   data log v1+   2-3 record type, 4-7 timestamp; type 1: 8-67 block 0 (60 bytes), then
//                  blocks of a 16-bit time step and 60 bytes; bytes 0-58 are columns 5-63
#pragma once

#include <cstdint>
#include <vector>

#include "labels.h"

namespace nvscan {

constexpr std::uint32_t kCrcSize = 2;

// Everything that decides how the records of one log are read.
struct LogLayout {
    LogKind kind = LogKind::None;
    std::uint32_t version = 0;
    std::uint32_t recordSize = 0;
    std::uint32_t blockSize = 0;  // data-log block size label; version 0 needs 5
};

// The smallest record whose fields all lie before its CRC.
std::uint32_t minimumRecordSize(LogKind kind, std::uint32_t version);

std::uint16_t sequenceNumber(const std::uint8_t* record);
bool isErasedSlot(const std::uint8_t* record);
bool hasValidCrc(const std::uint8_t* record, std::uint32_t size);
std::uint32_t recordTimestamp(const std::uint8_t* record, const LogLayout& layout);

// The consecutive columns a record shows; empty for records that show none.
struct ColumnRange {
    unsigned first = 0;
    unsigned count = 0;
};
ColumnRange recordColumns(const std::uint8_t* record, const LogLayout& layout);

// One sample of a record: its time and the bytes of its columns (values[i] belongs to
// column first + i of the record's column range).
struct Block {
    std::uint64_t time;
    const std::uint8_t* values;
};

// The samples a record holds, oldest first; none when its layout cannot be read.
void recordBlocks(const std::uint8_t* record, const LogLayout& layout, std::vector<Block>& blocks);

}  // namespace nvscan

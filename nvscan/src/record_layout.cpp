/*
 * Reads flash-store records according to a LogLayout. recordBlocks returns the samples of a record
 * as Blocks pointing into the record itself, choosing the reading by log kind, version and, for
 * typed data logs, record type; recordColumns names the columns those bytes fill. The readers
 * assume the record is at least minimumRecordSize bytes, which recordBlocks checks first.
 */
#include "record_layout.h"

#include <algorithm>

#include "columns.h"
#include "crc16.h"

namespace nvscan {
namespace {

constexpr std::uint32_t kHeaderSize = 6;  // sequence number and timestamp

constexpr std::uint32_t kErrorNumberOffsetV0 = 6;
constexpr std::uint32_t kErrorNumberOffset = 8;

constexpr std::uint32_t kV0BlockSize = 5;
constexpr unsigned kV0FirstColumn = 0;

constexpr std::uint16_t kSampleRecordType = 1;
constexpr std::uint32_t kTypedTimestampOffset = 4;
constexpr std::uint32_t kFirstSampleOffset = 8;
constexpr std::uint32_t kSampleBytes = 60;
constexpr std::uint32_t kTimeStepSize = 2;
constexpr std::uint32_t kSampleBlockSize = kTimeStepSize + kSampleBytes;  // blocks after block 0
constexpr std::uint32_t kTypedPrefixSize = 4;  // counted before the blocks in the block limit
constexpr unsigned kSampleFirstColumn = 5;
constexpr unsigned kSampleColumns = 59;  // the 60th byte of a block is not shown

std::uint16_t readLe16(const std::uint8_t* p) {
    return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}

std::uint32_t readLe32(const std::uint8_t* p) {
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
           (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

bool isSampleRecord(const std::uint8_t* record) {
    return readLe16(record + 2) == kSampleRecordType;
}

std::uint32_t errorNumberOffset(std::uint32_t version) {
    return version == 0 ? kErrorNumberOffsetV0 : kErrorNumberOffset;
}

void versionZeroBlocks(const std::uint8_t* record, const LogLayout& layout,
                       std::vector<Block>& blocks) {
    // Only a block-size label of 5 is read; any other yields no samples.
    if (layout.blockSize != kV0BlockSize) {
        return;
    }
    // Example: an 18-byte record holds (18 - 6 - 2) / 5 = 2 blocks, at its timestamp and one
    // second later.
    const std::uint32_t count = (layout.recordSize - kHeaderSize - kCrcSize) / kV0BlockSize;
    const std::uint32_t time = recordTimestamp(record, layout);
    for (std::uint32_t b = 0; b < count; ++b) {
        blocks.push_back({std::uint64_t{time} + b, record + kHeaderSize + b * kV0BlockSize});
    }
}

bool isAllZero(const std::uint8_t* bytes, std::uint32_t size) {
    return std::all_of(bytes, bytes + size, [](std::uint8_t b) { return b == 0; });
}

// Block 0, then each further block up to the first that is all zero. A block is taken only
// while it lies wholly before the CRC.
void sampleBlocks(const std::uint8_t* record, const LogLayout& layout, std::vector<Block>& blocks) {
    // Example: a 200-byte record gives maxBlocks 3 and dataEnd 198, so blocks start at 8, 68 and
    // 130; a 130-byte record gives only block 0, as 68 + 62 passes 128.
    const std::uint32_t maxBlocks = (layout.recordSize - kTypedPrefixSize) / kSampleBlockSize;
    const std::uint32_t dataEnd = layout.recordSize - kCrcSize;
    std::uint64_t time = recordTimestamp(record, layout);
    // Block 0 has no time step and takes the record timestamp.
    blocks.push_back({time, record + kFirstSampleOffset});
    std::uint32_t offset = kFirstSampleOffset + kSampleBytes;
    for (std::uint32_t b = 1; b < maxBlocks && offset + kSampleBlockSize <= dataEnd; ++b) {
        const std::uint8_t* block = record + offset;
        // The zero test covers the time step and the sample together.
        if (isAllZero(block, kSampleBlockSize)) {
            break;
        }
        // Each step adds to the previous time; 64 bits keep the sum from wrapping.
        time += readLe16(block);
        blocks.push_back({time, block + kTimeStepSize});
        offset += kSampleBlockSize;
    }
}

}  // namespace

// Examples: error log 9 bytes at version 0 and 11 later; data log 8 at version 0 and 70 later.
std::uint32_t minimumRecordSize(LogKind kind, std::uint32_t version) {
    if (kind == LogKind::ErrorLog) {
        return errorNumberOffset(version) + 1 + kCrcSize;
    }
    if (version == 0) {
        return kHeaderSize + kCrcSize;
    }
    return kFirstSampleOffset + kSampleBytes + kCrcSize;
}

std::uint16_t sequenceNumber(const std::uint8_t* record) {
    return readLe16(record);
}

bool isErasedSlot(const std::uint8_t* record) {
    return record[0] == 0xFF && record[1] == 0xFF;
}

bool hasValidCrc(const std::uint8_t* record, std::uint32_t size) {
    const std::uint32_t covered = size - kCrcSize;
    // The CRC is stored high byte first and covers every byte before it.
    const std::uint16_t stored =
        static_cast<std::uint16_t>((record[covered] << 8) | record[covered + 1]);
    return crc16(record, covered) == stored;
}

std::uint32_t recordTimestamp(const std::uint8_t* record, const LogLayout& layout) {
    const bool typed = layout.kind == LogKind::DataLog && layout.version != 0;
    // Typed data logs keep the record type at 2, so their timestamp sits at 4.
    return readLe32(record + (typed ? kTypedTimestampOffset : 2));
}

ColumnRange recordColumns(const std::uint8_t* record, const LogLayout& layout) {
    if (layout.kind == LogKind::ErrorLog) {
        return {kErrorNumberColumn, 1};
    }
    if (layout.version == 0) {
        return {kV0FirstColumn, kV0BlockSize};
    }
    if (isSampleRecord(record)) {
        return {kSampleFirstColumn, kSampleColumns};
    }
    // A typed record of another type shows no columns, and recordBlocks gives it no samples.
    return {};
}

void recordBlocks(const std::uint8_t* record, const LogLayout& layout, std::vector<Block>& blocks) {
    // Cleared first so a caller can reuse one vector for every record.
    blocks.clear();
    if (layout.recordSize < minimumRecordSize(layout.kind, layout.version)) {
        return;
    }
    if (layout.kind == LogKind::ErrorLog) {
        blocks.push_back(
            {recordTimestamp(record, layout), record + errorNumberOffset(layout.version)});
    } else if (layout.version == 0) {
        versionZeroBlocks(record, layout, blocks);
    } else if (isSampleRecord(record)) {
        sampleBlocks(record, layout, blocks);
    }
}

}  // namespace nvscan

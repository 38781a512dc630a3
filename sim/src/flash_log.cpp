/*
 * Builds log records and writes them into a flash image held in memory. The record builders fill
 * the body fields of a zeroed record. LogRing::append then sets the sequence number and CRC,
 * erases any sector the slot starts into, and copies the record into place. LogRing::resume reads
 * the sequence numbers already in the section to find where an earlier ring stopped, so writing
 * continues in the same image. The ring keeps a reference to the flash bytes, which must outlive
 * it.
 */
#include "flash_log.h"

#include <algorithm>
#include <array>

namespace orvane::sim {

namespace {

// Writes the low `width` bytes least significant first. Bytes that would fall past the record's
// end are skipped rather than written out of range.
void putLittleEndian(Bytes& record, std::size_t offset, std::uint32_t value, std::size_t width) {
    for (std::size_t i = 0; i < width && offset + i < record.size(); ++i) {
        record[offset + i] = static_cast<std::uint8_t>(value >> (8 * i));
    }
}

}  // namespace

// Handles one byte per step without a lookup table; the shifts by 12, 5 and 0 are the x^12, x^5
// and 1 terms of polynomial 0x1021.
std::uint16_t crc16CcittFalse(std::span<const std::uint8_t> bytes) {
    std::uint16_t crc = 0xFFFF;
    for (const std::uint8_t byte : bytes) {
        std::uint16_t x = static_cast<std::uint16_t>((crc >> 8) ^ byte);
        x ^= static_cast<std::uint16_t>(x >> 4);
        crc = static_cast<std::uint16_t>((crc << 8) ^ (x << 12) ^ (x << 5) ^ x);
    }
    return crc;
}

// A month is always 31 days (2678400 s) and a year 12 such months (32140800 s). Example:
// 2001-02-03 04:05:06 gives 32140800 + 2678400 + 172800 + 14400 + 300 + 6 = 35006706.
std::uint32_t logTimestamp(int year, int month, int day, int hour, int minute, int second) {
    return static_cast<std::uint32_t>(year - 2000) * 32140800u +
           static_cast<std::uint32_t>(month - 1) * 2678400u +
           static_cast<std::uint32_t>(day - 1) * 86400u + static_cast<std::uint32_t>(hour) * 3600u +
           static_cast<std::uint32_t>(minute) * 60u + static_cast<std::uint32_t>(second);
}

LogRing::LogRing(Bytes& flash, const LogGeometry& geometry) : flash_(flash), geometry_(geometry) {}

// Erases each sector whose start lies in [from, to). `from` is rounded up to a sector boundary, so
// a slot that starts mid-sector leaves its sector alone. Erasing is clipped at the section's end.
// Example: a 16-byte record at 0x8FF0 gives to = 0x9000, and nothing is erased. A record at 0x9000
// erases 0x9000-0x9FFF.
void LogRing::eraseSectorsStartingIn(std::uint32_t from, std::uint32_t to) {
    const std::uint32_t sectionEnd = geometry_.begin + geometry_.size;
    std::uint32_t sector = (from + kFlashSectorSize - 1) / kFlashSectorSize * kFlashSectorSize;
    for (; sector < to; sector += kFlashSectorSize) {
        const std::uint32_t end = std::min(sector + kFlashSectorSize, sectionEnd);
        std::fill(flash_.begin() + sector, flash_.begin() + end, 0xFF);
    }
}

// No bounds check here. resume and append only reach this after checking that the section lies
// inside the image.
std::uint16_t LogRing::sequenceAt(std::uint32_t slot) const {
    const std::uint32_t offset = geometry_.begin + slot * geometry_.recordSize;
    return static_cast<std::uint16_t>(flash_[offset] | (flash_[offset + 1] << 8));
}

// The next write goes to the slot after `slot`, wrapping to slot 0 after the last one. Its
// sequence follows that slot's and skips FFFF: 0xFFFE is followed by 0.
void LogRing::continueAfter(std::uint32_t slot) {
    const std::uint16_t sequence = sequenceAt(slot);
    nextSlot_ = (slot + 1) % geometry_.slots();
    nextSequence_ = sequence == 0xFFFE ? 0 : static_cast<std::uint16_t>(sequence + 1);
}

LogRing LogRing::resume(Bytes& flash, const LogGeometry& geometry) {
    LogRing ring(flash, geometry);
    const std::uint32_t slots = geometry.slots();
    // An absent log, or a section reaching past the image, leaves the ring at slot 0 with sequence
    // 0. append then refuses to write.
    if (slots == 0 || geometry.begin + geometry.size > flash.size()) {
        return ring;
    }
    constexpr std::uint16_t kErased = 0xFFFF;
    // The newest record is the one followed by an erased slot, or, in a ring without
    // erased slots, the one its follower does not continue.
    for (std::uint32_t slot = 0; slot < slots; ++slot) {
        const std::uint16_t sequence = ring.sequenceAt(slot);
        const std::uint16_t following = ring.sequenceAt((slot + 1) % slots);
        // First pass: a written slot followed by an erased one. Example: 4 slots holding 7, 8,
        // FFFF, FFFF match at slot 1, so writing resumes in slot 2 with sequence 9.
        if (sequence != kErased && following == kErased) {
            ring.continueAfter(slot);
            return ring;
        }
    }
    for (std::uint32_t slot = 0; slot < slots; ++slot) {
        const std::uint16_t sequence = ring.sequenceAt(slot);
        const std::uint16_t following = ring.sequenceAt((slot + 1) % slots);
        // Second pass, for a ring with no erased slot: the newest record is the one whose follower
        // is not its successor. Example: slots 10, 8, 9 match at slot 0, because 8 is not 11.
        // Writing resumes in slot 1 with 11.
        if (sequence != kErased && following != (sequence == 0xFFFE ? 0 : sequence + 1)) {
            ring.continueAfter(slot);
            return ring;
        }
    }
    // Reached when every slot is erased, or when every slot's follower continues its sequence. The
    // ring then starts at slot 0 with sequence 0.
    return ring;
}

void LogRing::append(Bytes record) {
    // A record of the wrong size, or a log that cannot be written, is dropped silently, and
    // written() does not advance.
    if (geometry_.slots() == 0 || record.size() != geometry_.recordSize ||
        geometry_.begin + geometry_.size > flash_.size()) {
        return;
    }
    putLittleEndian(record, 0, nextSequence_, 2);
    // The CRC covers the sequence number too, so the sequence must be set first. The CRC is stored
    // high byte first, unlike the sequence.
    const std::uint16_t crc = crc16CcittFalse(std::span(record).first(record.size() - 2));
    record[record.size() - 2] = static_cast<std::uint8_t>(crc >> 8);
    record[record.size() - 1] = static_cast<std::uint8_t>(crc);
    const std::uint32_t offset = geometry_.begin + nextSlot_ * geometry_.recordSize;
    // A slot that begins a sector, or crosses into the next one, erases that whole sector first.
    // The slots ahead of the ring in it then read FF FF, which resume relies on.
    eraseSectorsStartingIn(offset, offset + geometry_.recordSize);
    std::copy(record.begin(), record.end(), flash_.begin() + offset);
    nextSlot_ = (nextSlot_ + 1) % geometry_.slots();
    // FF FF would read as an erased slot: the sequence wraps to 0 before it.
    nextSequence_ = nextSequence_ == 0xFFFE ? 0 : static_cast<std::uint16_t>(nextSequence_ + 1);
    ++written_;
}

// Timestamp in bytes 2-5. The error number goes at byte 6 in version 0 and byte 8 otherwise, and
// is written only when it lies before the two CRC bytes.
Bytes errorLogRecord(const LogGeometry& log, std::uint32_t timestamp, std::uint8_t error) {
    Bytes record(log.recordSize, 0x00);
    putLittleEndian(record, 2, timestamp, 4);
    const std::size_t errorAt = log.version == 0 ? 6 : 8;
    if (errorAt + 2 < record.size()) {
        record[errorAt] = error;
    }
    return record;
}

Bytes dataLogRecordV0(const LogGeometry& log, std::uint32_t timestamp,
                      std::span<const std::array<std::uint8_t, 5>> blocks) {
    Bytes record(log.recordSize, 0x00);
    putLittleEndian(record, 2, timestamp, 4);
    // Version 0 fits (recordSize - 8) / 5 blocks between the 6-byte head and the CRC, and extra
    // blocks are dropped. Example: a 28-byte record holds 4 blocks at bytes 6, 11, 16 and 21, with
    // the CRC at 26-27.
    const std::size_t capacity = log.recordSize >= 8 ? (log.recordSize - 8) / 5 : 0;
    for (std::size_t b = 0; b < std::min(capacity, blocks.size()); ++b) {
        std::copy(blocks[b].begin(), blocks[b].end(), record.begin() + 6 + 5 * b);
    }
    return record;
}

// Example with 256-byte records: block 0 sits at 8-67. Blocks 1-3 have their steps at 68, 130 and
// 192 and their data at 70, 132 and 194. Block 4 would start at 256, so the loop stops and bytes
// 254-255 stay free for the CRC.
Bytes dataLogRecordV1(const LogGeometry& log, std::uint32_t timestamp, std::uint16_t step,
                      std::span<const std::array<std::uint8_t, 60>> blocks) {
    Bytes record(log.recordSize, 0x00);
    putLittleEndian(record, 2, 1, 2);  // record type 1
    putLittleEndian(record, 4, timestamp, 4);
    for (std::size_t b = 0; b < blocks.size(); ++b) {
        // Block 0 at byte 8; block b > 0 at 8 + 60 + 62 (b - 1): time step, then 60 bytes.
        const std::size_t data = b == 0 ? 8 : 8 + 60 + 62 * (b - 1) + 2;
        if (data + 60 + 2 > record.size()) {
            break;
        }
        if (b > 0) {
            putLittleEndian(record, data - 2, step, 2);
        }
        std::copy(blocks[b].begin(), blocks[b].end(), record.begin() + data);
    }
    return record;
}

}  // namespace orvane::sim

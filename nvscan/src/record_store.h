// The records accepted for the CSV file being made: checked one by one and kept back to
// back in one buffer that is as large as the larger log section.
#pragma once

#include <cstdint>
#include <memory>

#include "labels.h"

namespace nvscan {

class RecordStore {
public:
    // A new, empty buffer; false when it cannot be had (then there is none).
    bool allocate(std::uint32_t size);

    // Forgets the stored records and which log they came from.
    void clear();

    // Forgets the stored records only.
    void dropRecords() { count_ = 0; }

    // Stores a record of the given log when it fits the geometry, carries a good CRC, is not
    // an erased slot and there is room. 0 when there is no buffer or the store already
    // holds the other log; otherwise 1, also when the record was dropped.
    int add(LogKind kind, const std::uint8_t* record, std::uint32_t length,
            const LogGeometry& geometry);

    bool hasBuffer() const { return buffer_ != nullptr; }
    std::uint32_t bufferSize() const { return bufferSize_; }
    std::uint32_t count() const { return count_; }
    LogKind kind() const { return kind_; }
    const std::uint8_t* records() const { return buffer_.get(); }

private:
    std::unique_ptr<std::uint8_t[]> buffer_;
    std::uint32_t bufferSize_ = 0;
    std::uint32_t count_ = 0;
    LogKind kind_ = LogKind::None;
};

}  // namespace nvscan

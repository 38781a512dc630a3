#include "record_store.h"

#include <cstring>
#include <new>

#include "record_layout.h"

namespace nvscan {

bool RecordStore::allocate(std::uint32_t size) {
    buffer_.reset();
    bufferSize_ = size;
    count_ = 0;
    if (size != 0) {
        buffer_.reset(new (std::nothrow) std::uint8_t[size]);
    }
    if (!buffer_) {
        bufferSize_ = 0;
    }
    return buffer_ != nullptr;
}

void RecordStore::clear() {
    count_ = 0;
    kind_ = LogKind::None;
}

int RecordStore::add(LogKind kind, const std::uint8_t* record, std::uint32_t length,
                     const LogGeometry& geometry) {
    if (!buffer_ || record == nullptr) {
        return 0;
    }
    if (kind_ == LogKind::None) {
        kind_ = kind;
    } else if (kind_ != kind) {
        return 0;  // one CSV file holds one log
    }
    // A size too small for the log's layout is refused here too, whoever set the geometry.
    if (!geometry.complete() || length != geometry.recordSize ||
        length < minimumRecordSize(kind, geometry.version)) {
        return 1;
    }
    // One slot is always left free: the buffer holds at most size / length - 1 records.
    const std::uint64_t needed = std::uint64_t{length} * (std::uint64_t{count_} + 1);
    if (needed >= bufferSize_ || isErasedSlot(record) || !hasValidCrc(record, length)) {
        return 1;
    }
    std::memcpy(buffer_.get() + std::size_t{count_} * length, record, length);
    ++count_;
    return 1;
}

}  // namespace nvscan

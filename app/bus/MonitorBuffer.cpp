/*
 * Keeps the bounded hand-over of captured monitor rows behind one mutex. Add copies a row's bytes
 * into the pending batch's shared data vector and records their offset; Take swaps the whole
 * pending batch out; Clear drops it.
 */
#include "bus/MonitorBuffer.h"

#include <utility>

namespace orvane {

void TCapturedBatch::Clear() {
    Rows.clear();
    Data.clear();
    NotShown = 0;
}

TMonitorBuffer::TMonitorBuffer(std::size_t maxRows, std::size_t maxBytes)
    : maxRows_(maxRows), maxBytes_(maxBytes) {}

void TMonitorBuffer::Add(TCapturedRow row, const std::uint8_t* data) {
    // Without data the row keeps no bytes, so a nonzero Length cannot make the insert below read
    // through a null pointer.
    if (data == nullptr)
        row.Length = 0;
    std::lock_guard lock(mutex_);
    // A row that would pass either cap is refused whole and only counted, e.g. with 4 bytes free a
    // 6-byte frame is dropped.
    if (pending_.Rows.size() >= maxRows_ || pending_.Data.size() + row.Length > maxBytes_) {
        ++pending_.NotShown;
        return;
    }
    row.DataOffset = static_cast<std::uint32_t>(pending_.Data.size());
    pending_.Data.insert(pending_.Data.end(), data, data + row.Length);
    pending_.Rows.push_back(row);
}

void TMonitorBuffer::Take(TCapturedBatch& batch) {
    batch.Clear();
    std::lock_guard lock(mutex_);
    std::swap(batch, pending_);
}

void TMonitorBuffer::Clear() {
    std::lock_guard lock(mutex_);
    pending_.Clear();
}

}  // namespace orvane

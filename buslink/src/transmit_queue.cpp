/*
 * Keeps the waiting frames in a deque behind one mutex, and every method holds the lock for its
 * whole work, so a search followed by a push or an erase cannot be split by another thread. The
 * push methods release the lock before calling the onPush callback. That callback is read without
 * the lock, so it has to be set before other threads start pushing.
 */
#include "transmit_queue.h"

#include <algorithm>
#include <cstdio>

#include "trace.h"

namespace buslink {

void TransmitQueue::push(FrameRecord record, End end) {
    {
        std::lock_guard lock(mutex_);
        if (end == End::Front) {
            records_.push_front(std::move(record));
        } else {
            records_.push_back(std::move(record));
        }
    }
    // Called after the lock scope has closed: the mutex is not recursive, so a callback that calls
    // size() or pop() would otherwise deadlock.
    notifyPushed();
}

void TransmitQueue::pushUnlessWaiting(uint8_t da, uint8_t sa, uint8_t obj) {
    // Empty data makes the search below match only a waiting record with the same three bytes and
    // no data; a queued frame with data to the same object does not stop this one.
    FrameRecord record{da, sa, obj, {}};
    {
        std::lock_guard lock(mutex_);
        // Search and insert share one lock, so two threads adding the same request at once still
        // leave one copy. A duplicate returns without notifying.
        if (std::find(records_.begin(), records_.end(), record) != records_.end()) {
            return;
        }
        records_.push_back(std::move(record));
    }
    notifyPushed();
}

std::optional<FrameRecord> TransmitQueue::pop() {
    std::lock_guard lock(mutex_);
    if (records_.empty()) {
        return std::nullopt;
    }
    FrameRecord record = std::move(records_.front());
    records_.pop_front();
    return record;
}

std::optional<FrameRecord> TransmitQueue::popFirst(
    const std::function<bool(const FrameRecord&)>& waits) {
    std::lock_guard lock(mutex_);
    // The first record whose waits() is false: with A (waits), B and C queued, B is taken and A
    // stays in front of C.
    const auto at = std::find_if_not(records_.begin(), records_.end(), waits);
    if (at == records_.end()) {
        return std::nullopt;
    }
    FrameRecord record = std::move(*at);
    records_.erase(at);
    return record;
}

void TransmitQueue::drop(const std::function<bool(const FrameRecord&)>& unwanted) {
    std::lock_guard lock(mutex_);
    // The remaining records keep their order.
    std::erase_if(records_, unwanted);
}

void TransmitQueue::clear() {
    std::lock_guard lock(mutex_);
    records_.clear();
}

size_t TransmitQueue::size() const {
    std::lock_guard lock(mutex_);
    return records_.size();
}

void TransmitQueue::trace() const {
    // Checked before locking, so a call made while tracing is off never contends with the worker.
    if (!traceEnabled()) {
        return;
    }
    std::lock_guard lock(mutex_);
    for (const FrameRecord& record : records_) {
        uint8_t d[4] = {};
        // At most four data bytes are shown, and shorter data leaves zeros: data {1, 2} prints
        // D=01 02 00 00.
        std::copy_n(record.data.begin(), std::min<size_t>(4, record.data.size()), d);
        // The length is printed as two bytes, high then low: 300 bytes give L=012C. Only the low
        // 16 bits appear.
        const size_t length = record.data.size();
        char line[160];
        std::snprintf(line, sizeof line,
                      "\r\n(%p %p) - DA=%02X SA=%02X OBJ=%02X L=%02X%02X D=%02X %02X %02X %02X",
                      static_cast<const void*>(&record), static_cast<const void*>(nullptr),
                      record.da, record.sa, record.obj, static_cast<unsigned>((length >> 8) & 0xFF),
                      static_cast<unsigned>(length & 0xFF), d[0], d[1], d[2], d[3]);
        buslink::trace(line);
    }
}

}  // namespace buslink

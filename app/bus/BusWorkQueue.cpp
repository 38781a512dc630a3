/*
 * A mutex-guarded list the worker posts to and the GUI thread empties in one swap; once kLimit
 * items wait, each new post is counted in dropped_ and discarded.
 */
#include "bus/BusWorkQueue.h"

namespace orvane {

void TBusWorkQueue::Post(TBusWorkItem item) {
    std::lock_guard lock(mutex_);
    if (items_.size() >= kLimit) {
        ++dropped_;
        return;
    }
    items_.push_back(std::move(item));
}

std::vector<TBusWorkItem> TBusWorkQueue::TakeAll() {
    std::vector<TBusWorkItem> taken;
    std::lock_guard lock(mutex_);
    taken.swap(items_);
    return taken;
}

std::size_t TBusWorkQueue::Dropped() const {
    std::lock_guard lock(mutex_);
    return dropped_;
}

}  // namespace orvane

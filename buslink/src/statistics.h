// The counters the library keeps for the bus monitor, in the order of the exported
// statistics record. Written by the worker, read and cleared by callers.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>

namespace buslink {

enum class Counter : size_t {
    RxFrames = 0,
    TxFrames = 1,
    RxBytes = 2,
    TxBytes = 3,
    BusTimeouts = 4,
    FrameTimeouts = 5,
    ByteTimeouts = 6,
    FrameRetries = 7,
    BusInits = 8,
    CrcErrors = 9,
    CacheRequests = 10,
    StrayAnswers = 11,
};

class Statistics {
public:
    static constexpr size_t kFields = 16;

    void add(Counter counter, uint32_t amount = 1) {
        fields_[static_cast<size_t>(counter)].fetch_add(amount, std::memory_order_relaxed);
    }
    void set(Counter counter, uint32_t value) {
        fields_[static_cast<size_t>(counter)].store(value, std::memory_order_relaxed);
    }
    uint32_t get(Counter counter) const {
        return fields_[static_cast<size_t>(counter)].load(std::memory_order_relaxed);
    }
    std::array<uint32_t, kFields> snapshot() const {
        std::array<uint32_t, kFields> values{};
        for (size_t i = 0; i < kFields; ++i) {
            values[i] = fields_[i].load(std::memory_order_relaxed);
        }
        return values;
    }
    // Every counter back to 0; the cache request count is a state and stays.
    void clear() {
        for (size_t i = 0; i < kFields; ++i) {
            if (i != static_cast<size_t>(Counter::CacheRequests)) {
                fields_[i].store(0, std::memory_order_relaxed);
            }
        }
    }

private:
    std::array<std::atomic<uint32_t>, kFields> fields_{};
};

}  // namespace buslink

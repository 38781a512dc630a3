// Frames waiting for the token: filled by callers (and the worker), emptied by the token
// holder one record per step. Every operation is atomic with respect to the others.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <vector>

namespace buslink {

struct FrameRecord {
    uint8_t da = 0;
    uint8_t sa = 0;
    uint8_t obj = 0;
    std::vector<uint8_t> data;

    bool operator==(const FrameRecord&) const = default;
};

class TransmitQueue {
public:
    enum class End { Back, Front };

    void push(FrameRecord record, End end = End::Back);
    // Adds a request without data (an identity question) unless the same one waits
    // already: it is answered once, whichever copy goes out.
    void pushUnlessWaiting(uint8_t da, uint8_t sa, uint8_t obj);
    std::optional<FrameRecord> pop();
    // The first record that need not wait (`waits` false), taken out; those that wait keep
    // their place and order.
    std::optional<FrameRecord> popFirst(const std::function<bool(const FrameRecord&)>& waits);
    // Removes every record that `unwanted` names.
    void drop(const std::function<bool(const FrameRecord&)>& unwanted);
    void clear();
    size_t size() const;
    // Writes one debug trace line per record, when tracing is on.
    void trace() const;
    // Called (outside the lock) after every push: the token holder has work.
    void onPush(std::function<void()> notify) { pushed_ = std::move(notify); }

private:
    void notifyPushed() const {
        if (pushed_) {
            pushed_();
        }
    }

    std::function<void()> pushed_;
    mutable std::mutex mutex_;
    std::deque<FrameRecord> records_;
};

}  // namespace buslink

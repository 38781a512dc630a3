// The cache's read requests: ranges the token holder fetches, one per token step, from
// the newest entry to the oldest. A new request that lies near an entry for the same
// station and code widens that entry instead, as long as the merged range still fits in
// one frame. Callers hold the library's mutex.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <set>
#include <utility>
#include <vector>

namespace buslink {

struct ReadRequest {
    uint8_t device = 0;
    uint8_t code = 0;  // read object code
    uint16_t address = 0;
    uint16_t length = 0;

    uint32_t end() const { return uint32_t{address} + length; }
    bool operator==(const ReadRequest&) const = default;
};

class RequestList {
public:
    static constexpr uint32_t kLargestGap = 16;

    // Nothing when an entry of the same station and code already covers the request,
    // whatever its length; else widens the newest entry it may merge with, or appends the
    // request. Returns whether the list changed.
    bool add(const ReadRequest& request, uint8_t maxFrameLength);
    void clear();
    size_t size() const { return entries_.size(); }
    const std::vector<ReadRequest>& entries() const { return entries_; }  // oldest first

    // The entry at the cursor (the newest when a pass begins), moving the cursor to the
    // next older one; complete is set when it was the oldest.
    struct Next {
        ReadRequest request;
        bool passComplete = false;
    };
    std::optional<Next> next();

private:
    using Index = std::set<std::pair<uint16_t, uint32_t>>;  // (address, position)
    static size_t key(uint8_t device, uint8_t code);
    std::optional<uint32_t> mergeCandidate(const ReadRequest& request, uint8_t maxFrameLength);
    bool covered(const ReadRequest& request) const;
    void noteLength(size_t key, const ReadRequest& entry);

    std::vector<ReadRequest> entries_;
    // Entries by station and code, ordered by address, for finding merge partners fast.
    std::array<Index, 256 * 4> byStation_{};
    // The longest entry of each station and code: an entry that covers a request starts at
    // most this far before it.
    std::array<uint32_t, 256 * 4> longest_{};
    std::vector<size_t> usedKeys_;
    std::optional<uint32_t> cursor_;
};

}  // namespace buslink

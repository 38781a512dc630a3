/*
 * Keeps read requests in a vector in arrival order, plus an address-ordered index for each
 * station-and-type key. add asks covered first, then mergeCandidate, and appends only when both
 * fail. A merged entry keeps its vector position, so next, walking positions from the back, serves
 * it at its first arrival's place. clear empties only the indexes that usedKeys_ recorded, not all
 * 1024.
 */
#include "request_list.h"

#include <algorithm>
#include <cstdint>

#include "memory_types.h"

namespace buslink {
namespace {

// Addresses strictly between two ranges: 0 when they overlap or touch, or when either
// is empty.
uint32_t gapBetween(const ReadRequest& a, const ReadRequest& b) {
    if (a.length == 0 || b.length == 0) {
        return 0;
    }
    // end() is one past the last address, so a at 10 with length 10 (end 20) and b at 20 touch and
    // give 0; b at 25 gives 5.
    if (a.end() < b.address) {
        return b.address - a.end();
    }
    if (b.end() < a.address) {
        return a.address - b.end();
    }
    return 0;
}

ReadRequest merged(const ReadRequest& a, const ReadRequest& b) {
    const uint16_t start = std::min(a.address, b.address);
    const uint32_t end = std::max(a.end(), b.end());
    return {a.device, a.code, start, static_cast<uint16_t>(end - start)};
}

}  // namespace

size_t RequestList::key(uint8_t device, uint8_t code) {
    // A code with no memory type falls into slot 0 of its device, the same slot as type 0.
    return size_t{device} * kMemoryTypes + typeOfReadCode(code).value_or(0);
}

std::optional<uint32_t> RequestList::mergeCandidate(const ReadRequest& request,
                                                    uint8_t maxFrameLength) {
    // A partner's merged range is at most one frame long, so it starts within one frame
    // of the request: only those entries are looked at, and the newest that fits wins.
    const Index& index = byStation_[key(request.device, request.code)];
    // Clamped at 0 to avoid unsigned wrap: address 20 with frame length 32 searches starts 0 to
    // 52.
    const uint32_t low = request.address > maxFrameLength ? request.address - maxFrameLength : 0;
    const uint32_t high = request.address + uint32_t{maxFrameLength};
    std::optional<uint32_t> best;
    for (auto it = index.lower_bound({static_cast<uint16_t>(low), 0});
         it != index.end() && it->first <= high; ++it) {
        const ReadRequest& entry = entries_[it->second];
        const ReadRequest widened = merged(entry, request);
        // Example with frame length 32: entry 100+10 (end 110) and request 120+8 leave a gap of 10
        // and merge to 100+28, so they qualify; the higher position is the newer entry.
        if (gapBetween(entry, request) <= kLargestGap && widened.length <= maxFrameLength &&
            (!best || it->second > *best)) {
            best = it->second;
        }
    }
    return best;
}

bool RequestList::covered(const ReadRequest& request) const {
    const size_t k = key(request.device, request.code);
    const Index& index = byStation_[k];
    // Entries starting at or before the request, nearest first, as far back as the longest.
    for (auto it = index.upper_bound({request.address, UINT32_MAX}); it != index.begin();) {
        --it;
        // longest_ only grows until clear, so an entry starting further back than it can never
        // reach the request's end.
        if (uint32_t{request.address} - it->first > longest_[k]) {
            break;
        }
        if (entries_[it->second].end() >= request.end()) {
            return true;
        }
    }
    return false;
}

void RequestList::noteLength(size_t k, const ReadRequest& entry) {
    longest_[k] = std::max<uint32_t>(longest_[k], entry.length);
}

bool RequestList::add(const ReadRequest& request, uint8_t maxFrameLength) {
    const size_t k = key(request.device, request.code);
    if (covered(request)) {
        return false;
    }
    Index& index = byStation_[k];
    if (const auto position = mergeCandidate(request, maxFrameLength)) {
        ReadRequest& entry = entries_[*position];
        // The index is keyed by address, and merging may move the start, so the pair is taken out
        // and put back.
        index.erase({entry.address, *position});
        entry = merged(entry, request);
        index.insert({entry.address, *position});
        noteLength(k, entry);
        return true;
    }
    // Entries are only removed by clear, so an empty index here means the key's first use;
    // recording it once keeps clear from touching every key.
    if (index.empty()) {
        usedKeys_.push_back(k);
    }
    const auto position = static_cast<uint32_t>(entries_.size());
    entries_.push_back(request);
    index.insert({request.address, position});
    noteLength(k, request);
    return true;
}

void RequestList::clear() {
    entries_.clear();
    for (const size_t used : usedKeys_) {
        byStation_[used].clear();
        longest_[used] = 0;
    }
    usedKeys_.clear();
    cursor_.reset();
}

std::optional<RequestList::Next> RequestList::next() {
    if (entries_.empty()) {
        cursor_.reset();
        return std::nullopt;
    }
    // An empty cursor starts a pass at the newest entry; entries appended mid-pass wait until the
    // pass reaches position 0.
    const uint32_t at = cursor_.value_or(static_cast<uint32_t>(entries_.size() - 1));
    Next next{entries_[at], at == 0};
    if (at == 0) {
        cursor_.reset();
    } else {
        cursor_ = at - 1;
    }
    return next;
}

}  // namespace buslink

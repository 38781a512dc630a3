/*
 * Keeps a cache of station memory, fed by reads that are requested and then snooped on the bus,
 * all behind one recursive mutex. Callers register ranges in the request list (request) or queue
 * one-off reads, writes and flash reads straight onto the transmit queue. The worker takes list
 * entries through nextRequest, which records the one awaited. Answers reach snoop, which stores
 * them in the areas or the flash area, or holds them while the station's recheck is pending until
 * endHolding releases or drops them. The lock is recursive because locked methods call other
 * locked methods, as nextRequest does with requestUnanswered.
 */
#include "memory_cache.h"

#include <algorithm>
#include <cstdio>

#include "byte_order.h"
#include "trace.h"

namespace buslink {
namespace {

using Lock = std::lock_guard<std::recursive_mutex>;

constexpr uint32_t kTableSize = 12288;  // reported in the online trace
// Pieces one flash request may queue (8 MiB in frames of 128 bytes); more would only fill
// memory with records.
constexpr uint64_t kMostFlashPieces = 1u << 16;

// The address goes in addressBytes bytes (2 for the memory areas, 4 for flash) and the length
// always in two.
std::vector<uint8_t> addressAndLength(uint32_t address, size_t addressBytes, uint32_t length) {
    std::vector<uint8_t> data;
    appendBigEndian(data, address, addressBytes);
    appendBigEndian(data, length, 2);
    return data;
}

}  // namespace

MemoryCache::MemoryCache(const Settings& settings, Statistics& statistics, DeviceTable& devices,
                         TransmitQueue& queue)
    : settings_(settings), statistics_(statistics), devices_(devices), queue_(queue) {}

bool MemoryCache::online() {
    Lock lock(mutex_);
    trace("ksCacheOnline()");
    char size[16];
    std::snprintf(size, sizeof size, "%d", static_cast<int>(kTableSize));
    trace(size);
    trace("Zeromemory ksCacheData");
    areas_.setOnline(true);
    trace("Zeromemory ksFlashData");
    if (!flash_.online()) {
        flash_.setOnline(true);
    }
    // Going online discards what the previous connection left: listed ranges, a half-seen request,
    // held answers and the awaited read.
    requests_.clear();
    snooper_.cancel();
    held_.clear();
    awaited_.reset();
    countRequests();
    return true;
}

void MemoryCache::offline() {
    Lock lock(mutex_);
    areas_.setOnline(false);
    flash_.setOnline(false);
}

bool MemoryCache::isOnline() const {
    Lock lock(mutex_);
    return areas_.online();
}

// Must follow every change to requests_: hasRequests reads this mirror without taking the lock.
void MemoryCache::countRequests() {
    requestCount_ = requests_.size();
    statistics_.set(Counter::CacheRequests, static_cast<uint32_t>(requests_.size()));
}

// ---- the request list ---------------------------------------------------------------------

bool MemoryCache::request(uint32_t type, uint8_t device, uint32_t address, uint32_t length) {
    // A range beyond 65535 cannot be asked for in a frame nor stored: refused like a bad type.
    if (!validRange(type, address, length)) {
        return false;
    }
    // The narrowing casts cannot cut anything, because validRange has just bounded address and
    // length.
    const ReadRequest request{device, readCode(static_cast<uint8_t>(type)),
                              static_cast<uint16_t>(address), static_cast<uint16_t>(length)};
    bool changed = false;
    {
        Lock lock(mutex_);
        // add reports whether the list changed, so adding a range already listed does not wake the
        // worker.
        changed = requests_.add(request, settings_.maxFrameLength.load());
        countRequests();
    }
    // Called after the lock is released, so the wake, which takes the library's connection lock,
    // never runs while the cache mutex is held.
    if (changed && newRequest_) {
        newRequest_();
    }
    return true;
}

bool MemoryCache::hasRequests() const {
    return requestCount_.load() > 0;
}

void MemoryCache::requestClear() {
    Lock lock(mutex_);
    requests_.clear();
    countRequests();
}

// A read still awaited when the next one is taken got no answer: its mask is cleared before the
// new read becomes the awaited one.
std::optional<RequestList::Next> MemoryCache::nextRequest() {
    Lock lock(mutex_);
    requestUnanswered();
    auto next = requests_.next();
    awaited_ = next ? std::optional<ReadRequest>(next->request) : std::nullopt;
    return next;
}

void MemoryCache::requestUnanswered() {
    Lock lock(mutex_);
    if (!awaited_) {
        return;
    }
    if (const auto type = typeOfReadCode(awaited_->code)) {
        // Clearing the mask marks the range as not freshly read, so readers do not take old bytes
        // for an answer.
        areas_.clearMask(*type, awaited_->device, awaited_->address, awaited_->length);
    }
    awaited_.reset();
}

void MemoryCache::dropRequested() {
    Lock lock(mutex_);
    // Only the masks are cleared; the listed ranges stay, and later reads refresh them.
    for (const ReadRequest& entry : requests_.entries()) {
        if (const auto type = typeOfReadCode(entry.code)) {
            areas_.clearMask(*type, entry.device, entry.address, entry.length);
        }
    }
}

void MemoryCache::dropStation(uint8_t device) {
    Lock lock(mutex_);
    held_.drop(device);
    areas_.clearStation(device);
}

void MemoryCache::endHolding(uint8_t device, bool confirmed) {
    Lock lock(mutex_);
    // An unconfirmed station may be another firmware, so its held answers are discarded rather
    // than stored.
    if (!confirmed) {
        held_.drop(device);
        return;
    }
    for (const HeldAnswers::Answer& answer : held_.release(device)) {
        areas_.add(answer.type, answer.device, answer.address,
                   static_cast<uint16_t>(answer.data.size()), answer.data.data());
    }
}

// Queued once and not listed or awaited: nothing clears its mask if the answer never comes.
bool MemoryCache::requestOnce(uint32_t type, uint8_t device, uint32_t address, uint32_t length) {
    if (!validRange(type, address, length)) {
        return false;
    }
    queue_.push({device, ownAddress(), readCode(static_cast<uint8_t>(type)),
                 addressAndLength(address, 2, length)});
    return true;
}

// ---- reading and writing the areas --------------------------------------------------------

bool MemoryCache::read(uint32_t type, uint8_t device, uint32_t address, uint32_t length,
                       uint8_t* buffer) {
    // The range is checked before the buffer is touched: a bad range says nothing about
    // how large the buffer is.
    if (buffer == nullptr || !validRange(type, address, length)) {
        return false;
    }
    Lock lock(mutex_);
    return areas_.read(static_cast<uint8_t>(type), device, static_cast<uint16_t>(address),
                       static_cast<uint16_t>(length), buffer);
}

uint8_t* MemoryCache::mask(uint32_t type, uint8_t device, uint32_t address, uint32_t length) {
    if (!validRange(type, address, length)) {
        return nullptr;
    }
    Lock lock(mutex_);
    return areas_.mask(static_cast<uint8_t>(type), device, static_cast<uint16_t>(address));
}

bool MemoryCache::maskClear() {
    Lock lock(mutex_);
    if (!areas_.online()) {
        return false;
    }
    areas_.clearMasks();
    return true;
}

void MemoryCache::add(uint32_t type, uint8_t device, uint32_t address, uint32_t length,
                      const uint8_t* data) {
    if (!validRange(type, address, length) || (data == nullptr && length > 0)) {
        return;
    }
    Lock lock(mutex_);
    areas_.add(static_cast<uint8_t>(type), device, static_cast<uint16_t>(address),
               static_cast<uint16_t>(length), data);
}

bool MemoryCache::write(uint32_t type, uint8_t device, uint32_t address, uint32_t length,
                        const uint8_t* data) {
    if (!validRange(type, address, length) || (data == nullptr && length > 0)) {
        return false;
    }
    const auto memoryType = static_cast<uint8_t>(type);
    const uint32_t most = devices_.writeSize(device, memoryType);
    // Writes are split to the station's write size, each piece with its own address. For example,
    // length 10 with a size of 4 gives pieces of 4, 4 and 2 at address, address+4 and address+8.
    for (uint32_t done = 0; done < length;) {
        const uint32_t n = std::min(length - done, most);
        std::vector<uint8_t> bytes;
        appendBigEndian(bytes, address + done, 2);
        bytes.insert(bytes.end(), data + done, data + done + n);
        queue_.push({device, ownAddress(), writeCode(memoryType), std::move(bytes)});
        done += n;
    }
    return true;
}

// One byte of a write-and-verify step: confirmed when the cache holds the value, written
// again when it holds another, left alone while stale.
std::optional<uint8_t> MemoryCache::verifyByte(uint8_t type, uint8_t device, uint16_t address,
                                               uint8_t value) {
    // Runs under writeAndVerify's lock; write takes no lock itself. A byte the cache cannot read
    // gives no result: it stays unconfirmed and its status is left untouched.
    uint8_t cached = 0;
    if (!areas_.read(type, device, address, 1, &cached)) {
        return std::nullopt;
    }
    if (cached == value) {
        return Confirmed;
    }
    // With the queue this full no further write is added; the byte waits for a later call.
    if (queue_.size() >= kQueueLimitForWrites) {
        return Waiting;
    }
    *areas_.mask(type, device, address) = 0;
    write(type, device, address, 1, &value);
    return WriteQueued;
}

uint32_t MemoryCache::writeAndVerify(uint32_t type, uint8_t device, uint32_t address,
                                     uint32_t length, const uint8_t* data, bool invalidate,
                                     uint8_t* status) {
    if (!validRange(type, address, length) || data == nullptr) {
        // Returning the whole length reports every byte as unconfirmed.
        return length;  // nothing can be confirmed
    }
    const auto memoryType = static_cast<uint8_t>(type);
    Lock lock(mutex_);
    if (invalidate) {
        // Invalidating zeroes the masks of the whole range, so no byte can count as confirmed
        // until it has been read again.
        if (uint8_t* fresh = areas_.mask(memoryType, device, static_cast<uint16_t>(address))) {
            std::fill_n(fresh, length, 0);
        }
    }
    uint32_t unconfirmed = length;
    for (uint32_t i = 0; i < length; ++i) {
        const auto result =
            verifyByte(memoryType, device, static_cast<uint16_t>(address + i), data[i]);
        if (result == Confirmed) {
            --unconfirmed;
        }
        if (result && status != nullptr) {
            status[i] = *result;
        }
    }
    // A read-back is queued only when the queue is empty, so repeated polls do not pile up reads.
    // For example, with 4 bytes and 3 confirmed, 1 is returned and one read of all 4 bytes is
    // queued.
    if (unconfirmed != 0 && queue_.size() == 0) {
        requestOnce(type, device, address, length);
    }
    return unconfirmed;
}

// ---- snooping and the flash area ----------------------------------------------------------

void MemoryCache::snoop(uint8_t da, uint8_t sa, uint8_t obj, const uint8_t* data,
                        uint16_t length) {
    Lock lock(mutex_);
    // The snooper pairs a read request seen on the bus with its answer and yields a result only
    // for that completed pair.
    const auto read = snooper_.take(da, sa, obj, data, length);
    if (!read) {
        return;
    }
    // Flash answers skip the 16-bit range check: the flash area takes 32-bit addresses.
    if (read->type == Snooper::kFlash) {
        flash_.add(read->device, read->address, read->length, read->data);
    } else if (validRange(read->type, read->address, read->length)) {
        const auto address = static_cast<uint16_t>(read->address);
        if (devices_.recheckPending(read->device)) {
            // It may have restarted as another firmware: what it answers at the addresses
            // of the one known counts only once its checksum is confirmed. Until then the
            // range keeps what the confirmed station said (dropped if it is another one).
            held_.hold(read->type, read->device, address, read->data, read->length);
        } else {
            areas_.add(read->type, read->device, address, read->length, read->data);
        }
        // Noted even while held: the answer came, so requestUnanswered must not clear the range's
        // mask.
        noteAnswered(*read);
    }
}

void MemoryCache::noteAnswered(const SnoopedRead& read) {
    // Only an exact match with the PC's awaited read ends the wait. Another requester's answer to
    // the same range is stored but leaves the wait in place.
    if (awaited_ && read.requester == ownAddress() && read.device == awaited_->device &&
        readCode(read.type) == awaited_->code && read.address == awaited_->address &&
        read.length == awaited_->length) {
        awaited_.reset();
    }
}

void MemoryCache::cancelSnoop() {
    Lock lock(mutex_);
    snooper_.cancel();
}

bool MemoryCache::flashRequest(uint8_t device, uint32_t address, uint32_t length, uint32_t chunk) {
    // Only the low 16 bits of chunk count as the piece size.
    const uint32_t piece = chunk & 0xFFFF;
    // Computed in 64 bits, so address plus length cannot wrap past the ceiling check.
    const uint64_t end = uint64_t{address} + length;
    Lock lock(mutex_);
    // A chunk of 0 would never advance; a range beyond the area's ceiling could never be
    // stored; too many pieces would only fill memory.
    if (!flash_.online() || piece == 0 || end > FlashArea::kCeiling ||
        (length + uint64_t{piece} - 1) / piece > kMostFlashPieces) {
        return false;
    }
    flash_.select(device);
    // The whole range is marked missing before its reads are queued, so flashRead reports it as
    // not yet read until the answers arrive.
    flash_.markMissing(address, length);
    for (uint64_t at = address; at < end;) {
        // The last piece is shorter: 300 bytes from address 0 in pieces of 128 queue reads of 128
        // at 0, 128 at 128 and 44 at 256.
        const uint64_t n = std::min<uint64_t>(piece, end - at);
        queue_.push({device, ownAddress(), obj::kReadNvmem32,
                     addressAndLength(static_cast<uint32_t>(at), 4, static_cast<uint32_t>(n))});
        at += n;
    }
    queue_.trace();
    return true;
}

FlashArea::ReadResult MemoryCache::flashRead(uint8_t device, uint32_t address, uint32_t length,
                                             uint8_t* buffer) {
    Lock lock(mutex_);
    return flash_.read(device, address, length, buffer);
}

void MemoryCache::flashAdd(uint8_t device, uint32_t address, uint32_t length, const uint8_t* data) {
    // A null buffer is accepted only with length 0.
    if (data == nullptr && length > 0) {
        return;
    }
    Lock lock(mutex_);
    flash_.add(device, address, length, data);
}

}  // namespace buslink

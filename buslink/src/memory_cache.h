// The memory cache: the cached areas of every station, the read requests the token
// holder works through, the flash area, and the snooping that fills them from the bus.
// One recursive mutex (the library's mutex) guards all of it; every method takes it, so
// callers' threads and the worker may call them at any time.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>

#include "cache_areas.h"
#include "device_table.h"
#include "flash_area.h"
#include "held_answers.h"
#include "request_list.h"
#include "settings.h"
#include "snooper.h"
#include "statistics.h"
#include "transmit_queue.h"

namespace buslink {

class MemoryCache {
public:
    // Status bytes of a write-and-verify step.
    enum WriteStatus : uint8_t { Waiting = 1, WriteQueued = 2, Confirmed = 3 };
    static constexpr size_t kQueueLimitForWrites = 16;

    MemoryCache(const Settings& settings, Statistics& statistics, DeviceTable& devices,
                TransmitQueue& queue);

    std::recursive_mutex& mutex() { return mutex_; }

    // A connection starts (cache emptied, request list cleared) and ends.
    bool online();
    void offline();
    bool isOnline() const;

    bool request(uint32_t type, uint8_t device, uint32_t address, uint32_t length);
    void requestClear();
    // Without the lock: the worker asks at every poll while holding the token.
    bool hasRequests() const;
    // Called (outside the lock) when a request changes the request list: the token holder
    // has new work.
    void onNewRequest(std::function<void()> notify) { newRequest_ = std::move(notify); }
    // The read request the token holder sends next; see RequestList::next. The one sent
    // before it is left stale when its answer did not arrive (given up, refused, or other
    // bytes than asked for): the controller did not say what it holds now.
    std::optional<RequestList::Next> nextRequest();
    // Marks stale every range of the request list (the PC could not ask for a while), or
    // everything cached of a station (it was lost or came back as another firmware).
    void dropRequested();
    void dropStation(uint8_t device);
    // The station's checksum was asked again: when it is the one known (`confirmed`), what
    // the station answered meanwhile (held, not fresh) is fresh now; otherwise (refused, or
    // no checksum in the answer) it is dropped.
    void endHolding(uint8_t device, bool confirmed);
    // The link gave up a request: the request-list read awaiting its answer, if any, is
    // left stale now rather than at the next one.
    void requestUnanswered();
    // Queues one read of the range at the back of the transmit queue.
    bool requestOnce(uint32_t type, uint8_t device, uint32_t address, uint32_t length);

    bool read(uint32_t type, uint8_t device, uint32_t address, uint32_t length, uint8_t* buffer);
    uint8_t* mask(uint32_t type, uint8_t device, uint32_t address, uint32_t length);
    bool maskClear();
    bool write(uint32_t type, uint8_t device, uint32_t address, uint32_t length,
               const uint8_t* data);
    uint32_t writeAndVerify(uint32_t type, uint8_t device, uint32_t address, uint32_t length,
                            const uint8_t* data, bool invalidate, uint8_t* status);
    void add(uint32_t type, uint8_t device, uint32_t address, uint32_t length, const uint8_t* data);
    // The snooping step for one good frame on the bus.
    void snoop(uint8_t da, uint8_t sa, uint8_t obj, const uint8_t* data, uint16_t length);
    // The line lost something: a read request seen before is no longer paired.
    void cancelSnoop();

    bool flashRequest(uint8_t device, uint32_t address, uint32_t length, uint32_t chunk);
    FlashArea::ReadResult flashRead(uint8_t device, uint32_t address, uint32_t length,
                                    uint8_t* buffer);
    void flashAdd(uint8_t device, uint32_t address, uint32_t length, const uint8_t* data);

private:
    uint8_t ownAddress() const { return settings_.ownAddress.load(); }
    void countRequests();
    void noteAnswered(const SnoopedRead& read);
    std::optional<uint8_t> verifyByte(uint8_t type, uint8_t device, uint16_t address,
                                      uint8_t value);

    const Settings& settings_;
    Statistics& statistics_;
    DeviceTable& devices_;
    TransmitQueue& queue_;

    mutable std::recursive_mutex mutex_;
    std::function<void()> newRequest_;
    std::atomic<size_t> requestCount_{0};
    CacheAreas areas_;
    RequestList requests_;
    FlashArea flash_;
    Snooper snooper_;
    HeldAnswers held_;
    // The request-list read sent last, until its answer fills the cache.
    std::optional<ReadRequest> awaited_;
};

}  // namespace buslink

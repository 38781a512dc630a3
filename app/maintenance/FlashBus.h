// What a memory readout needs of the bus: the flash area of one station in the bus
// library, its transmit queue and the clearing of the bus requests. The session provides
// the real one (SessionFlashBus.h); tests script a flash store on virtual time.
#pragma once

#include <cstdint>

namespace orvane {

class TFlashBus {
public:
    // Results of Read.
    static constexpr int kReadIncomplete = 0;
    static constexpr int kReadComplete = 1;
    static constexpr int kReadOffline = 2;

    virtual ~TFlashBus() = default;
    // Clears the transmit queue and the cache requests (freshness masks kept); with `wait`
    // until the queue stays empty. False when a wait ran out of time.
    virtual bool ClearRequests(bool wait) = 0;
    // Queues the flash requests covering the range in frames of at most `chunk` bytes.
    // False when the library refused them.
    virtual bool Request(int device, std::int64_t address, std::int64_t length, int chunk) = 0;
    // kReadComplete with the bytes, kReadIncomplete (zeros) or kReadOffline.
    virtual int Read(int device, std::int64_t address, std::int64_t length,
                     std::uint8_t* buffer) = 0;
    virtual int ItemsInQueue() = 0;
    virtual void ClearQueue() = 0;
};

}  // namespace orvane

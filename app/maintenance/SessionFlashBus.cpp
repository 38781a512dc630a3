/*
 * Passes a device's flash requests and reads through the session's library, refusing addresses and
 * lengths outside 32 bits before calling it, and exposes the library's queue count and clearing.
 */
#include "maintenance/SessionFlashBus.h"

#include <limits>

namespace orvane {

namespace {

// The library takes 32-bit addresses and lengths; anything beyond is refused here.
bool Fits(std::int64_t value) {
    return value >= 0 && value <= std::numeric_limits<std::uint32_t>::max();
}

}  // namespace

// Clears the bus requests but leaves the masks.
bool TSessionFlashBus::ClearRequests(bool wait) { return session_.ClearBusRequests(wait, false); }

bool TSessionFlashBus::Request(int device, std::int64_t address, std::int64_t length, int chunk) {
    // A chunk below 1 or an out-of-range value returns false, and nothing is requested.
    if (!Fits(address) || !Fits(length) || chunk < 1)
        return false;
    return session_.Library().ksFlashRequest(std::uint32_t(device), std::uint32_t(address),
                                             std::uint32_t(length), std::uint32_t(chunk)) != 0;
}

int TSessionFlashBus::Read(int device, std::int64_t address, std::int64_t length,
                           std::uint8_t* buffer) {
    // Out-of-range values report kReadOffline instead of reading.
    if (!Fits(address) || !Fits(length))
        return kReadOffline;
    return int(session_.Library().ksFlashRead(std::uint32_t(device), std::uint32_t(address),
                                              std::uint32_t(length), buffer));
}

int TSessionFlashBus::ItemsInQueue() { return int(session_.Library().phcItemsInQueue()); }

void TSessionFlashBus::ClearQueue() { session_.Library().phcClearQueue(); }

}  // namespace orvane

/*
 * Forwards one device's EEPROM cache requests, reads and writes to the session's library and cache
 * at the bus address given at construction, and reports link state, queue length and error counts
 * from the session.
 */
#include "maintenance/SessionEepromBus.h"

namespace orvane {

namespace {

// Negative values wrap to large unsigned ones.
std::uint32_t U(int value) { return static_cast<std::uint32_t>(value); }

}  // namespace

bool TSessionEepromBus::LinkUp() {
    if (!session_.Comm().Connected)
        return false;
    const TMonotonicMs last = session_.State().LastFrameTime;
    // A zero LastFrameTime means no frame yet; with last at 10000, the link is up at 14999 and
    // lost at 15000.
    return last != 0 && session_.Clock().MonotonicMs() - last < kLinkSilenceMs;
}

bool TSessionEepromBus::StopCache(bool wait, bool clearMasks) {
    // During a device search the cache is cleared once the search has ended.
    return session_.ClearBusRequests(wait || session_.isSearching(), clearMasks);
}

void TSessionEepromBus::Request(int address, int length) {
    session_.Library().ksCacheRequest(kEeprom, U(busAddress_), U(address), U(length));
}

bool TSessionEepromBus::ReadRange(int address, int length, std::uint8_t* buffer) {
    // Success is a nonzero return from the cache, here and in Write.
    return session_.Cache().ksCacheRead(kEeprom, busAddress_, address, length, buffer) != 0;
}

bool TSessionEepromBus::Write(int address, int length, const std::uint8_t* data) {
    return session_.Library().ksCacheWrite(kEeprom, U(busAddress_), U(address), U(length), data) != 0;
}

int TSessionEepromBus::ItemsInQueue() { return int(session_.Library().phcItemsInQueue()); }

int TSessionEepromBus::FrameTimeouts() {
    PhcStatistics statistics{};
    session_.Library().phcStatistics(&statistics);
    return int(statistics.frameTimeouts);
}

int TSessionEepromBus::WriteErrors() { return session_.Comm().WriteErrors; }

void TSessionEepromBus::ResetWriteErrors() { session_.Comm().WriteErrors = 0; }

}  // namespace orvane

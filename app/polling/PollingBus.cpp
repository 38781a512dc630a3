/*
 * Forwards each TPollingBus call to the bus session. Flags come from its communication record and
 * state, cache reads and writes go through its cache access, and requests, stale masks, queue
 * length, checksums and version go to its library. Ranges are passed as memory type, device
 * address, address and length, with the addresses cast to int for the cache access calls. Library
 * calls that return a number count as success when that number is not zero.
 */
#include "polling/PollingBus.h"

#include "bus/BusSession.h"

#include <cstring>
#include <vector>

namespace orvane {

bool TSessionPollingBus::Connected() {
    return session_.Comm().Connected;
}

TSessionAddressing TSessionPollingBus::Addressing() {
    const TKSCommunication& comm = session_.Comm();
    // The protocol is returned with the settable device address, which is cast to unsigned.
    return {comm.CommunicationProtocol, static_cast<std::uint32_t>(comm.SetDeviceAddr)};
}

bool TSessionPollingBus::BusInitRunning() {
    return session_.Comm().Performing_Bus_Init;
}

void TSessionPollingBus::ClearBusInit() {
    session_.Comm().Performing_Bus_Init = false;
}

bool TSessionPollingBus::ReadDuringBusInit() {
    return session_.Cache().ReadDuringBusInit();
}

bool TSessionPollingBus::Searching() {
    return session_.isSearching();
}

int TSessionPollingBus::Baudrate() {
    return session_.Comm().Baudrate;
}

bool TSessionPollingBus::StopUpdateTimer() {
    return session_.State().StopUpdateTimer;
}

void TSessionPollingBus::SetStopUpdateTimer(bool stop) {
    session_.State().StopUpdateTimer = stop;
}

bool TSessionPollingBus::TakeDeviceDiscoveredOrLost() {
    // The flag is read and cleared in one exchange, so each raise is taken exactly once.
    return session_.State().RunDeviceDiscoveredOrLost.exchange(false);
}

void TSessionPollingBus::SetInputEnabled(bool enabled) {
    session_.State().InputEnabled = enabled;
}

bool TSessionPollingBus::ClearRequests(bool wait) {
    // The second argument to ClearBusRequests is always false here.
    return session_.ClearBusRequests(wait, false);
}

bool TSessionPollingBus::CacheRequest(const TMemoryRange& range) {
    return session_.Library().ksCacheRequest(range.MemoryType, range.DeviceAddress, range.Address,
                                             range.Length) != 0;
}

bool TSessionPollingBus::CacheRead(const TMemoryRange& range, std::uint8_t* bytes) {
    // The pseudo device answers -1: its byte is the program's own and always valid.
    return session_.Cache().ksCacheRead(range.MemoryType, static_cast<int>(range.DeviceAddress),
                                        static_cast<int>(range.Address), range.Length,
                                        bytes) != 0;
}

bool TSessionPollingBus::CacheWrite(const TMemoryRange& range, const std::uint8_t* bytes) {
    // The bytes are copied into a buffer of range.Length, and that copy, not the caller's pointer,
    // goes to the cache.
    std::vector<std::uint8_t> copy(bytes, bytes + range.Length);
    return session_.Cache().ksCacheWrite(range.MemoryType, static_cast<int>(range.DeviceAddress),
                                         static_cast<int>(range.Address), range.Length,
                                         copy.data()) != 0;
}

void TSessionPollingBus::MarkStale(const TMemoryRange& range) {
    std::uint8_t* mask = session_.Library().ksCacheMask(range.MemoryType, range.DeviceAddress,
                                                        range.Address, range.Length);
    // The mask has one byte per cached byte, and zeroing them marks the range stale; a null mask
    // leaves nothing to clear.
    if (mask != nullptr)
        std::memset(mask, 0, static_cast<std::size_t>(range.Length));
}

bool TSessionPollingBus::RequestOnce(const TMemoryRange& range) {
    return session_.Library().ksRequest(range.MemoryType, range.DeviceAddress, range.Address,
                                        range.Length) != 0;
}

std::uint32_t TSessionPollingBus::ItemsInQueue() {
    return session_.Library().phcItemsInQueue();
}

std::uint32_t TSessionPollingBus::DeviceChecksum(std::uint32_t device) {
    return session_.Library().phcDeviceChecksum(device);
}

QString TSessionPollingBus::LibraryVersion() {
    return session_.Library().phcVersion();
}

}  // namespace orvane

/*
 * Wraps the library's cache read and write. The pseudo device ksBusAddrInternal is answered here
 * with the selectable device address and never reaches the library. A read first runs the
 * automatic cache clear, which measures silence from state_.LastFrameTime, shared with the session
 * and reset when a connection starts.
 */
#include "bus/CacheAccess.h"

#include "devices/DeviceTable.h"

#include <algorithm>

namespace orvane {

namespace {

constexpr TMonotonicMs kCacheClearAfterWholeSeconds = 3;
// The library's limit for a master kept from asking, and a little more.
constexpr TMonotonicMs kBusInitReadsOnAfterMs = 5500;

}  // namespace

int TCacheAccess::ksCacheRead(int type, int device, int address, int length, std::uint8_t* buffer) {
    if (!library_.Loaded())
        return 0;
    AutomaticCacheClear();
    // The pseudo device reads as the address in byte 0 and zeros after it; -1 is nonzero, so
    // ReadCache reports success. A null buffer goes on to the library, which refuses it.
    if (device == ksBusAddrInternal && buffer != nullptr) {
        if (length > 0) {
            buffer[0] = static_cast<std::uint8_t>(comm_.SetDeviceAddr);
            std::fill(buffer + 1, buffer + length, std::uint8_t{0});
        }
        return -1;
    }
    return static_cast<int>(library_.ksCacheRead(type, device, address, length, buffer));
}

int TCacheAccess::ksCacheWrite(int type, int device, int address, int length, std::uint8_t* data) {
    if (!library_.Loaded())
        return 0;
    // Only data[0] is overwritten with the address; nothing is sent.
    if (device == ksBusAddrInternal && data != nullptr) {
        data[0] = static_cast<std::uint8_t>(comm_.SetDeviceAddr);
        return -1;
    }
    return static_cast<int>(library_.ksCacheWrite(type, device, address, length, data));
}

bool TCacheAccess::ReadCache(int memoryType, std::uint32_t deviceAddress, std::uint32_t address,
                             int length, std::uint8_t* bytes) {
    return ksCacheRead(memoryType, static_cast<int>(deviceAddress), static_cast<int>(address),
                       length, bytes) != 0;
}

bool TCacheAccess::SilentLongEnoughToClear(TMonotonicMs now) const {
    // Whole seconds by integer division: 3999 ms gives 3, not above 3; 4000 ms gives 4, so the
    // clear starts after four seconds of silence.
    return (now - state_.LastFrameTime) / 1000 > kCacheClearAfterWholeSeconds;
}

bool TCacheAccess::LinkSilent() const {
    return state_.AutoCacheClearDone || SilentLongEnoughToClear(clock_.MonotonicMs());
}

bool TCacheAccess::ReadDuringBusInit() const {
    // Reads during a bus init are let through once the link is silent or 5500 ms have passed since
    // BusInitSince.
    return LinkSilent() || clock_.MonotonicMs() - state_.BusInitSince > kBusInitReadsOnAfterMs;
}

void TCacheAccess::AutomaticCacheClear() {
    const TMonotonicMs now = clock_.MonotonicMs();
    // Silence is checked first so the flag is set only when a clear happens; the exchange lets one
    // caller clear, and the flag stays set until ConnectionStarting resets it.
    if (!SilentLongEnoughToClear(now) || state_.AutoCacheClearDone.exchange(true))
        return;
    TBusWorkItem redraw;
    redraw.Kind = TBusWorkItem::TKind::RedrawIndicator;
    redraw.Generation = state_.Generation;
    queue_.Post(std::move(redraw));
    if (state_.MonitorListening) {
        TCapturedRow line;
        line.Kind = TMonitorRowKind::AutoCacheClear;
        line.ReceivedAt = now;
        state_.Monitor.Add(line);
    }
    library_.ksCacheRequestClear();
    library_.ksCacheMaskClear();
    library_.ClearAllDeviceInformation();
    // The silence counts anew from the clear.
    state_.LastFrameTime = now;
}

}  // namespace orvane

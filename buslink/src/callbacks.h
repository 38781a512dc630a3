// The program's two callbacks: every good frame to the receive callback, events to the
// status callback. Both are called on the worker thread; either may be switched off.
#pragma once

#include <atomic>
#include <cstdint>

#include "buslink.h"
#include "frame.h"

namespace buslink {

// The status events the library reports, with the value each carries.
enum class Event : uint32_t {
    BusReset = 0,          // 0
    IdentityKnown = 1,     // station address: its checksum or group just became known
    StationLost = 3,       // station address: given up as lost, its entry cleared
    RequestGivenUp = 4,    // 0
    FrameWritten = 5,      // 0
    CheckByteError = 6,    // 0
    ByteTimeout = 7,       // 0
    HoldingIdle = 8,       // own address: the PC holds the token and the bus is idle
    BusInitFinished = 11,  // 0: the link has left the bus-init phase
};

class Callbacks {
public:
    void setRx(PhcRxCallback callback) { rx_.store(callback); }
    void setStatus(PhcStatusCallback callback) { status_.store(callback); }
    void clear() {
        rx_.store(nullptr);
        status_.store(nullptr);
    }

    // Hands a frame to the receive callback; false when none is registered.
    bool frame(uint8_t da, uint8_t sa, uint8_t obj, const uint8_t* data, uint16_t length,
               uint8_t check) const {
        const PhcRxCallback callback = rx_.load();
        if (callback == nullptr) {
            return false;
        }
        callback(nullptr, da, sa, obj, length, data, check);
        return true;
    }
    bool frame(const FrameView& f) const {
        return frame(f.da, f.sa, f.obj, f.data, f.length, f.check);
    }
    void report(Event event, uint32_t value = 0) const {
        if (const PhcStatusCallback callback = status_.load()) {
            callback(value, static_cast<uint32_t>(event), nullptr);
        }
    }

private:
    std::atomic<PhcRxCallback> rx_{nullptr};
    std::atomic<PhcStatusCallback> status_{nullptr};
};

}  // namespace buslink

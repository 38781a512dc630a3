// Reading and writing the bus cache as the program does: the library's cache calls plus
// the pseudo device 256 (ksBusAddrInternal), whose one byte is the selectable device
// address, and the automatic cache clear. When no frame has been seen for more than three
// whole seconds, the first read clears the cache requests, the freshness of every cached
// byte and the identities of all stations, once, so that stale values show as stale until
// data flows again ("<Auto Cache Clear>" in the monitor).
//
// GUI thread.
#pragma once

#include "bus/BusLibrary.h"
#include "bus/BusWorkQueue.h"
#include "bus/KSCommunication.h"
#include "bus/SessionState.h"
#include "platform/Clock.h"
#include "watches/FormulaReferences.h"

#include <cstdint>

namespace orvane {

class TCacheAccess : public TCacheReader {
public:
    TCacheAccess(TBusLibrary& library, TKSCommunication& comm, TSessionState& state,
                 TBusWorkQueue& queue, const TClock& clock)
        : library_(library), comm_(comm), state_(state), queue_(queue), clock_(clock) {}

    // Nonzero when every byte is fresh; -1 for the pseudo device, whose buffer gets the
    // selectable device address and zeros after it.
    int ksCacheRead(int type, int device, int address, int length, std::uint8_t* buffer);
    // Nonzero when queued. For the pseudo device nothing is sent: the first data byte
    // becomes the selectable device address and the result is -1.
    int ksCacheWrite(int type, int device, int address, int length, std::uint8_t* data);

    bool ReadCache(int memoryType, std::uint32_t deviceAddress, std::uint32_t address, int length,
                   std::uint8_t* bytes) override;

    // No frame for more than three whole seconds, or the automatic clear has run and no
    // frame came since: nothing cached is live. A lost port keeps the library in its bus
    // init; the update runs go on then, so that the watches show the silence.
    bool LinkSilent() const;
    // Whether an update run may read during a bus init: the link is silent, or the bus init
    // has lasted more than five seconds, after which the library no longer counts what it
    // asked for as fresh (it could not ask), so the watches show it.
    bool ReadDuringBusInit() const;

private:
    bool SilentLongEnoughToClear(TMonotonicMs now) const;
    void AutomaticCacheClear();

    TBusLibrary& library_;
    TKSCommunication& comm_;
    TSessionState& state_;
    TBusWorkQueue& queue_;
    const TClock& clock_;
};

}  // namespace orvane

// What a parameter-set operation needs of the bus: the session's EEPROM cache of one
// device, the queue and the counters that tell a failing line. The session provides the
// real one (SessionEepromBus.h); tests script a device on virtual time.
#pragma once

#include <cstdint>

namespace orvane {

class TEepromBus {
public:
    virtual ~TEepromBus() = default;
    // The communication runs and the port is still there.
    virtual bool LinkUp() = 0;
    // "Stop the cache": clears the transmit queue and the cache requests (and the freshness
    // of every cached byte with `clearMasks`). With `wait` the queue is cleared until it
    // stays empty. False when the link is gone or a wait ran out of time.
    virtual bool StopCache(bool wait, bool clearMasks) = 0;
    virtual void Request(int address, int length) = 0;
    // True when the bytes from `address` on are all fresh; they are copied either way.
    virtual bool ReadRange(int address, int length, std::uint8_t* buffer) = 0;
    virtual bool Write(int address, int length, const std::uint8_t* data) = 0;
    virtual int ItemsInQueue() = 0;
    // Requests the library gave up after their repeat, since the connection began.
    virtual int FrameTimeouts() = 0;
    // NACKs to the PC's write frames and write frames the library gave up.
    virtual int WriteErrors() = 0;
    virtual void ResetWriteErrors() = 0;
};

}  // namespace orvane

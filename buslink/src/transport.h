// One serial line as the worker sees it: a termios serial device (or pseudo-terminal),
// an FTDI adapter through libftdi1, or memory in tests. Reads never block.
#pragma once

#include <cstddef>
#include <cstdint>

namespace buslink {

enum class OpenMode : uint8_t {
    Bus = 0,          // 8 data bits, 2 stop bits (mark parity on FTDI adapters)
    PointToPoint = 1  // 8 data bits, no parity, 1 stop bit
};

enum class OpenResult : uint8_t { Opened, Unavailable, InUse };

struct LineStatus {
    bool lost = false;       // the status query failed: the device is gone
    bool lineBreak = false;  // a break condition was seen on the line since the last query
    size_t inQueue = 0;      // bytes waiting to be read
    size_t outQueue = 0;     // bytes not yet sent
};

class Transport {
public:
    virtual ~Transport() = default;

    virtual OpenResult open(OpenMode mode, uint32_t baud) = 0;
    virtual void close() = 0;
    virtual bool isOpen() const = 0;
    // Discards both directions of the port's buffers.
    virtual void purge() = 0;
    // Writes up to count bytes without blocking; returns how many were taken.
    virtual size_t write(const uint8_t* bytes, size_t count) = 0;
    // Reads up to count bytes without blocking; returns how many were obtained.
    virtual size_t read(uint8_t* buffer, size_t count) = 0;
    virtual LineStatus status() = 0;
    virtual void setBreak(bool on) = 0;
    // A descriptor that polls readable when input arrives or the line changes, or -1 when
    // the transport has none (the worker then looks every millisecond).
    virtual int pollHandle() const = 0;
    // Whether a lost device is tried again at every poll (serial ports) or stays failed
    // until the next connection (FTDI adapters).
    virtual bool retriesAfterLoss() const = 0;
};

}  // namespace buslink

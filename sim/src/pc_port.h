// The line end of a PC's port: bytes the PC writes go onto the line as soon as it is free,
// never before the time they were written, and every byte of the line goes back to the PC
// (its own too, unless the port models an adapter without echo). A PC whose line settings
// do not match the line gets garbled bytes both ways.
#pragma once

#include <deque>
#include <span>

#include "frame.h"
#include "station.h"

namespace orvane::sim {

// Character format of a port: the baud and the number of stop bits (2 = bus, 1 = point-to-point).
struct LineSettings {
    int baud = 1200;
    int stopBits = 2;

    bool operator==(const LineSettings&) const = default;
};

class PcPort : public Station {
public:
    explicit PcPort(LineSettings line) : line_(line), pc_(line) {}

    // Bytes the PC wrote to its port at the line's time `at`: they start no earlier, so a
    // PC that writes late is not given line time it did not use.
    void fromPc(std::span<const std::uint8_t> bytes, Micros at = 0);
    // Bytes waiting to be delivered to the PC; empties the buffer.
    Bytes takeForPc();
    bool hasBytesForPc() const { return !forPc_.empty(); }

    // The PC changed its port settings.
    void setPcSettings(LineSettings settings) { pc_ = settings; }
    bool settingsMatch() const { return pc_ == line_; }
    // The PC closed or lost its port: nothing more goes to it and its pending bytes are gone.
    void setConnected(bool connected);
    bool connected() const { return connected_; }

    std::optional<std::uint8_t> transmit(Micros now) override;
    void hear(std::uint8_t byte, Micros at, bool own) override;
    void tick(Micros) override {}
    Micros wakeAt() const override { return toLine_.empty() ? kNever : toLine_.front().earliest; }
    void lineBreak(Micros) override {}

private:
    struct Outgoing {
        std::uint8_t byte;
        Micros earliest;
    };

    std::uint8_t throughSettings(std::uint8_t byte) const;

    LineSettings line_;
    LineSettings pc_;
    bool connected_ = true;
    std::deque<Outgoing> toLine_;
    Bytes forPc_;
};

}  // namespace orvane::sim

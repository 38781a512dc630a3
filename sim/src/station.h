// Anything attached to the simulated line: a controller or a PC port.
#pragma once

#include <cstdint>
#include <optional>

#include "sim_time.h"

namespace orvane::sim {

class Station {
public:
    virtual ~Station() = default;

    // The byte this station puts on the line in the slot that starts now, if any.
    virtual std::optional<std::uint8_t> transmit(Micros now) = 0;

    // A byte of the line has been received; `own` tells that this station sent in that slot.
    virtual void hear(std::uint8_t byte, Micros at, bool own) = 0;

    // Timers. Called at every event of the line.
    virtual void tick(Micros now) = 0;

    // The next time the station needs the line's attention (kNever when nothing is due).
    virtual Micros wakeAt() const = 0;

    // The line was held in the break state (another master's bus init).
    virtual void lineBreak(Micros now) = 0;
};

}  // namespace orvane::sim

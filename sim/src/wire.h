// The simulated half-duplex line. Time advances in events: a byte slot of 11 bit times, or
// a station's timer. Every byte reaches every station, the sender included unless its
// port does not echo; bytes sent in the same slot reach everyone as their bitwise AND.
#pragma once

#include <functional>
#include <optional>
#include <vector>

#include "station.h"

namespace orvane::sim {

class Wire {
public:
    using ByteObserver = std::function<void(std::uint8_t byte, Micros at)>;

    explicit Wire(int baud) : baud_(baud), byteTime_(sim::byteTime(baud)) {}

    void attach(Station* station, bool echo = true);
    void detach(Station* station);
    void setEcho(Station* station, bool echo);

    int baud() const { return baud_; }
    Micros byteTime() const { return byteTime_; }
    Micros now() const { return now_; }

    // Processes every event up to and including time `until`.
    void runUntil(Micros until);
    // The time of the next event (kNever when the line and every station are idle).
    Micros nextEvent() const;

    // True while a byte slot is in progress.
    bool busy() const { return slot_.has_value(); }
    // End of the last byte slot (0 before the first byte).
    Micros quietSince() const { return quietSince_; }

    // Holds the line in the break state: every station resets as after a bus init.
    void sendBreak();

    // Sees every byte that leaves the line (for traces). Returns an id for unobserve().
    int observe(ByteObserver observer);
    void unobserve(int id);

private:
    struct Attached {
        Station* station;
        bool echo;
        bool sentInSlot = false;
    };
    struct Slot {
        std::uint8_t value;
        Micros end;
    };

    void process();
    void finishSlot();
    void startSlot();

    int baud_;
    Micros byteTime_;
    Micros now_ = 0;
    Micros quietSince_ = 0;
    std::optional<Slot> slot_;
    std::vector<Attached> stations_;
    std::vector<std::pair<int, ByteObserver>> observers_;
    int nextObserverId_ = 1;
};

}  // namespace orvane::sim

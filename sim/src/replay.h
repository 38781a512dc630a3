// Plays a recording back onto the line as another master's traffic: every recorded byte in
// its own slot, frames with their original spacing (divided by the speed), damaged frames
// damaged. A half frame that the recording shows dropped after a gap is followed by a
// quiet line long enough in real time for any listener to drop it too, whatever the speed.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "pc_port.h"
#include "recording.h"
#include "station.h"

namespace orvane::sim {

// Quiet time, in real time, after a half frame the recording shows dropped after a gap:
// twice the byte timeout, so that a listener whose reads come late still sees the gap.
constexpr Micros kReplayedGap = 2 * millis(71);
// Real time from the listener opening its port to the first byte.
constexpr Micros kReplayLeadIn = millis(500);

struct ScheduledByte {
    Micros at = 0;  // start of its slot, from the start of the replay (line time)
    std::uint8_t value = 0;
    int completes = -1;  // the RecordedKind of the unit this byte ends, else -1
};

// The slots of every recorded byte at `speed` times the recorded pace (line time runs that
// much faster than real time).
std::vector<ScheduledByte> replaySchedule(const Recording& recording, Micros byteTime,
                                          double speed);

struct ReplaySummary {
    std::array<std::size_t, 5> units{};  // by RecordedKind
    std::size_t bytes = 0;
    std::size_t passes = 0;  // complete passes through the recording

    std::size_t count(RecordedKind kind) const { return units[static_cast<std::size_t>(kind)]; }
    std::size_t damaged() const;
    // "42 frames, 3 damaged (2 with a bad check byte, 1 dropped after a gap, 0 dropped with
    // a full buffer), 9 single bytes, 611 bytes".
    std::string text() const;
};

class ReplayStation : public Station {
public:
    // Starts at the first tick once `listener` is connected (at once without one); `loop`
    // plays the recording again and again.
    ReplayStation(std::vector<ScheduledByte> schedule, double speed, bool loop,
                  const PcPort* listener);

    std::optional<std::uint8_t> transmit(Micros now) override;
    void hear(std::uint8_t, Micros, bool) override {}
    void tick(Micros now) override;
    Micros wakeAt() const override;
    void lineBreak(Micros) override {}

    bool started() const { return started_; }
    bool finished() const { return started_ && next_ >= schedule_.size(); }
    const ReplaySummary& summary() const { return summary_; }

private:
    void passEnded();

    std::vector<ScheduledByte> schedule_;
    Micros leadIn_;
    Micros pause_;
    bool loop_;
    const PcPort* listener_;
    bool started_ = false;
    std::size_t next_ = 0;
    Micros offset_ = 0;
    ReplaySummary summary_;
};

}  // namespace orvane::sim

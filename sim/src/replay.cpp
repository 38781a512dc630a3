#include "replay.h"

#include <algorithm>

#include "frame_cutter.h"

namespace orvane::sim {

namespace {

Micros lineTime(Micros realTime, double speed) {
    return static_cast<Micros>(static_cast<double>(realTime) * speed);
}

// When a unit's last byte ended: the stamp, except for a half frame dropped after a gap,
// whose stamp is the end of the byte after the gap.
Micros lastByteEnd(const RecordedUnit& unit) {
    return unit.kind == RecordedKind::DroppedAfterGap ? unit.at - FrameCutter::kByteGapLimit - 1
                                                      : unit.at;
}

// Lays out the bytes in line time. The recorded stream runs through a frame cutter, so that
// wherever a half frame was dropped after a gap the replay keeps the line quiet long enough.
class ScheduleBuilder {
public:
    ScheduleBuilder(Micros byteTime, double speed)
        : byteTime_(byteTime), longGap_(lineTime(kReplayedGap, speed)) {}

    void add(const RecordedUnit& unit) {
        const Micros end = lastByteEnd(unit);
        const auto count = static_cast<Micros>(unit.bytes.size());
        for (Micros i = 0; i < count; ++i) {
            const bool last = i + 1 == count;
            place(unit.bytes[static_cast<std::size_t>(i)], end - (count - 1 - i) * byteTime_,
                  last ? static_cast<int>(unit.kind) : -1);
        }
    }

    std::vector<ScheduledByte> take() { return std::move(schedule_); }

private:
    void place(std::uint8_t value, Micros recordedEnd, int completes) {
        const Micros recordedStart = recordedEnd - byteTime_;
        if (schedule_.empty()) {
            origin_ = recordedStart;
        }
        Micros at = recordedStart - origin_ + shift_;
        if (cutter_.halfReceived() && recordedEnd >= cutter_.expiryTime()) {
            const Micros needed = quietSince_ + longGap_ - byteTime_;
            if (at < needed) {
                shift_ += needed - at;
                at = needed;
            }
        }
        at = std::max(at, quietSince_);
        cutter_.feed(value, recordedEnd);
        schedule_.push_back({at, value, completes});
        quietSince_ = at + byteTime_;
    }

    Micros byteTime_;
    Micros longGap_;
    Micros origin_ = 0;
    Micros shift_ = 0;
    Micros quietSince_ = 0;
    FrameCutter cutter_;
    std::vector<ScheduledByte> schedule_;
};

const char* const kKindWords[] = {"frames", "with a bad check byte", "dropped after a gap",
                                  "dropped with a full buffer", "single bytes"};

}  // namespace

std::vector<ScheduledByte> replaySchedule(const Recording& recording, Micros byteTime,
                                          double speed) {
    ScheduleBuilder builder(byteTime, speed);
    for (const RecordedUnit& unit : recording.units) {
        builder.add(unit);
    }
    return builder.take();
}

std::size_t ReplaySummary::damaged() const {
    return count(RecordedKind::BadCheck) + count(RecordedKind::DroppedAfterGap) +
           count(RecordedKind::DroppedBufferFull);
}

std::string ReplaySummary::text() const {
    return std::to_string(count(RecordedKind::Frame)) + " " + kKindWords[0] + ", " +
           std::to_string(damaged()) + " damaged (" +
           std::to_string(count(RecordedKind::BadCheck)) + " " + kKindWords[1] + ", " +
           std::to_string(count(RecordedKind::DroppedAfterGap)) + " " + kKindWords[2] + ", " +
           std::to_string(count(RecordedKind::DroppedBufferFull)) + " " + kKindWords[3] + "), " +
           std::to_string(count(RecordedKind::Byte)) + " " + kKindWords[4] + ", " +
           std::to_string(bytes) + " bytes";
}

ReplayStation::ReplayStation(std::vector<ScheduledByte> schedule, double speed, bool loop,
                             const PcPort* listener)
    : schedule_(std::move(schedule)),
      leadIn_(lineTime(kReplayLeadIn, speed)),
      pause_(lineTime(kReplayedGap, speed)),
      loop_(loop),
      listener_(listener) {}

void ReplayStation::tick(Micros now) {
    if (!started_ && (listener_ == nullptr || listener_->connected())) {
        started_ = true;
        offset_ = now + leadIn_;
    }
}

Micros ReplayStation::wakeAt() const {
    return started_ && next_ < schedule_.size() ? schedule_[next_].at + offset_ : kNever;
}

std::optional<std::uint8_t> ReplayStation::transmit(Micros now) {
    if (!started_ || next_ >= schedule_.size() || schedule_[next_].at + offset_ > now) {
        return std::nullopt;
    }
    const ScheduledByte& byte = schedule_[next_++];
    ++summary_.bytes;
    if (byte.completes >= 0) {
        ++summary_.units[static_cast<std::size_t>(byte.completes)];
    }
    if (next_ == schedule_.size()) {
        passEnded();
    }
    return byte.value;
}

// A pass ends with its last byte; the next one starts after a quiet line, so that a half
// frame at the end of the recording is dropped before the first frame comes again.
void ReplayStation::passEnded() {
    ++summary_.passes;
    if (loop_) {
        offset_ += schedule_.back().at + pause_;
        next_ = 0;
    }
}

}  // namespace orvane::sim

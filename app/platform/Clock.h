// The program's clocks. Intervals (time-outs, watchdogs, search deadlines) are measured
// on the monotonic clock so a change of the wall clock or of daylight-saving time never
// fires or holds them off; the wall clock is only for texts and time stamps. Tests put a
// manual clock in place of the system one.
#pragma once

#include <QDateTime>
#include <chrono>
#include <cstdint>

namespace orvane {

using TMonotonicMs = std::int64_t;  // milliseconds of a monotonic clock

class TClock {
public:
    virtual ~TClock() = default;
    virtual TMonotonicMs MonotonicMs() const = 0;
    virtual QDateTime WallNow() const = 0;
};

// The system's clocks: std::chrono::steady_clock and the local date and time.
TClock& SystemClock();

// A clock that moves only when told to (tests and replays).
class TManualClock : public TClock {
public:
    explicit TManualClock(TMonotonicMs start = 1'000'000,
                          QDateTime wall = QDateTime(QDate(2026, 1, 15), QTime(12, 0)))
        : now_(start), wallStart_(start), wall_(std::move(wall)) {}
    TMonotonicMs MonotonicMs() const override { return now_; }
    QDateTime WallNow() const override { return wall_.addMSecs(now_ - wallStart_); }
    void Advance(TMonotonicMs ms) { now_ += ms; }
    void SetWall(const QDateTime& wall) {
        wall_ = wall;
        wallStart_ = now_;
    }

private:
    TMonotonicMs now_;
    TMonotonicMs wallStart_;
    QDateTime wall_;
};

}  // namespace orvane

// The remaining-time estimate of a memory readout: the last 30 advances of the progress
// position, their whole-number mean, and the estimate as the window writes it.
#pragma once

#include <QString>
#include <deque>
#include <optional>

namespace orvane {

class TAdvanceWindow {
public:
    static constexpr int kSize = 30;

    // Remembers one advance (the oldest of kSize drops out).
    void Add(int advance);
    void Clear() { advances_.clear(); }
    int Count() const { return int(advances_.size()); }
    // Seconds left for `remaining` frames at the mean advance per tick; nothing without one.
    std::optional<int> Estimate(int remaining) const;

private:
    std::deque<int> advances_;
};

// "2:05 Minutes" above 60 seconds, else "60 Seconds"; empty without an estimate.
QString EstimateText(std::optional<int> seconds);

}  // namespace orvane

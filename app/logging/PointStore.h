// The points of one chart series: time and value columns in a ring of at most `limit`
// points, so a long recording evicts its oldest point in O(1) and every point is held
// once (16 bytes). A redraw asks for the visible range thinned to at most first, min,
// max and last point (and a gap) per pixel column: the plot gets only those.
#pragma once

#include <cstddef>
#include <vector>

namespace orvane {

inline constexpr int kChartStoreMin = 36'000;
inline constexpr int kChartStoreMax = 1'728'000;

// A stored ChartStoreLimit as used: 36,000-1,728,000 points.
std::size_t ClampedStoreLimit(int stored);

class TPointStore {
public:
    explicit TPointStore(std::size_t limit) : limit_(limit < 1 ? 1 : limit) {}

    // Appends; the oldest point goes when the store is full. A NaN value is a gap.
    void Add(double x, double y);
    void Clear();
    void SetLimit(std::size_t limit);

    std::size_t Size() const { return count_; }
    std::size_t Limit() const { return limit_; }
    std::size_t Evicted() const { return evicted_; }
    // Logical index 0 is the oldest point.
    double X(std::size_t i) const { return xs_[Physical(i)]; }
    double Y(std::size_t i) const { return ys_[Physical(i)]; }
    // The first point with x >= `x` (Size() when none).
    std::size_t LowerBound(double x) const;

    // The points of [from, to] thinned to `columns` pixel columns, with the neighbour on
    // each side so the line runs on to the edges. Output in time order.
    void Thin(double from, double to, int columns, std::vector<double>& xs, std::vector<double>& ys) const;

private:
    std::size_t Physical(std::size_t i) const {
        const std::size_t at = head_ + i;
        return at >= xs_.size() ? at - xs_.size() : at;
    }
    std::size_t GallopLowerBound(std::size_t start, std::size_t end, double x) const;
    // The first point in [low, high) with x >= `x` (binary search), `high` when none.
    std::size_t LowerBoundIn(std::size_t low, std::size_t high, double x) const;
    void EmitColumn(std::size_t first, std::size_t last, std::vector<double>& xs, std::vector<double>& ys) const;

    std::size_t limit_;
    std::vector<double> xs_, ys_;
    std::size_t head_ = 0;
    std::size_t count_ = 0;
    std::size_t evicted_ = 0;
};

}  // namespace orvane

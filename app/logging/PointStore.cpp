#include "logging/PointStore.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace orvane {

std::size_t ClampedStoreLimit(int stored) {
    return static_cast<std::size_t>(std::clamp(stored, kChartStoreMin, kChartStoreMax));
}

void TPointStore::Add(double x, double y) {
    if (xs_.size() < limit_) {
        // Still growing: the ring has not wrapped yet, head_ is 0. Doubling stops at the
        // limit, so a full store holds no spare room.
        if (xs_.size() == xs_.capacity()) {
            const std::size_t room = std::min(limit_, std::max<std::size_t>(xs_.capacity() * 2, 1024));
            xs_.reserve(room);
            ys_.reserve(room);
        }
        xs_.push_back(x);
        ys_.push_back(y);
        ++count_;
        return;
    }
    xs_[head_] = x;
    ys_[head_] = y;
    head_ = head_ + 1 == xs_.size() ? 0 : head_ + 1;
    ++evicted_;
}

void TPointStore::Clear() {
    xs_.clear();
    ys_.clear();
    head_ = 0;
    count_ = 0;
    evicted_ = 0;
}

void TPointStore::SetLimit(std::size_t limit) {
    limit = std::max<std::size_t>(limit, 1);
    std::vector<double> xs, ys;
    const std::size_t keep = std::min(count_, limit);
    xs.reserve(keep);
    ys.reserve(keep);
    for (std::size_t i = count_ - keep; i < count_; ++i) {
        xs.push_back(X(i));
        ys.push_back(Y(i));
    }
    evicted_ += count_ - keep;
    xs_ = std::move(xs);
    ys_ = std::move(ys);
    head_ = 0;
    count_ = keep;
    limit_ = limit;
}

std::size_t TPointStore::LowerBound(double x) const {
    return LowerBoundIn(0, count_, x);
}

std::size_t TPointStore::LowerBoundIn(std::size_t low, std::size_t high, double x) const {
    while (low < high) {
        const std::size_t mid = low + (high - low) / 2;
        if (X(mid) < x)
            low = mid + 1;
        else
            high = mid;
    }
    return low;
}

namespace {

// The lowest, highest and first gap of contiguous runs of values. The loop has no
// branch but the two comparisons (a NaN compares false and is found afterwards), as a
// redraw runs it over every point in view.
struct TColumnScan {
    std::size_t Low = 0, High = 0, Gap = 0;
    bool Any = false, HasGap = false;
    void Scan(const double* ys, std::size_t offset, std::size_t count) {
        // Locals: members written through `this` could alias `ys` and be reloaded.
        bool nan = false;
        double low = lowValue_, high = highValue_;
        std::size_t lowAt = Low, highAt = High;
        for (std::size_t k = 0; k < count; ++k) {
            const double y = ys[k];
            nan |= std::isnan(y);
            if (y < low)
                low = y, lowAt = offset + k;
            if (y > high)
                high = y, highAt = offset + k;
        }
        lowValue_ = low, highValue_ = high, Low = lowAt, High = highAt;
        Any = lowValue_ <= highValue_;
        if (nan && !HasGap) {
            std::size_t k = 0;
            while (!std::isnan(ys[k]))
                ++k;
            Gap = offset + k, HasGap = true;
        }
    }

private:
    double lowValue_ = std::numeric_limits<double>::infinity();
    double highValue_ = -std::numeric_limits<double>::infinity();
};

}  // namespace

void TPointStore::EmitColumn(std::size_t first, std::size_t last, std::vector<double>& xs,
                             std::vector<double>& ys) const {
    TColumnScan scan;
    // The logical range lies in at most two runs of the ring.
    std::size_t i = first;
    while (i <= last) {
        const std::size_t at = Physical(i);
        const std::size_t run = std::min(last - i + 1, xs_.size() - at);
        scan.Scan(ys_.data() + at, i, run);
        i += run;
    }
    std::array<std::size_t, 5> picks{first, scan.Any ? scan.Low : first, scan.Any ? scan.High : first, last,
                                     scan.HasGap ? scan.Gap : first};
    std::sort(picks.begin(), picks.end());
    const std::size_t* end = std::unique(picks.begin(), picks.end());
    for (const std::size_t* p = picks.begin(); p != end; ++p) {
        xs.push_back(X(*p));
        ys.push_back(Y(*p));
    }
}

// The first point from `start` on with x >= `x`, at most `end`: steps of growing size
// from `start`, then a binary search in the last step, so the search stays near the
// points it just scanned (a search over the whole store misses the cache per column).
std::size_t TPointStore::GallopLowerBound(std::size_t start, std::size_t end, double x) const {
    std::size_t low = start, step = 1;
    while (low + step < end && X(low + step) < x) {
        low += step;
        step *= 2;
    }
    return LowerBoundIn(low, std::min(low + step, end), x);
}

void TPointStore::Thin(double from, double to, int columns, std::vector<double>& xs, std::vector<double>& ys) const {
    xs.clear();
    ys.clear();
    if (count_ == 0 || !(to > from))
        return;
    const std::size_t begin = LowerBound(from);
    std::size_t end = LowerBound(to);
    while (end < count_ && X(end) <= to)
        ++end;
    if (begin > 0) {
        xs.push_back(X(begin - 1));  // the neighbour before
        ys.push_back(Y(begin - 1));
    }
    const int count = std::max(columns, 1);
    const double width = (to - from) / count;
    std::size_t i = begin;
    for (int column = 0; column < count && i < end; ++column) {
        // The column's points end where the next column starts: one binary search each.
        const std::size_t next = column + 1 == count ? end : GallopLowerBound(i, end, from + width * (column + 1));
        if (next > i) {
            EmitColumn(i, next - 1, xs, ys);
            i = next;
        }
    }
    if (end < count_) {
        xs.push_back(X(end));
        ys.push_back(Y(end));
    }
}

}  // namespace orvane

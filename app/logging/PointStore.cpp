#include "logging/PointStore.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace orvane {

std::size_t ClampedStoreLimit(int stored) {
    return static_cast<std::size_t>(std::clamp(stored, kChartStoreMin, kChartStoreMax));
}

void TPointStore::Add(double x, double y) {
    if (xs_.size() < limit_) {
        // Still growing: the ring has not wrapped yet, head_ is 0.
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
    std::size_t low = 0, high = count_;
    while (low < high) {
        const std::size_t mid = low + (high - low) / 2;
        if (X(mid) < x)
            low = mid + 1;
        else
            high = mid;
    }
    return low;
}

void TPointStore::EmitColumn(std::size_t first, std::size_t last, std::vector<double>& xs,
                             std::vector<double>& ys) const {
    std::size_t low = first, high = first, gap = last + 1;
    for (std::size_t i = first; i <= last; ++i) {
        const double y = Y(i);
        if (std::isnan(y)) {
            gap = std::min(gap, i);
            continue;
        }
        if (std::isnan(Y(low)) || y < Y(low))
            low = i;
        if (std::isnan(Y(high)) || y > Y(high))
            high = i;
    }
    std::array<std::size_t, 5> picks{first, low, high, last, gap};
    std::sort(picks.begin(), picks.end());
    std::size_t previous = last + 2;
    for (const std::size_t i : picks) {
        if (i > last || i == previous)
            continue;
        xs.push_back(X(i));
        ys.push_back(Y(i));
        previous = i;
    }
}

void TPointStore::Thin(double from, double to, int columns, std::vector<double>& xs, std::vector<double>& ys) const {
    xs.clear();
    ys.clear();
    if (count_ == 0 || !(to > from))
        return;
    std::size_t begin = LowerBound(from);
    std::size_t end = LowerBound(to);
    while (end < count_ && X(end) <= to)
        ++end;
    if (begin > 0)
        --begin;  // the neighbour before
    const bool after = end < count_;
    const double width = (to - from) / std::max(columns, 1);
    std::size_t i = begin;
    while (i < end) {
        const double x = X(i);
        const double column = x < from ? -1 : std::floor((x - from) / width);
        std::size_t last = i;
        while (last + 1 < end && (X(last + 1) < from ? -1 : std::floor((X(last + 1) - from) / width)) == column)
            ++last;
        EmitColumn(i, last, xs, ys);
        i = last + 1;
    }
    if (after) {
        xs.push_back(X(end));
        ys.push_back(Y(end));
    }
}

}  // namespace orvane

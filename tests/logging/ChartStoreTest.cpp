// The chart's point store and its geometry.
#include "logging/ChartGeometry.h"
#include "logging/PointStore.h"

#include <QString>
#include <cmath>
#include <gtest/gtest.h>
#include <random>
#include <set>

namespace orvane {
namespace {

TEST(PointStore, EvictsTheOldestPointPerNewOne) {
    // With room for four, ten adds keep x 6 to 9 and count 6 evictions. LowerBound gives the index
    // of the first x not below its argument: 2 for 7.5, and the size, 4, past the end.
    TPointStore store(4);
    for (int i = 0; i < 10; ++i)
        store.Add(i, i * 10);
    ASSERT_EQ(store.Size(), 4u);
    EXPECT_EQ(store.Evicted(), 6u);
    for (std::size_t i = 0; i < 4; ++i)
        EXPECT_EQ(store.X(i), 6.0 + i);
    EXPECT_EQ(store.LowerBound(7.5), 2u);
    EXPECT_EQ(store.LowerBound(100), 4u);
    // Lowering the limit drops the oldest points at once, leaving 8 and 9; the next add then
    // evicts 8.
    store.SetLimit(2);
    EXPECT_EQ(store.X(0), 8.0);
    store.Add(10, 100);
    EXPECT_EQ(store.X(0), 9.0);
    // Requested limits are clamped: zero gives 36,000 and a huge request is cut to 1,728,000.
    EXPECT_EQ(ClampedStoreLimit(0), 36'000u);
    EXPECT_EQ(ClampedStoreLimit(2'000'000'000), 1'728'000u);
}

// Per pixel column the thinned line keeps the first, lowest, highest and last point and
// any gap of the raw points, in time order; brute force over the raw points says which.
TEST(PointStore, ThinningMatchesBruteForce) {
    // A fixed seed keeps the run repeatable, and every 97th point is NaN so gaps are part of the
    // check.
    std::mt19937 random(7);
    std::uniform_real_distribution<double> value(-100, 100);
    TPointStore store(5'000);
    std::vector<std::pair<double, double>> all;
    double x = 0;
    for (int i = 0; i < 8'000; ++i) {
        x += std::uniform_real_distribution<double>(0.001, 0.5)(random);
        const double y = i % 97 == 0 ? std::nan("") : value(random);
        store.Add(x, y);
        all.emplace_back(x, y);
    }
    // The store keeps only its last 5,000 points, so the reference list is trimmed the same way.
    all.erase(all.begin(), all.end() - 5'000);
    // The range starts and ends just inside points 1,000 and 4,000, so those two are the
    // neighbours outside it that Thin must add.
    const double from = all[1'000].first + 0.0001, to = all[4'000].first - 0.0001;
    const int columns = 200;
    std::vector<double> xs, ys;
    store.Thin(from, to, columns, xs, ys);
    ASSERT_TRUE(std::is_sorted(xs.begin(), xs.end()));
    EXPECT_EQ(xs.front(), all[1'000].first);  // the neighbour before the range
    EXPECT_EQ(xs.back(), all[4'000].first);   // and after it
    // Each raw point falls into column floor((x - from) / width). Points at or past the range's
    // end get an index of 200 or more and match no column.
    const double width = (to - from) / columns;
    std::set<double> expected;
    for (int c = 0; c < columns; ++c) {
        std::vector<std::pair<double, double>> in;
        for (const auto& p : all) {
            if (p.first >= from && std::floor((p.first - from) / width) == c)
                in.push_back(p);
        }
        if (in.empty())
            continue;
        expected.insert(in.front().first);
        expected.insert(in.back().first);
        double low = INFINITY, high = -INFINITY, lowX = 0, highX = 0;
        for (const auto& [px, py] : in) {
            if (std::isnan(py)) {
                expected.insert(px);
                continue;
            }
            if (py < low)
                low = py, lowX = px;
            if (py > high)
                high = py, highX = px;
        }
        if (low != INFINITY)
            expected.insert(lowX), expected.insert(highX);
    }
    // The two neighbour points are dropped before the column-by-column comparison.
    std::set<double> got(xs.begin() + 1, xs.end() - 1);
    EXPECT_EQ(got, expected);
    // The total stays below five points per column plus the two neighbours.
    EXPECT_LT(xs.size(), 5u * columns + 2);
}

TEST(ChartGeometry, UpdateIntervalRightAxisAndDeltaX) {
    const struct {
        double span;
        int width;
        double interval;
        const char* label;
    } intervals[] = {{0, 1000, 0.5, "Graph update interval 1 sec"},
                     {299, 1000, 0.5, "Graph update interval 1 sec"},
                     {300, 1000, 1, "Graph update interval 1 sec"},
                     {300, 20000, 0.3, "Graph update interval 1 sec"},
                     {3600, 1000, 1, "Graph update interval 1 sec"},
                     {-50, 10, 0.5, "Graph update interval 1 sec"}};
    for (const auto& c : intervals) {
        // The interval follows span and pixel width: 0.5 up to a span of 299 at width 1000, 1 from
        // 300, 0.3 at width 20,000, and 0.5 for a negative span. Every one of these intervals is
        // labelled 1 sec.
        EXPECT_DOUBLE_EQ(ChartUpdateInterval(c.span, c.width), c.interval) << c.span;
        EXPECT_EQ(ChartUpdateIntervalLabel(ChartUpdateInterval(c.span, c.width)), c.label);
    }
    // Longer intervals show in seconds, 45 sec, or in whole minutes, 150 seconds as 2 min.
    EXPECT_EQ(ChartUpdateIntervalLabel(45), "Graph update interval 45 sec");
    EXPECT_EQ(ChartUpdateIntervalLabel(150), "Graph update interval 2 min");
    // Maps a left-axis value linearly onto the right axis: 50 in 0 to 100 lands midway in -10 to
    // 10, at 0. An empty left range, 5 to 5, gives the right minimum.
    EXPECT_DOUBLE_EQ(LeftToRightAxis(50, 0, 100, -10, 10), 0);
    EXPECT_DOUBLE_EQ(LeftToRightAxis(100, 0, 100, 20, 40), 40);
    EXPECT_DOUBLE_EQ(LeftToRightAxis(5, 5, 5, 20, 40), 20);
    // Whole seconds show as hh:mm:ss and a fraction adds milliseconds. A day or more puts a day
    // count before the time, and a negative delta gets a leading minus: 90,000 seconds is 1 day
    // and 3,600 seconds.
    const std::pair<double, const char*> deltas[] = {
        {0, "00:00:00"}, {61.5, "00:01:01.500"}, {-3600, "-01:00:00"}, {90'000, "1d 01:00:00"}, {-172'801, "-2d 00:00:01"}};
    for (const auto& [seconds, text] : deltas)
        EXPECT_EQ(DeltaXText(seconds), QString(text)) << seconds;
    EXPECT_EQ(FlagBandOffset(3), 4);
    EXPECT_EQ(FlagAxisMaximum(3), 6);
    EXPECT_EQ(FlagChartHeight(2), 92);
}

}  // namespace
}  // namespace orvane

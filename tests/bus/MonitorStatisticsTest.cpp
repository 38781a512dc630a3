// The monitor's statistics on virtual steps: counters since the reset, the library's own
// clears, wrapping counters, the per-second rates, the average and the load, and the
// statistics window's labels.
#include "SessionFixture.h"
#include "bus/MMPInfoTexts.h"
#include "bus/MonitorStatistics.h"

namespace orvane::testing {
namespace {

// Builds a connected sample at 9600 baud with one frame per ten received bytes and a fixed
// cacheRequests of 3; the generation changes when the library's counters were cleared.
TStatisticsSample Sample(std::uint32_t rxBytes, std::uint64_t generation = 1) {
    TStatisticsSample sample;
    sample.Counters.rxFrames = rxBytes / 10;
    sample.Counters.rxBytes = rxBytes;
    sample.Counters.cacheRequests = 3;
    sample.Generation = generation;
    sample.Connected = true;
    sample.Baudrate = 9600;
    return sample;
}

TEST(MonitorStatistics, CountsSinceResetThroughClearsAndWraps) {
    struct TStep {
        std::uint32_t rxBytes;
        std::uint64_t generation;
        bool reset;  // "Reset counters" before the step, the library reading this
        std::uint32_t shownBytes;
        std::uint32_t rate;  // after the step
    };
    struct {
        const char* name;
        std::vector<TStep> steps;
    } cases[] = {
        {"rates once a second", {{1000, 1, false, 1000, 0}, {1600, 1, false, 1600, 600},
                                 {2000, 1, false, 2000, 600}, {2300, 1, false, 2300, 700}}},
        {"reset takes a snapshot", {{5000, 1, false, 5000, 0}, {5000, 1, true, 0, 0},
                                    {5300, 1, false, 300, 300}}},
        {"library cleared at a restart: counts from zero",
         {{5000, 1, true, 0, 0}, {9000, 1, false, 4000, 4000}, {200, 2, false, 200, 0},
          {800, 2, false, 800, 600}}},
        {"wrapping counter", {{0xFFFFFF00u, 1, true, 0, 0}, {0x100, 1, false, 0x200, 0x200}}},
    };
    // Each step is half a second: in the first case the rate is 600 (1600-1000) at step 2, stays
    // 600 at step 3, and becomes 700 (2300-1600) at step 4.
    for (const auto& c : cases) {
        TMonitorStatistics statistics;
        int step = 0;
        for (const TStep& s : c.steps) {
            // A generation change drops the reset snapshot and counts from zero (200 shown, rate
            // 0, then 600); a wrap from 0xFFFFFF00 to 0x100 counts 0x100 to the wrap plus 0x100,
            // 0x200 in all.
            TStatisticsSample sample = Sample(s.rxBytes, s.generation);
            if (s.reset)
                statistics.ResetCounters(sample);
            statistics.Step(sample);
            // Index 2 of Shown() holds the received bytes since the last reset.
            EXPECT_EQ(statistics.Shown()[2], s.shownBytes) << c.name << " step " << step;
            EXPECT_EQ(statistics.RxBytesPerSecond(), s.rate) << c.name << " step " << step;
            EXPECT_EQ(statistics.Shown()[10], 3u) << "the cache requests are no counter";
            ++step;
        }
    }
}

TEST(MonitorStatistics, AverageOverTheLastHundredStepsWhileConnected) {
    TMonitorStatistics statistics;
    std::uint32_t bytes = 0;
    auto second = [&](std::uint32_t rate, bool connected = true) {
        for (int half = 0; half < 2; ++half) {
            if (half == 1)
                bytes += rate;
            TStatisticsSample sample = Sample(bytes);
            sample.Connected = connected;
            statistics.Step(sample);
        }
    };
    // Each second() is two steps, the bytes added on the second, so the per-second rate is what
    // enters the ring.
    second(0);  // the first step takes the base
    for (int i = 0; i < 50; ++i) second(100);  // the ring: 100 entries, the first one 0
    // Ninety-nine entries of 100 and one 0: 9900 / 100 = 99.
    EXPECT_EQ(statistics.AverageTotal(), 99u);
    second(100);  // the 0 falls out
    EXPECT_EQ(statistics.AverageTotal(), 100u);
    for (int i = 0; i < 25; ++i) second(300);
    // (51 × 100 + 49 × 300) / 100 = 19800 / 100 = 198.
    EXPECT_EQ(statistics.AverageTotal(), 198u);  // 51 steps of 100, 49 of 300
    second(300, false);
    // A single disconnected step drops the average to 0.
    EXPECT_EQ(statistics.AverageTotal(), 0u);
}

TEST(MonitorStatistics, SpeedTextsWithTheCharacterLength) {
    struct {
        std::uint32_t rx, tx, average;
        int baud;
        bool bus;
        QString total, averageText;
    } cases[] = {
        {400, 200, 600, 9600, true, "600 B/s (~6600 BAUD)", "600 B/s (~6600 BAUD 68,75%)"},
        {400, 200, 600, 9600, false, "600 B/s (~6000 BAUD)", "600 B/s (~6000 BAUD 62,50%)"},
        {0, 0, 0, 9600, true, "0 B/s (~0 BAUD)", "0 B/s (~0 BAUD)"},
        {0, 0, 600, 0, true, "0 B/s (~0 BAUD)", "600 B/s (~6600 BAUD)"},
        {0, 0, 5000, 9600, true, "0 B/s (~0 BAUD)", "Gathering valid data..."},
    };
    // Expected: on the bus a byte counts 11 bits, so 600 B/s is 6600 baud, 68,75% of 9600;
    // otherwise 10 bits, 6000 baud, 62,50%; a zero average or zero baud leaves the percentage out,
    // and 5000 B/s at 9600 baud, 55000 baud, shows "Gathering valid data..." instead.
    for (const auto& c : cases) {
        const TStatisticsSpeeds speeds = SpeedTexts(c.rx, c.tx, c.average, c.baud, c.bus);
        EXPECT_EQ(speeds.Rx, QStringLiteral("%1 B/s").arg(c.rx));
        EXPECT_EQ(speeds.Total, c.total);
        EXPECT_EQ(speeds.Average, c.averageText);
    }
}

TEST(MonitorStatistics, CaptionPanelsAndHint) {
    EXPECT_EQ(FramesAndBytesText(5, 1023), "5 (1023 B)");
    // Values from 1024 bytes on are shown in kB, and from 1024 kB in MB, with two decimals and a
    // decimal comma: 1536000 / 1048576 ≈ 1,46 MB.
    EXPECT_EQ(FramesAndBytesText(5, 1024), "5 (1,00 kB)");
    EXPECT_EQ(FramesAndBytesText(5, 1536000), "5 (1,46 MB)");
    EXPECT_EQ(FramesAndBytesText(5, 1048576), "5 (1,00 MB)");

    TMonitorStatistics statistics;
    TStatisticsSample sample = Sample(0);
    statistics.Step(sample);
    // The counters in record order: 100 received and 7 sent frames, 2000 and 70 bytes, the
    // timeout, retry, bus-init and CRC counts 1 to 6, then cacheRequests 3.
    sample.Counters = {100, 7, 2000, 70, 1, 2, 3, 4, 5, 6, 3, 0, {}};
    sample.QueueLength = 9;
    // This second step, after a base of zero, yields the caption's 2000 and 70 B/s rates; 2000
    // bytes show as 1,95 kB.
    const TStatisticsView view = statistics.Step(sample);
    EXPECT_EQ(view.Caption, "Communication monitor (Rx 2000 B/s Tx 70 B/s Total: 2070 B/s)");
    EXPECT_EQ(view.Panels[0], "RX 100 (1,95 kB) - TX 7 (70 B)");
    EXPECT_EQ(view.Panels[1], "Timeouts BUS 1 - FRAME 2 - BYTE 3");
    EXPECT_EQ(view.Panels[2], "Frame retry 4 - BUS_INIT 5 - CRC errors 6");
    EXPECT_EQ(view.Panels[3], "Queue 9");
    EXPECT_EQ(view.Hint, view.Panels[0] + ", " + view.Panels[1] + ", " + view.Panels[2] + ", " +
                             view.Panels[3]);
}

TEST(MMPInfoTexts, RequestLoadAndRefreshRate) {
    struct {
        std::uint32_t requests, frames;
        TRequestLoad load;
        QString hint, refresh;
    } cases[] = {
        {0, 12, TRequestLoad::None, "There are no frames scheduled to be requested.", "-"},
        {1, 12, TRequestLoad::Normal, "Bus performance should be normal", "12,0 times per sec"},
        {15, 12, TRequestLoad::Normal, "Bus performance should be normal", "0,8 times per sec"},
        {16, 40, TRequestLoad::High,
         "Bus performance could be negatively affected by the current number of watches on the "
         "project screen",
         "2,5 times per sec"},
    };
    // The refresh rate is frames per second divided by requests, e.g. 12 / 15 = 0,8 and 40 / 16 =
    // 2,5 times per sec; zero requests give "-", and the load turns High between 15 and 16
    // requests.
    for (const auto& c : cases) {
        PhcStatistics counters{};
        counters.cacheRequests = c.requests;
        counters.rxFrames = 3;
        counters.rxBytes = 45;
        const TMMPInfoTexts texts = MMPInfoTexts(counters, 2, 0x0b, c.frames);
        EXPECT_EQ(texts.RequestLoad, c.load) << c.requests;
        EXPECT_EQ(texts.CacheRequestsHint, c.hint);
        EXPECT_EQ(texts.RefreshRate, c.refresh);
        // The master address 0x0b is shown as two upper-case hex digits.
        EXPECT_EQ(texts.Master, "0B");
        EXPECT_EQ(texts.Received, "3 (45 bytes)");
        EXPECT_EQ(texts.FramesPerSecond, QString::number(c.frames));
    }
}

}  // namespace
}  // namespace orvane::testing

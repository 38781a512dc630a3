// The communication monitor's statistics, stepped every 500 ms whether the monitor is
// shown or not: the library's counters since "Reset counters", the byte rates of the last
// second, the average total rate over the last 100 steps and the bus load, as the texts of
// the monitor's caption and status bar and the statistics window's speed labels.
//
// The library clears its counters at every stop and restart of the communication (each
// starts a new session generation): the counts then start again from zero instead of
// going negative. Differences are taken modulo 2^32, so a counter that wraps goes on
// counting. The cache request count is a size, not a counter: it is never reset.
#pragma once

#include <buslink.h>

#include <QString>
#include <array>
#include <cstdint>

namespace orvane {

using TCounterFields = std::array<std::uint32_t, 16>;
TCounterFields CounterFields(const PhcStatistics& statistics);

struct TStatisticsSample {
    PhcStatistics Counters{};
    std::uint64_t Generation = 0;  // the session's; a new one means the counters were cleared
    bool Connected = false;
    int Baudrate = 0;
    bool BusProtocol = true;  // 11 bit times a byte on the bus, 10 point-to-point
    std::uint32_t QueueLength = 0;
};

struct TStatisticsSpeeds {
    QString Rx;       // "%d B/s"
    QString Tx;       // "%d B/s"
    QString Total;    // "%d B/s (~%d BAUD)"
    QString Average;  // "%d B/s (~%d BAUD %n%)" or "Gathering valid data..."
};

struct TStatisticsView {
    QString Caption;
    std::array<QString, 4> Panels;
    QString Hint;  // the panels joined by ", "
    TStatisticsSpeeds Speeds;
};

class TMonitorStatistics {
public:
    static constexpr int kStepMs = 500;
    static constexpr std::size_t kAverageSteps = 100;

    TStatisticsView Step(const TStatisticsSample& sample);
    // After the library's counters were cleared: what they read now is the new zero; the
    // rates and the average start again.
    void ResetCounters(const TStatisticsSample& sample);

    const TCounterFields& Shown() const { return shown_; }
    std::uint32_t RxBytesPerSecond() const { return rxRate_; }
    std::uint32_t TxBytesPerSecond() const { return txRate_; }
    std::uint32_t AverageTotal() const;

private:
    void Rebase(const TCounterFields& snapshot, std::uint64_t generation);
    void StoreTotal(bool connected, std::uint32_t total);

    bool started_ = false;
    std::uint64_t generation_ = 0;
    TCounterFields snapshot_{};
    TCounterFields shown_{};
    std::uint32_t previousRx_ = 0;
    std::uint32_t previousTx_ = 0;
    std::uint32_t rxRate_ = 0;
    std::uint32_t txRate_ = 0;
    unsigned ticks_ = 0;
    std::array<std::uint32_t, kAverageSteps> totals_{};
    std::size_t totalsNext_ = 0;
    std::size_t totalsCount_ = 0;
};

// "%d (%d B)" below 1024 bytes, "%d (%.2n kB)" below 1 MiB, else "%d (%.2n MB)".
QString FramesAndBytesText(std::uint32_t frames, std::uint32_t bytes);

// The speed labels: the rates, the total as baud with the character length, the average
// with the load in percent of the baud rate.
TStatisticsSpeeds SpeedTexts(std::uint32_t rx, std::uint32_t tx, std::uint32_t average,
                             int baudrate, bool busProtocol);

}  // namespace orvane

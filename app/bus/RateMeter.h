// Bytes per second received and sent, from the library's running byte counters sampled
// on the monotonic clock. The status bar (and the communication monitor) show them.
#pragma once

#include "platform/Clock.h"

#include <QString>
#include <cstdint>

namespace orvane {

class TRateMeter {
public:
    // Feeds the counters at `now`. Once a second or more has passed since the rates were
    // last taken, they become the bytes counted since then per second. Counters that went
    // back (the statistics were cleared) start the measurement afresh.
    void Sample(std::uint32_t rxBytes, std::uint32_t txBytes, TMonotonicMs now);
    void Reset();
    std::uint32_t RxBytesPerSecond() const { return rx_; }
    std::uint32_t TxBytesPerSecond() const { return tx_; }

private:
    bool started_ = false;
    std::uint32_t baseRx_ = 0;
    std::uint32_t baseTx_ = 0;
    TMonotonicMs baseTime_ = 0;
    std::uint32_t rx_ = 0;
    std::uint32_t tx_ = 0;
};

// One rate as "12 B/s" (below 1024), "1,50 kB/s" (below 1 MiB) or "1,50 MB/s", in the
// program's number format without thousands separators.
QString RateText(std::uint32_t bytesPerSecond);

// Status bar panel 4: "Rx <rate> Tx <rate>".
QString RatePanelText(std::uint32_t rxBytesPerSecond, std::uint32_t txBytesPerSecond);

// The chart window's panel: "Rx %d B/s Tx %d B/s".
QString ChartRateText(std::uint32_t rxBytesPerSecond, std::uint32_t txBytesPerSecond);

}  // namespace orvane

/*
 * Turns the library's raw counters into the monitor's texts on every step. Step copies the
 * counters into an array and rebases on the first call or on a new session generation. It
 * subtracts the snapshot taken at the last reset, recomputes the byte rates on every second step
 * and records their sum for the running average. It then formats the caption, the panels and the
 * speed labels. ResetCounters takes the current readings as the new zero.
 */
#include "bus/MonitorStatistics.h"

#include "platform/NumberFormat.h"

#include <QStringList>
#include <cstring>
#include <numeric>

namespace orvane {

namespace {

enum TField : std::size_t {
    kRxFrames, kTxFrames, kRxBytes, kTxBytes, kBusTimeouts, kFrameTimeouts, kByteTimeouts,
    kFrameRetries, kBusInits, kCrcErrors, kCacheRequests,
};

constexpr double kKiB = 1024.0;
constexpr double kMiB = 1024.0 * 1024.0;
constexpr int kBusBitsPerByte = 11;            // start, 8 data, parity, stop
constexpr int kPointToPointBitsPerByte = 10;  // start, 8 data, stop
constexpr double kLoadShownUpTo = 500.0;

QString Number(std::uint32_t value) {
    return QString::number(value);
}

}  // namespace

TCounterFields CounterFields(const PhcStatistics& statistics) {
    // The counters are read by position, as sixteen 32-bit fields in the order of TField; the
    // assertion checks only that the sizes match.
    static_assert(sizeof(PhcStatistics) == sizeof(TCounterFields));
    TCounterFields fields;
    std::memcpy(fields.data(), &statistics, sizeof fields);
    return fields;
}

QString FramesAndBytesText(std::uint32_t frames, std::uint32_t bytes) {
    if (bytes < kKiB)
        return QStringLiteral("%1 (%2 B)").arg(frames).arg(bytes);
    if (bytes < kMiB)
        return QStringLiteral("%1 (%2 kB)").arg(frames).arg(FloatToFixedText(bytes / kKiB, 2));
    return QStringLiteral("%1 (%2 MB)").arg(frames).arg(FloatToFixedText(bytes / kMiB, 2));
}

TStatisticsSpeeds SpeedTexts(std::uint32_t rx, std::uint32_t tx, std::uint32_t average,
                             int baudrate, bool busProtocol) {
    const std::uint64_t bits = busProtocol ? kBusBitsPerByte : kPointToPointBitsPerByte;
    // The sum and the baud figures are 64-bit, so two large 32-bit rates cannot overflow.
    const std::uint64_t total = std::uint64_t{rx} + tx;
    TStatisticsSpeeds speeds;
    speeds.Rx = QStringLiteral("%1 B/s").arg(rx);
    speeds.Tx = QStringLiteral("%1 B/s").arg(tx);
    speeds.Total = QStringLiteral("%1 B/s (~%2 BAUD)").arg(total).arg(total * bits);
    if (average == 0 || baudrate <= 0) {
        speeds.Average = QStringLiteral("%1 B/s (~%2 BAUD)").arg(average).arg(average * bits);
        return speeds;
    }
    // The load is given in percent of the baud rate: 100 B/s at 11 bits on 9600 baud gives 1100 /
    // 9600 * 100, about 11.46 %. Above 500 % the text asks the user to wait instead.
    const double load = static_cast<double>(average) * static_cast<double>(bits) / baudrate * 100;
    if (load > kLoadShownUpTo || load < 0)
        speeds.Average = QStringLiteral("Gathering valid data...");
    else
        speeds.Average = QStringLiteral("%1 B/s (~%2 BAUD %3%)")
                             .arg(average)
                             .arg(average * bits)
                             .arg(FloatToFixedText(load, 2));
    return speeds;
}

void TMonitorStatistics::Rebase(const TCounterFields& snapshot, std::uint64_t generation) {
    started_ = true;
    generation_ = generation;
    snapshot_ = snapshot;
    // Zeroing this snapshot entry is what keeps the cache request count from being reset.
    snapshot_[kCacheRequests] = 0;
    previousRx_ = 0;
    previousTx_ = 0;
    rxRate_ = txRate_ = 0;
    ticks_ = 0;
}

void TMonitorStatistics::ResetCounters(const TStatisticsSample& sample) {
    Rebase(CounterFields(sample.Counters), sample.Generation);
    totalsNext_ = totalsCount_ = 0;
}

void TMonitorStatistics::StoreTotal(bool connected, std::uint32_t total) {
    if (!connected) {
        totalsNext_ = totalsCount_ = 0;
        return;
    }
    // totals_ is a circular buffer of the last 100 totals, and a disconnected step empties it.
    totals_[totalsNext_] = total;
    totalsNext_ = (totalsNext_ + 1) % kAverageSteps;
    totalsCount_ = std::min(totalsCount_ + 1, kAverageSteps);
}

std::uint32_t TMonitorStatistics::AverageTotal() const {
    if (totalsCount_ == 0)
        return 0;
    // Only the filled entries are averaged: after 10 connected steps, the sum of 10 totals is
    // divided by 10.
    const std::uint64_t sum = std::accumulate(
        totals_.begin(), totals_.begin() + static_cast<std::ptrdiff_t>(totalsCount_), std::uint64_t{0});
    return static_cast<std::uint32_t>(sum / totalsCount_);
}

TStatisticsView TMonitorStatistics::Step(const TStatisticsSample& sample) {
    const TCounterFields raw = CounterFields(sample.Counters);
    if (!started_ || sample.Generation != generation_) {
        // The counters were cleared with the connection: they count from zero again.
        Rebase(TCounterFields{}, sample.Generation);
        // Seeding the previous readings with the fresh counts keeps the first rate after a restart
        // from being the whole count.
        previousRx_ = raw[kRxBytes];
        previousTx_ = raw[kTxBytes];
    }
    for (std::size_t i = 0; i < raw.size(); ++i) shown_[i] = raw[i] - snapshot_[i];
    // Rates change only on every second step, which is 1 s at 500 ms a step, so each difference is
    // in bytes per second. The first step after a rebase leaves the rates at 0.
    if (++ticks_ % 2 == 0) {
        rxRate_ = shown_[kRxBytes] - previousRx_;
        txRate_ = shown_[kTxBytes] - previousTx_;
        previousRx_ = shown_[kRxBytes];
        previousTx_ = shown_[kTxBytes];
    }
    const std::uint32_t total = rxRate_ + txRate_;
    StoreTotal(sample.Connected, total);

    TStatisticsView view;
    view.Caption = QStringLiteral("Communication monitor (Rx %1 B/s Tx %2 B/s Total: %3 B/s)")
                       .arg(rxRate_)
                       .arg(txRate_)
                       .arg(total);
    view.Speeds = SpeedTexts(rxRate_, txRate_, AverageTotal(), sample.Baudrate, sample.BusProtocol);
    view.Panels[0] = QStringLiteral("RX %1 - TX %2")
                         .arg(FramesAndBytesText(shown_[kRxFrames], shown_[kRxBytes]),
                              FramesAndBytesText(shown_[kTxFrames], shown_[kTxBytes]));
    view.Panels[1] = QStringLiteral("Timeouts BUS %1 - FRAME %2 - BYTE %3")
                         .arg(Number(shown_[kBusTimeouts]), Number(shown_[kFrameTimeouts]),
                              Number(shown_[kByteTimeouts]));
    view.Panels[2] = QStringLiteral("Frame retry %1 - BUS_INIT %2 - CRC errors %3")
                         .arg(Number(shown_[kFrameRetries]), Number(shown_[kBusInits]),
                              Number(shown_[kCrcErrors]));
    view.Panels[3] = QStringLiteral("Queue %1").arg(sample.QueueLength);
    view.Hint = QStringList(view.Panels.begin(), view.Panels.end()).join(QStringLiteral(", "));
    return view;
}

}  // namespace orvane

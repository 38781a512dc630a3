/*
 * Turns the library's running byte counters into rates, and formats them for the status bar and
 * the chart. Sample keeps a base sample and replaces the rates only once at least a second has
 * passed since that base.
 */
#include "bus/RateMeter.h"

#include "platform/NumberFormat.h"

namespace orvane {

namespace {

constexpr TMonotonicMs kSecond = 1000;
constexpr double kKiB = 1024.0;
constexpr double kMiB = 1024.0 * 1024.0;

// Widened to 64 bits so bytes * 1000 cannot overflow. Elapsed is at least 1000 here, never 0. For
// example, 3000 bytes over 1500 ms gives 2000 B/s.
std::uint32_t PerSecond(std::uint32_t bytes, TMonotonicMs elapsed) {
    return static_cast<std::uint32_t>(static_cast<std::uint64_t>(bytes) * kSecond /
                                      static_cast<std::uint64_t>(elapsed));
}

}  // namespace

void TRateMeter::Sample(std::uint32_t rxBytes, std::uint32_t txBytes, TMonotonicMs now) {
    const bool countersWentBack = rxBytes < baseRx_ || txBytes < baseTx_;
    // A first sample, a counter below its base, or a clock before the base only sets a new base.
    // Only counters that went back also zero the rates.
    if (!started_ || countersWentBack || now < baseTime_) {
        started_ = true;
        baseRx_ = rxBytes;
        baseTx_ = txBytes;
        baseTime_ = now;
        if (countersWentBack)
            rx_ = tx_ = 0;
        return;
    }
    const TMonotonicMs elapsed = now - baseTime_;
    // Under a second the base stays put, so the next sample measures over the longer span.
    if (elapsed < kSecond)
        return;
    rx_ = PerSecond(rxBytes - baseRx_, elapsed);
    tx_ = PerSecond(txBytes - baseTx_, elapsed);
    baseRx_ = rxBytes;
    baseTx_ = txBytes;
    baseTime_ = now;
}

void TRateMeter::Reset() {
    *this = TRateMeter{};
}

QString RateText(std::uint32_t bytesPerSecond) {
    // Below 1024 the value shows as whole bytes; otherwise it shows with two decimals, so 1536
    // gives 1.5 kB/s written in the program's number format.
    if (bytesPerSecond < kKiB)
        return FloatToFixedText(bytesPerSecond, 0) + QStringLiteral(" B/s");
    if (bytesPerSecond < kMiB)
        return FloatToFixedText(bytesPerSecond / kKiB, 2) + QStringLiteral(" kB/s");
    return FloatToFixedText(bytesPerSecond / kMiB, 2) + QStringLiteral(" MB/s");
}

QString RatePanelText(std::uint32_t rxBytesPerSecond, std::uint32_t txBytesPerSecond) {
    return QStringLiteral("Rx ") + RateText(rxBytesPerSecond) + QStringLiteral(" Tx ") +
           RateText(txBytesPerSecond);
}

QString ChartRateText(std::uint32_t rxBytesPerSecond, std::uint32_t txBytesPerSecond) {
    return QStringLiteral("Rx %1 B/s Tx %2 B/s").arg(rxBytesPerSecond).arg(txBytesPerSecond);
}

}  // namespace orvane

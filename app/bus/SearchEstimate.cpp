/*
 * Pure arithmetic for the search window: a time estimate from the port, combination and device
 * counts, a bar position from elapsed and remaining milliseconds, and the remaining-time text.
 */
#include "bus/SearchEstimate.h"

#include "platform/NumberFormat.h"

namespace orvane {

namespace {

constexpr TMonotonicMs kMsPerSecond = 1000;
constexpr int kFullBar = 255;

}  // namespace

int EstimatedSearchSeconds(const TSearchEstimateInput& input) {
    // For example, 2 ports, 2 combinations, 3 listed devices and fast connect give 6 + 2.7 + 0.5 =
    // 9.2 s per port, 18.4 in all, rounded to 18.
    double perPort = 3.0 * input.ComSets + 0.9 * input.devicesInList + 0.5;
    if (!input.FastConnect)
        perPort += 6.0 + 16.0 * input.lowDevicesInList * input.ComSets;
    return static_cast<int>(RoundHalfEven(input.PortsLeft * perPort));
}

int SearchProgressPosition(TMonotonicMs elapsedMs, TMonotonicMs remainingMs) {
    const TMonotonicMs elapsed = elapsedMs / kMsPerSecond;
    TMonotonicMs total = (elapsedMs + remainingMs) / kMsPerSecond;
    // Truncating to whole seconds can make total equal elapsed; one more second avoids a division
    // by zero and keeps the bar below 255. For example, 4999 ms elapsed and 500 ms left give 4 of
    // 5 seconds, position 204.
    if (elapsed >= total)
        total = elapsed + 1;
    return static_cast<int>(
        RoundHalfEven(static_cast<double>(elapsed) * kFullBar / static_cast<double>(total)));
}

QString SearchTimeText(TMonotonicMs remainingMs) {
    const TMonotonicMs seconds = remainingMs / kMsPerSecond;
    const TMonotonicMs minutes = seconds / 60;
    if (minutes != 0)
        return QStringLiteral("%1:%2 minutes")
            .arg(minutes)
            .arg(seconds % 60, 2, 10, QLatin1Char('0'));
    return QStringLiteral("%1 seconds").arg(seconds % 60);
}

}  // namespace orvane

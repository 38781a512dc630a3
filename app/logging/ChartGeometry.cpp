/*
 * Arithmetic for the chart window that needs no widget. It covers how often to redraw for a time
 * span and a width, the label for that interval, how a left-axis value maps onto the right axis,
 * the layout of the flag chart's bands, and the signed text for the time between two cursors. Each
 * function stands alone and shares no state.
 */
#include "logging/ChartGeometry.h"

#include <algorithm>
#include <cmath>

namespace orvane {

namespace {

constexpr double kShortSpan = 300;
constexpr double kShortInterval = 0.5;
constexpr double kLongestInterval = 1;
constexpr int kPixelsPerRedraw = 20;

}  // namespace

double ChartUpdateInterval(double spanSeconds, int widthPixels) {
    const double span = std::max(spanSeconds, 0.0);
    if (span < kShortSpan)
        return kShortInterval;
    // widthPixels / 20 is integer division, clamped to at least 1. For example, 600 s over 1000 px
    // gives 50 redraws of 12 s each, which the cap cuts to 1 s. Under 20 px there is a single
    // redraw per span.
    const double perRedraw = span / std::max(widthPixels / kPixelsPerRedraw, 1);
    return std::min(perRedraw, kLongestInterval);
}

QString ChartUpdateIntervalLabel(double intervalSeconds) {
    const QString lead = QStringLiteral("Graph update interval ");
    // The 0.5 s short-span interval also reads "1 sec". Minutes are truncated, so 150 s reads "2
    // min".
    if (intervalSeconds <= 1)
        return lead + QStringLiteral("1 sec");
    if (intervalSeconds <= 60)
        return lead + QString::number(static_cast<int>(intervalSeconds)) + QStringLiteral(" sec");
    return lead + QString::number(static_cast<int>(intervalSeconds / 60)) + QStringLiteral(" min");
}

double LeftToRightAxis(double left, double leftMin, double leftMax, double rightMin, double rightMax) {
    // A left range of zero height would divide by zero, so every value maps to the right minimum.
    if (leftMax == leftMin)
        return rightMin;
    return rightMin + (left - leftMin) * (rightMax - rightMin) / (leftMax - leftMin);
}

double FlagBandOffset(int k) {
    return 2.0 * (k - 1);
}

int FlagAxisMaximum(int count) {
    return 2 * count;
}

int FlagChartHeight(int count) {
    return 12 * count + 68;
}

QString DeltaXText(double seconds) {
    const bool negative = seconds < 0;
    // The value is rounded to whole milliseconds before it is split. For example, -93600.5 s gives
    // 93,600,500 ms, which is one day plus 7,200,500 ms, and prints "-1d 02:00:00.500". The
    // fraction is added only when it is not zero.
    const long long totalMs = std::llround(std::fabs(seconds) * 1000);
    const long long days = totalMs / 86'400'000;
    const long long rest = totalMs % 86'400'000;
    QString text = negative ? QStringLiteral("-") : QString();
    if (days > 0)
        text += QString::number(days) + QStringLiteral("d ");
    text += QStringLiteral("%1:%2:%3")
                .arg(rest / 3'600'000, 2, 10, QLatin1Char('0'))
                .arg(rest / 60'000 % 60, 2, 10, QLatin1Char('0'))
                .arg(rest / 1000 % 60, 2, 10, QLatin1Char('0'));
    if (rest % 1000 != 0)
        text += QStringLiteral(".%1").arg(rest % 1000, 3, 10, QLatin1Char('0'));
    return text;
}

}  // namespace orvane

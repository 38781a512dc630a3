/*
 * Keeps the last kSize progress advances and turns a remaining count into seconds by dividing it
 * by their whole-number mean; EstimateText formats that number.
 */
#include "maintenance/ReadoutEstimate.h"

#include <numeric>

namespace orvane {

void TAdvanceWindow::Add(int advance) {
    advances_.push_back(advance);
    // The 31st Add makes 31 entries and drops the oldest, so the window holds 30 again.
    if (int(advances_.size()) > kSize)
        advances_.pop_front();
}

std::optional<int> TAdvanceWindow::Estimate(int remaining) const {
    if (advances_.empty())
        return std::nullopt;
    const long long sum = std::accumulate(advances_.begin(), advances_.end(), 0LL);
    const long long mean = sum / static_cast<long long>(advances_.size());
    // A mean below 1 would divide by zero, e.g. advances 0, 0, 1 give 1/3 = 0, so no estimate is
    // given; advances 10, 20, 30 with remaining 500 give 500/20 = 25.
    if (mean < 1)
        return std::nullopt;
    return int(remaining / mean);
}

QString EstimateText(std::optional<int> seconds) {
    if (!seconds)
        return {};
    // Exactly 60 stays "60 Seconds"; 125 gives "2:05 Minutes".
    if (*seconds > 60)
        return QStringLiteral("%1:%2 Minutes")
            .arg(*seconds / 60)
            .arg(*seconds % 60, 2, 10, QLatin1Char('0'));
    return QStringLiteral("%1 Seconds").arg(*seconds);
}

}  // namespace orvane

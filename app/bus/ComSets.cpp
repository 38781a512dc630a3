/*
 * Parses the "loopback:baud" items of a SupportedComSets text into TComSet values and merges them
 * into a list without duplicates. ApplyComSets splits the text on ';' and hands each non-blank
 * item to ParseComSet. ParseComSet splits the item at its first colon and runs ParseLoopback and
 * ParseBaud on the trimmed halves.
 */
#include "bus/ComSets.h"

#include "platform/DebugTrace.h"
#include "platform/NumberFormat.h"

#include <algorithm>
#include <limits>

namespace orvane {

namespace {

std::optional<bool> ParseLoopback(QStringView text) {
    if (text.compare(u"true", Qt::CaseInsensitive) == 0)
        return true;
    if (text.compare(u"false", Qt::CaseInsensitive) == 0)
        return false;
    // Any integer is accepted here: "2" or "-1" turn loopback on, and only "0" turns it off.
    if (const std::optional<qint64> number = TextToInt(text))
        return *number != 0;
    return std::nullopt;
}

std::optional<std::int32_t> ParseBaud(QStringView text) {
    const std::optional<qint64> number = TextToInt(text);
    // The baud must be a positive value that fits a 32-bit int, so "0", "-1200" and "3000000000"
    // are all refused.
    if (!number || *number <= 0 || *number > std::numeric_limits<std::int32_t>::max())
        return std::nullopt;
    return static_cast<std::int32_t>(*number);
}

}  // namespace

std::optional<TComSet> ParseComSet(QStringView item) {
    // Only the first colon splits the item, and everything after it goes to ParseBaud.
    const qsizetype colon = item.indexOf(u':');
    if (colon < 0)
        return std::nullopt;
    const std::optional<bool> loopback = ParseLoopback(item.left(colon).trimmed());
    const std::optional<std::int32_t> baud = ParseBaud(item.mid(colon + 1).trimmed());
    if (!loopback || !baud)
        return std::nullopt;
    return TComSet{*loopback, *baud};
}

int ApplyComSets(const QString& ComSets, TComSetList& list) {
    int bad = 0;
    for (const QStringView item : QStringView(ComSets).split(u';')) {
        if (item.trimmed().isEmpty())
            continue;
        const std::optional<TComSet> set = ParseComSet(item);
        if (!set) {
            ++bad;
            DebugTrace(QStringLiteral("SupportedComSets: item \"%1\" skipped").arg(item));
            continue;
        }
        // A set the list already holds is neither appended nor counted as bad. For example,
        // "0:1200;0:1200" on an empty list appends one set and returns 0.
        if (std::find(list.begin(), list.end(), *set) == list.end())
            list.push_back(*set);
    }
    return bad;
}

}  // namespace orvane

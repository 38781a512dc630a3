/*
 * Compares the PC's UTC clock with clock watches and picks at most one field to write per call.
 * PcClockValue maps a watch reference to the PC's value for that clock field. The vector overload
 * chooses which differing watch wins. The watch-list overload builds that vector from the watches
 * that have been read and maps the chosen index back to its watch element.
 */
#include "maintenance/ClockSync.h"

namespace orvane {

std::optional<int> PcClockValue(const QString& reference, const QDateTime& utc, bool* seconds) {
    const QDateTime at = utc.toUTC();
    const struct {
        const char* name;
        int value;
    } fields[] = {
        {"RtcSetUtcYear", at.date().year() - 2000}, {"RtcSetUtcMonth", at.date().month()},
        {"RtcSetUtcDom", at.date().day()},          {"RtcSetUtcDay", at.date().day()},
        {"RtcSetUtcHour", at.time().hour()},        {"RtcSetUtcMinute", at.time().minute()},
        {"RtcSetUtcSecond", at.time().second()},
    };
    for (const auto& field : fields) {
        // A reference is matched by substring, ignoring case; the first field in this order that
        // matches is used.
        if (reference.contains(QLatin1String(field.name), Qt::CaseInsensitive)) {
            if (seconds != nullptr)
                *seconds = QLatin1String(field.name) == QLatin1String("RtcSetUtcSecond");
            return field.value;
        }
    }
    return std::nullopt;
}

std::optional<TClockWrite> PendingClockWrite(const std::vector<TClockWatch>& watches,
                                             const QDateTime& pcUtc) {
    std::optional<TClockWrite> write;
    for (int index = 0; index < int(watches.size()); ++index) {
        bool seconds = false;
        const std::optional<int> value = PcClockValue(watches[std::size_t(index)].Reference, pcUtc, &seconds);
        // The comparison is textual on the trimmed raw value, so a raw "05" differs from the PC's
        // 5 and is rewritten as "5".
        if (!value || watches[std::size_t(index)].RawValue.trimmed() == QString::number(*value))
            continue;
        write = TClockWrite{index, QString::number(*value)};
        // A differing seconds field is kept only until a later differing field replaces it. With
        // watches [second differs, hour differs], the hour at index 1 is written.
        if (!seconds)
            break;
    }
    return write;
}

std::optional<TClockElementWrite> PendingClockWrite(const TWatchList& active, const QDateTime& pcUtc) {
    std::vector<TClockWatch> watches;
    std::vector<TWatchModel*> elements;
    for (TWatchModel* element : active) {
        // Unread watches are skipped. The two vectors stay parallel, so the chosen index selects
        // the matching element.
        if (element->DataRecord.rawValue == kNoRawValue)
            continue;
        watches.push_back({element->DataRecord.Reference, QString::number(element->DataRecord.rawValue)});
        elements.push_back(element);
    }
    const std::optional<TClockWrite> write = PendingClockWrite(watches, pcUtc);
    if (!write)
        return std::nullopt;
    return TClockElementWrite{elements[std::size_t(write->Index)], write->NewValue};
}

}  // namespace orvane

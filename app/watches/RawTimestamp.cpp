/*
 * Converts raw watch timestamps into dates and display text. A raw value counts whole years and
 * months of fixed lengths (kRawSecondsPerYear, kRawSecondsPerMonth) from 1 January of a start
 * year, with the rest added as plain seconds. CurrentRawTimestamp builds the same count from the
 * calendar fields of a UTC moment. TimestampDisplayText checks and parses a display text, converts
 * it, optionally shifts it to local time and formats it.
 */
#include "watches/RawTimestamp.h"

#include "watches/SetData.h"

#include <QLocale>

namespace orvane {

std::optional<QDateTime> RawTimestampToDateTime(std::uint32_t rawSeconds, int startYear) {
    const QDate start(startYear, 1, 1);
    if (!start.isValid())
        return std::nullopt;
    const std::uint32_t years = rawSeconds / kRawSecondsPerYear;
    std::uint32_t rest = rawSeconds - years * kRawSecondsPerYear;
    const std::uint32_t months = rest / kRawSecondsPerMonth;
    rest -= months * kRawSecondsPerMonth;
    // Years and months are added as calendar months, so each raw month lands on the same day of
    // the month regardless of the month's real length.
    const QDate date = start.addMonths(static_cast<int>(12 * years + months));
    if (!date.isValid())
        return std::nullopt;
    // Days, hours, minutes and seconds of the rest add up to plain seconds.
    return QDateTime(date, QTime(0, 0), Qt::UTC).addSecs(rest);
}

std::uint32_t CurrentRawTimestamp(int startYear, const QDateTime& nowUtc) {
    const QDateTime now = nowUtc.toUTC();
    const QDate date = now.date();
    const QTime time = now.time();
    // Each field is counted from zero: a moment on the third day at 01:00:05 adds 2 × 86400 + 3600
    // + 5 seconds.
    const std::int64_t seconds =
        static_cast<std::int64_t>(date.year() - startYear) * kRawSecondsPerYear +
        static_cast<std::int64_t>(date.month() - 1) * kRawSecondsPerMonth +
        static_cast<std::int64_t>(date.day() - 1) * 86400 + time.hour() * 3600 +
        time.minute() * 60 + time.second();
    return static_cast<std::uint32_t>(seconds);
}

std::uint32_t CurrentRawTimestamp(int startYear) {
    return CurrentRawTimestamp(startYear, QDateTime::currentDateTimeUtc());
}

QDateTime UtcToLocalTime(const QDateTime& utc) {
    return utc.toLocalTime();
}

namespace {

// Allows only digits, commas, minus signs and dots; empty text passes and then fails to parse.
bool IsPlainNumberText(const QString& text) {
    for (QChar c : text) {
        if (!(c >= QLatin1Char('0') && c <= QLatin1Char('9')) && c != QLatin1Char(',') &&
            c != QLatin1Char('-') && c != QLatin1Char('.')) {
            return false;
        }
    }
    return true;
}

QString FormatMoment(const QDateTime& moment, bool twentyFourHours) {
    // A moment at exactly midnight is shown as the date alone.
    const bool midnight = moment.time() == QTime(0, 0);
    const QString dateFormat =
        twentyFourHours ? QStringLiteral("dd/MM/yyyy") : QStringLiteral("M/d/yyyy");
    const QString timeFormat =
        twentyFourHours ? QStringLiteral("HH:mm:ss") : QStringLiteral("h:mm:ss AP");
    // The C locale keeps the AM/PM marker fixed; in 12-hour form 14:07:09 becomes "2:07:09 PM".
    const QLocale c = QLocale::c();
    QString text = c.toString(moment.date(), dateFormat);
    if (!midnight)
        text += QLatin1Char(' ') + c.toString(moment.time(), timeFormat);
    return text;
}

}  // namespace

QString TimestampDisplayText(const QString& displayText, const TSetData& record) {
    const QString text = displayText.trimmed();
    if (!IsPlainNumberText(text))
        return QStringLiteral("Invalid raw timestamp");
    bool ok = false;
    const qint64 value = text.toLongLong(&ok);
    // Negative values down to INT32_MIN are accepted and converted to their 32-bit unsigned
    // pattern.
    if (!ok || value < INT32_MIN || value > UINT32_MAX)
        return QStringLiteral("Timestamp error");
    auto moment = RawTimestampToDateTime(static_cast<std::uint32_t>(value), record.TimeStampSince);
    if (!moment)
        return QStringLiteral("Timestamp error");
    if (record.TimestampToLocalTime)
        moment = UtcToLocalTime(*moment);
    return FormatMoment(*moment, record.Timestamp24hourFormat);
}

}  // namespace orvane

/*
 * Parses numbers and local timestamps straight from field bytes. Decimals go through
 * std::from_chars on a small stack copy, and whole numbers through from_chars directly. Date plus
 * time go through TLogTimeReader, which caches the epoch seconds of the last hour it read, so
 * lines from the same hour skip the calendar conversion.
 */
#include "logging/LogNumbers.h"

#include "logging/LogCsv.h"

#include <QDateTime>
#include <charconv>
#include <cmath>

namespace orvane {

namespace {

constexpr std::size_t kNumberLimit = 64;

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// Exactly `count` digits at `pos`, else -1.
int Digits(std::string_view text, std::size_t pos, std::size_t count) {
    if (pos + count > text.size())
        return -1;
    int value = 0;
    for (std::size_t i = pos; i < pos + count; ++i) {
        if (!IsDigit(text[i]))
            return -1;
        value = value * 10 + (text[i] - '0');
    }
    return value;
}

}  // namespace

// Copies at most 64 characters, turning ',' into '.'. from_chars in fixed format reads the number
// at the start and stops at the first other character, so "21,5 °C" gives 21.5. Infinities, NaN
// and a field that does not start with a number give nothing.
std::optional<double> LeadingNumber(std::string_view field) {
    field = TrimBlanks(field);
    // from_chars accepts a leading '-' but not '+', so a plus is dropped first.
    if (!field.empty() && field.front() == '+')
        field.remove_prefix(1);
    char buffer[kNumberLimit];
    const std::size_t length = std::min(field.size(), kNumberLimit);
    for (std::size_t i = 0; i < length; ++i)
        buffer[i] = field[i] == ',' ? '.' : field[i];
    double value = 0;
    const auto [end, error] = std::from_chars(buffer, buffer + length, value, std::chars_format::fixed);
    (void)end;
    if (error != std::errc() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

std::optional<std::int64_t> WholeNumber(std::string_view field) {
    field = TrimBlanks(field);
    std::int64_t value = 0;
    // Unlike LeadingNumber, the digits must fill the whole trimmed field, and a value outside the
    // int64 range fails.
    const auto [end, error] = std::from_chars(field.data(), field.data() + field.size(), value);
    if (error != std::errc() || end != field.data() + field.size())
        return std::nullopt;
    return value;
}

std::optional<double> TLogTimeReader::Read(std::string_view date, std::string_view time) {
    date = TrimBlanks(date);
    time = TrimBlanks(time);
    // Only the fixed shapes pass: a 10-character date with '/' at positions 2 and 5, and a time of
    // at least 8 characters with ':' at 2 and 5.
    if (date.size() != 10 || date[2] != '/' || date[5] != '/' || time.size() < 8 || time[2] != ':' || time[5] != ':')
        return std::nullopt;
    const int day = Digits(date, 0, 2), month = Digits(date, 3, 2), year = Digits(date, 6, 4);
    const int hour = Digits(time, 0, 2), minute = Digits(time, 3, 2), second = Digits(time, 6, 2);
    if (day < 0 || month < 0 || year < 0 || hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 ||
        second > 59)
        return std::nullopt;
    int milliseconds = 0;
    if (time.size() > 8) {
        // The digits after the point are a whole count of milliseconds, so ".5" gives 5 and ".050"
        // gives 50. A missing '.', no digits after it, or more than three digits rejects the time.
        const std::size_t count = time.size() - 9;
        if (time[8] != '.' || count < 1 || count > 3 || (milliseconds = Digits(time, 9, count)) < 0)
            return std::nullopt;
    }
    // Packs year, month, day and hour into one number. The calendar check and the conversion of
    // the hour's local start run only when this key differs from the cached one.
    const std::int64_t hourKey = ((std::int64_t{year} * 13 + month) * 32 + day) * 24 + hour;
    if (hourKey != cachedHourKey_) {
        const QDate calendarDay(year, month, day);
        if (!calendarDay.isValid())
            return std::nullopt;
        cachedHourStart_ = static_cast<double>(QDateTime(calendarDay, QTime(hour, 0)).toMSecsSinceEpoch()) / 1000.0;
        cachedHourKey_ = hourKey;
    }
    // Example: 12:34:56.789 gives the cached hour start + 34*60 + 56 + 0.789, which is start +
    // 2096.789.
    return cachedHourStart_ + minute * 60 + second + milliseconds / 1000.0;
}

}  // namespace orvane

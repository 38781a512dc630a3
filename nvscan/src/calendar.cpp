/*
 * Turns controller seconds into UTC text "YYYY-MM-DD hh:mm:ss". The controller's year, month and
 * day come from fixed 31-day months. The first of that month becomes a day count through
 * daysFromCivil, and the day offset is added to it, so civilFromDays carries days a month lacks
 * into the next month. writeUtcTime writes the whole text and appendUtcTime appends it to a
 * string. UtcTimeWriter keeps the date part for the last day seen, so that times within one day
 * only render the clock.
 */
#include "calendar.h"

#include <cstring>

namespace nvscan {
namespace {

constexpr std::uint64_t kSecondsPerDay = 86400;
constexpr std::uint64_t kSecondsPerMonth = 31 * kSecondsPerDay;
// With 31-day months a controller year is 372 days, 32140800 seconds.
constexpr std::uint64_t kSecondsPerYear = 12 * kSecondsPerMonth;
constexpr std::int64_t kEpochYear = 2000;

// Days since 1970-01-01 of a proleptic Gregorian date, and back (H. Hinnant's algorithms).
std::int64_t daysFromCivil(std::int64_t y, unsigned m, unsigned d) {
    // Counts years from March so that a leap day falls at the end of the counted year.
    y -= m <= 2;
    // Rounds toward minus infinity for negative years, so that era * 400 never exceeds y.
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const auto yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

struct CivilDate {
    std::int64_t year;
    unsigned month;
    unsigned day;
};

CivilDate civilFromDays(std::int64_t z) {
    z += 719468;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const auto doe = static_cast<unsigned>(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    const unsigned day = doy - (153 * mp + 2) / 5 + 1;
    const unsigned month = mp < 10 ? mp + 3 : mp - 9;
    return {static_cast<std::int64_t>(yoe) + era * 400 + (month <= 2), month, day};
}

// Writes value with at least width digits.
char* writeDigits(char* out, std::uint64_t value, int width) {
    // Twenty digits hold any 64-bit value. The do-while loop writes "0" for zero.
    char digits[20];
    int n = 0;
    do {
        digits[n++] = static_cast<char>('0' + value % 10);
        value /= 10;
    } while (value != 0);
    // Pads with leading zeros up to width: 7 at width 4 gives "0007", while 12345 keeps all five
    // digits.
    for (int i = n; i < width; ++i) {
        *out++ = '0';
    }
    while (n > 0) {
        *out++ = digits[--n];
    }
    return out;
}

// Only correct for values below 100, which holds for months, days, hours, minutes and seconds.
char* writeTwoDigits(char* out, unsigned value) {
    out[0] = static_cast<char>('0' + value / 10);
    out[1] = static_cast<char>('0' + value % 10);
    return out + 2;
}

// "YYYY-MM-DD " of the controller day that holds t.
char* writeDate(char* out, std::uint64_t t) {
    // For t = 645580801: years = 20 (rest 2764801), months = 1 (rest 86401), days = 1, which gives
    // 2020-02-02.
    const std::uint64_t years = t / kSecondsPerYear;
    const auto months = static_cast<unsigned>(t % kSecondsPerYear / kSecondsPerMonth);
    const auto days = static_cast<unsigned>(t % kSecondsPerMonth / kSecondsPerDay);

    // months is 0-based, hence + 1. Day 31 of April (months 3, days 30) becomes April 1 + 30 = May
    // 1.
    const std::int64_t firstOfMonth =
        daysFromCivil(kEpochYear + static_cast<std::int64_t>(years), months + 1, 1);
    const CivilDate date = civilFromDays(firstOfMonth + days);

    // The year is never negative because t is unsigned. Past year 9999 it takes more than four
    // digits.
    out = writeDigits(out, static_cast<std::uint64_t>(date.year), 4);
    *out++ = '-';
    out = writeTwoDigits(out, date.month);
    *out++ = '-';
    out = writeTwoDigits(out, date.day);
    *out++ = ' ';
    return out;
}

// "hh:mm:ss" of t.
char* writeTimeOfDay(char* out, std::uint64_t t) {
    // For t = 645580801 the second of the day is 1, which gives "00:00:01".
    const auto secondOfDay = static_cast<unsigned>(t % kSecondsPerDay);
    out = writeTwoDigits(out, secondOfDay / 3600);
    *out++ = ':';
    out = writeTwoDigits(out, secondOfDay / 60 % 60);
    *out++ = ':';
    return writeTwoDigits(out, secondOfDay % 60);
}

}  // namespace

char* writeUtcTime(char* out, std::uint64_t t) {
    // The time goes right after the date's trailing blank.
    return writeTimeOfDay(writeDate(out, t), t);
}

char* UtcTimeWriter::write(char* out, std::uint64_t t) {
    // day_ starts at all ones, which t / 86400 cannot reach, so the first call always renders the
    // date.
    if (t / kSecondsPerDay != day_) {
        day_ = t / kSecondsPerDay;
        dateLength_ = static_cast<std::size_t>(writeDate(date_, t) - date_);
    }
    // The cached date includes its trailing blank.
    std::memcpy(out, date_, dateLength_);
    return writeTimeOfDay(out + dateLength_, t);
}

void appendUtcTime(std::string& out, std::uint64_t t) {
    char text[kMaxUtcTimeLength];
    out.append(text, writeUtcTime(text, t));
}

}  // namespace nvscan

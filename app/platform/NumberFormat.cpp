/*
 * Converts numbers, dates and times to and from the program's fixed text forms without the process
 * locale. Floats are written with a decimal comma, or, in the three-argument FloatToFixedText,
 * built digit by digit from a scientific rendering. Input is first checked against a number shape
 * by HasNumberShape and only then parsed with std::from_chars by ParseShapedNumber, which turns
 * underflow into zero. Date-time values count days from kDateTimeEpoch, with the time of day as
 * the fraction.
 */
#include "platform/NumberFormat.h"

#include <QRegularExpression>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <string>

namespace orvane {

namespace {

const QDate kDateTimeEpoch(1899, 12, 30);
constexpr double kMillisecondsPerDay = 86400000.0;

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// Checks the shape [sign] digits [point digits] [e [sign] digits] with at least one
// mantissa digit; `point` is the decimal separator accepted.
bool HasNumberShape(std::string_view text, char point) {
    size_t i = 0;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        ++i;
    size_t digits = 0;
    while (i < text.size() && IsDigit(text[i])) ++i, ++digits;
    if (i < text.size() && text[i] == point) {
        ++i;
        while (i < text.size() && IsDigit(text[i])) ++i, ++digits;
    }
    // Digits are counted on both sides of the point together, so "5." and ".5" pass while "." or
    // "-" alone fail.
    if (digits == 0)
        return false;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        if (i < text.size() && (text[i] == '+' || text[i] == '-'))
            ++i;
        size_t expDigits = 0;
        while (i < text.size() && IsDigit(text[i])) ++i, ++expDigits;
        if (expDigits == 0)
            return false;
    }
    // Anything left over fails the shape, so "1.5x" or "1.5 " is refused; callers trim first where
    // white space is allowed.
    return i == text.size();
}

// Power of ten of the first significant digit of a shaped number ("." as the point):
// 2 for "123", -3 for "0.00123", 0 for "5e0"; saturates for absurd exponents. Zero has
// no significant digit and gives the lowest power.
long long LeadingPowerOfTen(std::string_view text) {
    size_t i = text.find_first_not_of("+-");
    if (i == std::string_view::npos)
        i = text.size();
    const size_t mantissaEnd = std::min(text.find_first_of("eE"), text.size());
    const size_t point = std::min(text.find('.', i), mantissaEnd);
    const size_t first = text.find_first_of("123456789", i);
    if (first == std::string_view::npos || first >= mantissaEnd)
        return std::numeric_limits<int>::min();
    // For "0.00123" the point is at index 1 and the first nonzero digit at index 4, so the power
    // is -(4 - 1) = -3; without a point it sits at the mantissa's end, giving 3 - 0 - 1 = 2 for
    // "123".
    const long long power = first < point ? static_cast<long long>(point - first) - 1
                                          : -static_cast<long long>(first - point);
    long long exponent = 0;
    if (mantissaEnd < text.size()) {
        std::string_view digits = text.substr(mantissaEnd + 1);
        const bool negative = digits.starts_with('-');
        digits.remove_prefix(digits.find_first_not_of("+-"));
        // An exponent too long for long long saturates at the int maximum before the sign is
        // applied, so a huge negative exponent still gives a negative power.
        if (std::from_chars(digits.data(), digits.data() + digits.size(), exponent).ec !=
            std::errc())
            exponent = std::numeric_limits<int>::max();
        if (negative)
            exponent = -exponent;
    }
    return power + exponent;
}

std::optional<double> ParseShapedNumber(std::string_view text) {
    // std::from_chars refuses a leading '+', though HasNumberShape allows one, so it is dropped
    // here.
    if (!text.empty() && text.front() == '+')
        text.remove_prefix(1);
    double value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // For "1e-400" the leading power is -400, so the result is 0.0; "1e400" has power 400 and
    // fails.
    if (error == std::errc::result_out_of_range) {
        // Overflow is not a number the program can use; underflow reads as zero.
        if (LeadingPowerOfTen(text) < 0)
            return 0.0;
        return std::nullopt;
    }
    if (error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

QString WithDecimalComma(QString text) {
    text.replace(QLatin1Char('.'), QLatin1Char(','));
    return text;
}

}  // namespace

QString FloatToText(double value) {
    if (value == 0)
        return QStringLiteral("0");
    QString text = QString::number(value, 'g', 15);
    // Exponent as "1E20" and "1E-5": no plus sign, no leading zeros.
    static const QRegularExpression exponent(QStringLiteral("e\\+?(-?)0*(\\d)"));
    // Qt writes 1e20 as "1e+20" and 0.00001 as "1e-05"; the pattern drops the plus and the leading
    // exponent zeros, giving "1E20" and "1E-5".
    text.replace(exponent, QStringLiteral("E\\1\\2"));
    return WithDecimalComma(text);
}

QString FloatToFixedText(double value, int decimals) {
    return WithDecimalComma(QString::number(value, 'f', decimals));
}

QString FloatToFixedText(double value, int decimals, int significantDigits) {
    // The value's first digits in scientific form, "-9.87654321000e+07": digit k stands
    // for the power of ten exponent - k; every place after them is a zero.
    const QString scientific =
        QString::number(value, 'e', std::clamp(significantDigits, 1, 17) - 1);
    const qsizetype e = scientific.indexOf(QLatin1Char('e'));
    const int exponent = QStringView(scientific).sliced(e + 1).toInt();
    QString digits = scientific.left(e);
    digits.remove(QLatin1Char('-')).remove(QLatin1Char('.'));
    const auto digitAt = [&](long long power) {
        const long long k = exponent - power;
        return k >= 0 && k < digits.size() ? digits[k] : QLatin1Char('0');
    };
    QString text;
    // Writing starts at the leading power, or at the units place for values below 1, and ends at
    // the last requested decimal; for 98765432.1 with 12 digits the exponent is 7 and digits is
    // "987654321000", so powers 7 to -8 give "98765432,10000000".
    for (long long power = std::max(exponent, 0); power >= -decimals; --power) {
        if (power == -1)
            text += QLatin1Char(',');
        text += digitAt(power);
    }
    // The comma is the only non-zero character allowed in an all-zero result, so -0.001 with 2
    // decimals gives "0,00" without a minus sign.
    const bool onlyZeros = text.count(QLatin1Char('0')) + (decimals > 0 ? 1 : 0) == text.size();
    return std::signbit(value) && !onlyZeros ? QLatin1Char('-') + text : text;
}

std::optional<double> PlainTextToFloat(std::string_view text) {
    if (!HasNumberShape(text, '.'))
        return std::nullopt;
    return ParseShapedNumber(text);
}

std::optional<double> TryTextToFloat(QStringView text) {
    QString trimmed = text.trimmed().toString();
    // Both separators become ',' for the shape test, so "1.5" and "1,5" pass but "1.000,5" holds
    // two separators and fails; the commas then go back to '.' for from_chars.
    trimmed.replace(QLatin1Char('.'), QLatin1Char(','));
    const std::string bytes = trimmed.toStdString();
    if (!HasNumberShape(bytes, ','))
        return std::nullopt;
    std::string shaped = bytes;
    for (char& c : shaped) {
        if (c == ',')
            c = '.';
    }
    return ParseShapedNumber(shaped);
}

std::optional<qint64> TextToInt(QStringView text) {
    const QStringView trimmed = text.trimmed();
    bool ok = false;
    qint64 value = 0;
    if (trimmed.startsWith(QLatin1Char('$'))) {
        value = trimmed.mid(1).toLongLong(&ok, 16);
        // toLongLong takes a sign itself, so a sign after the prefix is refused here: "$FF" gives
        // 255 while "$-FF" fails.
        ok = ok && !trimmed.mid(1).startsWith(QLatin1Char('-')) &&
             !trimmed.mid(1).startsWith(QLatin1Char('+'));
    } else if (trimmed.startsWith(QLatin1String("0x"), Qt::CaseInsensitive)) {
        value = trimmed.mid(2).toLongLong(&ok, 16);
        ok = ok && !trimmed.mid(2).startsWith(QLatin1Char('-')) &&
             !trimmed.mid(2).startsWith(QLatin1Char('+'));
    } else {
        value = trimmed.toLongLong(&ok, 10);
    }
    if (!ok)
        return std::nullopt;
    return value;
}

double RoundHalfEven(double value) {
    if (!std::isfinite(value))
        return value;
    const double lower = std::floor(value);
    const double fraction = value - lower;
    if (fraction > 0.5)
        return lower + 1;
    if (fraction < 0.5)
        return lower;
    // Exact halves go to the even neighbour: 2.5 gives 2, 3.5 gives 4, and -2.5 (floor -3, odd)
    // gives -2.
    return std::fmod(lower, 2.0) == 0 ? lower : lower + 1;
}

TDateTime ToDateTime(const QDateTime& moment) {
    const qint64 days = kDateTimeEpoch.daysTo(moment.date());
    // For 1899-12-29 06:00 days is -1 and the fraction 0.25, so the value is -1.25; FromDateTime
    // reads that back as one day before the epoch at 06:00.
    const double fraction = moment.time().msecsSinceStartOfDay() / kMillisecondsPerDay;
    // Before the epoch the whole days count down while the time of day still counts up.
    return days >= 0 ? days + fraction : days - fraction;
}

QDateTime FromDateTime(TDateTime value, Qt::TimeSpec timeSpec) {
    const double days = std::trunc(value);
    const double fraction = std::fabs(value - days);
    qint64 msecs = std::llround(fraction * kMillisecondsPerDay);
    qint64 wholeDays = static_cast<qint64>(days);
    // Rounding can reach a full day, e.g. a fraction of 0.9999999999 rounds to 86400000 ms; that
    // is carried into the next day away from the epoch so QTime gets a valid time.
    if (msecs >= 86400000) {
        msecs -= 86400000;
        wholeDays += value >= 0 ? 1 : -1;
    }
    return QDateTime(kDateTimeEpoch.addDays(wholeDays),
                     QTime::fromMSecsSinceStartOfDay(static_cast<int>(msecs)), timeSpec);
}

QString DateToText(const QDate& date) {
    return date.toString(QStringLiteral("dd/MM/yyyy"));
}

QString TimeToText(const QTime& time) {
    return time.toString(QStringLiteral("hh:mm:ss"));
}

QString DateTimeToText(const QDateTime& moment) {
    // Exactly midnight is written as the date alone, and TextToDateTime reads a date alone back as
    // midnight.
    if (moment.time() == QTime(0, 0))
        return DateToText(moment.date());
    return DateToText(moment.date()) + QLatin1Char(' ') + TimeToText(moment.time());
}

std::optional<QDate> TextToDate(QStringView text) {
    const QDate date = QDate::fromString(text.trimmed().toString(), QStringLiteral("d/M/yyyy"));
    if (!date.isValid())
        return std::nullopt;
    return date;
}

std::optional<QDateTime> TextToDateTime(QStringView text) {
    const QString trimmed = text.trimmed().toString();
    // The first blank splits date from time; everything after it must be a whole "H:mm:ss" time or
    // the text fails.
    const qsizetype blank = trimmed.indexOf(QLatin1Char(' '));
    const auto date =
        TextToDate(blank < 0 ? QStringView(trimmed) : QStringView(trimmed).left(blank));
    if (!date)
        return std::nullopt;
    if (blank < 0)
        return QDateTime(*date, QTime(0, 0));
    const QTime time =
        QTime::fromString(trimmed.mid(blank + 1).trimmed(), QStringLiteral("H:mm:ss"));
    if (!time.isValid())
        return std::nullopt;
    return QDateTime(*date, time);
}

}  // namespace orvane

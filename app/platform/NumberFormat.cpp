#include "platform/NumberFormat.h"

#include <QRegularExpression>
#include <charconv>
#include <cmath>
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
    return i == text.size();
}

std::optional<double> ParseShapedNumber(std::string_view text) {
    if (!text.empty() && text.front() == '+')
        text.remove_prefix(1);
    double value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error == std::errc::result_out_of_range) {
        // Overflow is not a number the program can use; underflow reads as zero.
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
    text.replace(exponent, QStringLiteral("E\\1\\2"));
    return WithDecimalComma(text);
}

QString FloatToFixedText(double value, int decimals) {
    return WithDecimalComma(QString::number(value, 'f', decimals));
}

std::optional<double> PlainTextToFloat(std::string_view text) {
    if (!HasNumberShape(text, '.'))
        return std::nullopt;
    return ParseShapedNumber(text);
}

std::optional<double> TryTextToFloat(QStringView text) {
    QString trimmed = text.trimmed().toString();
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
    return std::fmod(lower, 2.0) == 0 ? lower : lower + 1;
}

TDateTime ToDateTime(const QDateTime& moment) {
    const qint64 days = kDateTimeEpoch.daysTo(moment.date());
    const double fraction = moment.time().msecsSinceStartOfDay() / kMillisecondsPerDay;
    // Before the epoch the whole days count down while the time of day still counts up.
    return days >= 0 ? days + fraction : days - fraction;
}

QDateTime FromDateTime(TDateTime value, Qt::TimeSpec timeSpec) {
    const double days = std::trunc(value);
    const double fraction = std::fabs(value - days);
    qint64 msecs = std::llround(fraction * kMillisecondsPerDay);
    qint64 wholeDays = static_cast<qint64>(days);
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

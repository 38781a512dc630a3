/*
 * Converts between project-file text and values. Integers go through TextToInt and then a range
 * check; Booleans accept a word or an integer; floats use the platform's float text functions; bus
 * addresses are parsed digit by digit as hexadecimal. Every parser returns an empty optional on
 * failure except ParseBusAddress, which returns kNoBusAddress instead.
 */
#include "project/ProjectValueText.h"

#include "platform/NumberFormat.h"

#include <cmath>

namespace orvane {

int HexDigitValue(QChar c) {
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9')
        return u - u'0';
    if (u >= u'A' && u <= u'F')
        return u - u'A' + 10;
    if (u >= u'a' && u <= u'f')
        return u - u'a' + 10;
    return -1;
}

// Both bounds are inclusive, and text TextToInt cannot read fails the same way as a value outside
// them.
std::optional<qint64> ParseInteger(QStringView text, qint64 minimum, qint64 maximum) {
    const auto value = TextToInt(text);
    if (!value || *value < minimum || *value > maximum)
        return std::nullopt;
    return value;
}

std::optional<int> ParseInt32(QStringView text) {
    const auto value = ParseInteger(text, INT32_MIN, INT32_MAX);
    if (!value)
        return std::nullopt;
    return static_cast<int>(*value);
}

// The words are tried before the number, so "TRUE" never reaches TextToInt; "0" gives false, while
// "-1" or "5" give true.
std::optional<bool> ParseBoolean(QStringView text) {
    const QStringView trimmed = text.trimmed();
    if (trimmed.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
        return true;
    if (trimmed.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0)
        return false;
    const auto number = TextToInt(trimmed);
    if (!number)
        return std::nullopt;
    return *number != 0;
}

QString BooleanWordText(bool value) {
    return value ? QStringLiteral("True") : QStringLiteral("False");
}

QString BooleanNumberText(bool value) {
    return value ? QStringLiteral("-1") : QStringLiteral("0");
}

std::optional<double> ParseFloat(QStringView text) {
    return TryTextToFloat(text);
}

QString FloatText(double value) {
    // Whole numbers, the usual case, without the general formatter.
    if (value == std::trunc(value) && std::fabs(value) < 1e15)
        return QString::number(static_cast<qint64>(value));
    return FloatToText(value);
}

QString BusAddressText(std::uint32_t address) {
    // The width of four only pads, it never cuts: 0x1A gives "001A", 0x12345 gives "12345".
    return QStringLiteral("%1").arg(address, 4, 16, QLatin1Char('0')).toUpper();
}

std::uint32_t ParseBusAddress(QStringView text) {
    const QStringView trimmed = text.trimmed();
    // Eight hexadecimal digits fill 32 bits, so longer text is refused before the shifts below
    // could lose high digits.
    if (trimmed.isEmpty() || trimmed.size() > 8 || trimmed.contains(QLatin1Char('-')))
        return kNoBusAddress;
    std::uint32_t value = 0;
    for (const QChar c : trimmed) {
        const int digit = HexDigitValue(c);
        if (digit < 0)
            return kNoBusAddress;
        // Each digit moves the value up four bits: "1A" gives 0x1, then 0x10 | 0xA = 26.
        value = value << 4 | static_cast<std::uint32_t>(digit);
    }
    return value;
}

}  // namespace orvane

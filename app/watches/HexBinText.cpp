/*
 * Converts between raw integer values and their hexadecimal or binary texts. Parsing checks each
 * character with a shared hexadecimal digit helper. Lengths are bounded so that no sum can
 * overflow: at most 8 hexadecimal digits into 32 bits and at most 63 significant binary digits
 * into 64 bits.
 */
#include "watches/HexBinText.h"

#include <algorithm>

namespace orvane {

namespace {

// Value of a hexadecimal digit (either letter case); -1 for any other character.
int HexDigitValue(QChar c) {
    const char16_t code = c.unicode();
    if (code >= u'0' && code <= u'9')
        return code - u'0';
    if (code >= u'a' && code <= u'f')
        return code - u'a' + 10;
    if (code >= u'A' && code <= u'F')
        return code - u'A' + 10;
    return -1;
}

bool IsHexDigit(QChar c) {
    return HexDigitValue(c) >= 0;
}

}  // namespace

std::int32_t HexTextToInt(QStringView text) {
    const QStringView trimmed = text.trimmed();
    if (trimmed.isEmpty() || trimmed.size() > 8 ||
        !std::all_of(trimmed.begin(), trimmed.end(), IsHexDigit))
        return -1;
    std::uint32_t value = 0;
    // Eight digits fit in 32 unsigned bits; the cast gives the two's-complement value, so
    // "80000000" yields INT32_MIN.
    for (QChar c : trimmed) value = value * 16 + static_cast<std::uint32_t>(HexDigitValue(c));
    return static_cast<std::int32_t>(value);
}

std::optional<std::int64_t> BinTextToInt(QStringView text) {
    // Only the digits from the first "1" on carry value.
    const qsizetype first = text.indexOf(QLatin1Char('1'));
    if (first < 0)
        return 0;
    // "00101" keeps "101" and yields 5; "1x1" also yields 5, since x counts as 0.
    const QStringView significant = text.sliced(first);
    if (significant.size() > 63)
        return std::nullopt;
    std::int64_t value = 0;
    for (QChar c : significant) value = value << 1 | (c == QLatin1Char('1') ? 1 : 0);
    return value;
}

std::optional<QStringView> SignificantHexDigits(QStringView text) {
    QStringView digits = text.trimmed();
    if (digits.isEmpty() || !std::all_of(digits.begin(), digits.end(), IsHexDigit))
        return std::nullopt;
    while (digits.size() > 1 && digits.front() == QLatin1Char('0')) digits = digits.sliced(1);
    return digits;
}

QString IntToBinText(std::int64_t value, int topBit) {
    QString text;
    // Bits above 63 are not shifted; a negative topBit gives empty text. IntToBinText(5, 3) gives
    // "0101".
    for (int bit = std::min(topBit, 63); bit >= 0; --bit) {
        text += (value >> bit) & 1 ? QLatin1Char('1') : QLatin1Char('0');
    }
    return text;
}

}  // namespace orvane

// Hexadecimal and binary texts of raw values.
#pragma once

#include <QString>
#include <QStringView>
#include <cstdint>
#include <optional>

namespace orvane {

// Trimmed text read as hexadecimal into a signed 32-bit value ("FFFFFFFF" is -1). Empty
// text, "-1", more than 8 characters, a "-" anywhere or text that is not hexadecimal
// give -1.
std::int32_t HexTextToInt(QStringView text);

// Every "1" adds the power of two of its position counted from the right end; other
// characters count as 0, so leading zeros carry no value. Empty when the value needs more
// than 63 bits.
std::optional<std::int64_t> BinTextToInt(QStringView text);

// Hexadecimal text as typed in: trimmed, leading zeros skipped (at least "0" is left).
// Empty when the text is empty or holds anything but hexadecimal digits.
std::optional<QStringView> SignificantHexDigits(QStringView text);

// Bits `topBit` down to 0 of `value` as "1" and "0".
QString IntToBinText(std::int64_t value, int topBit);

}  // namespace orvane

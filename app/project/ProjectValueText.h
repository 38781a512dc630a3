// The text forms of values in project files, legacy files and the watch line: integers
// (decimal, "$" for hexadecimal on reading), Booleans in word form ("True"/"False") or
// number form ("-1"/"0"), floats with the decimal comma, bus addresses as hexadecimal
// digits without prefix.
#pragma once

#include <QString>
#include <QStringView>
#include <cstdint>
#include <optional>

namespace orvane {

// 0-15 for a hexadecimal digit, else -1.
int HexDigitValue(QChar c);

// An integer within [minimum, maximum]; nothing for malformed text or a value outside.
std::optional<qint64> ParseInteger(QStringView text, qint64 minimum, qint64 maximum);
std::optional<int> ParseInt32(QStringView text);

// "True"/"False" in any letter case, or an integer (0 false, anything else true).
std::optional<bool> ParseBoolean(QStringView text);
QString BooleanWordText(bool value);    // "True" / "False"
QString BooleanNumberText(bool value);  // "-1" / "0"

// Every "." counts as the decimal comma.
std::optional<double> ParseFloat(QStringView text);
// General form, up to 15 significant digits, decimal comma.
QString FloatText(double value);

// At least four upper-case hexadecimal digits.
QString BusAddressText(std::uint32_t address);
// Trimmed; empty or "-1", more than eight characters, a "-" or text that is not
// hexadecimal all give -1 (0xFFFFFFFF), which means "no address" at use.
std::uint32_t ParseBusAddress(QStringView text);
inline constexpr std::uint32_t kNoBusAddress = 0xFFFFFFFF;

}  // namespace orvane

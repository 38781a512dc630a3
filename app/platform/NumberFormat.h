// The program's one number and date format. Every conversion between numbers or dates
// and text, in files and on screen, goes through here and never through the process
// locale: decimal comma on output, "." or "," accepted on input, dates "dd/mm/yyyy",
// times "hh:mm:ss", date-time values as days since 30 December 1899.
#pragma once

#include <QDateTime>
#include <QString>
#include <QStringView>
#include <optional>

namespace orvane {

// Date-time value as the program stores it: whole days since 1899-12-30, the time of
// day as the fraction.
using TDateTime = double;

// Number text with the decimal comma ("15,5"); up to 15 significant digits, exponent
// form for very large or small numbers ("1E20").
QString FloatToText(double value);

// Fixed notation with `decimals` places and the decimal comma ("15,50").
QString FloatToFixedText(double value, int decimals);

// The same from the value's first `significantDigits` digits only; every later place is
// a zero, so no trace of the binary fraction shows (98765432.1 with 8 decimals and 12
// digits is "98765432,10000000"). Any magnitude; `value` must be finite.
QString FloatToFixedText(double value, int decimals, int significantDigits);

// Reads a decimal number; "." and "," both serve as the decimal separator. Leading and
// trailing white space is ignored; anything else that is not part of the number fails.
std::optional<double> TryTextToFloat(QStringView text);

// Reads an integer: decimal with an optional sign, or hexadecimal after "$" or "0x".
// White space around it is ignored.
std::optional<qint64> TextToInt(QStringView text);

// Reads a plain number with "." as the decimal point (sign and exponent allowed), as
// the formula language writes its constants. No white space, no comma.
std::optional<double> PlainTextToFloat(std::string_view text);

// Rounds to the nearest integer, halves to the even neighbour.
double RoundHalfEven(double value);

TDateTime ToDateTime(const QDateTime& moment);
QDateTime FromDateTime(TDateTime value, Qt::TimeSpec timeSpec = Qt::LocalTime);

QString DateToText(const QDate& date);            // "dd/mm/yyyy"
QString TimeToText(const QTime& time);            // "hh:mm:ss"
QString DateTimeToText(const QDateTime& moment);  // date, a blank, time; no time at midnight
std::optional<QDate> TextToDate(QStringView text);
std::optional<QDateTime> TextToDateTime(QStringView text);

}  // namespace orvane

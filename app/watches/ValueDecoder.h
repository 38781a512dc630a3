// Raw bytes to display text: every format, arrays as numbers and formula results.
#pragma once

#include "watches/CodecContext.h"

#include <QString>
#include <cstdint>
#include <span>

namespace orvane {

struct TWatchModel;

inline constexpr int kRawBufferSize = 4097;

enum TValueFormat {
    kFormatHex = 0,
    kFormatBin = 1,
    kFormatDec = 2,
    kFormatChar = 3,
    kFormatState = 4,
    kFormatFlag = 5
};

// The watch's ArrayLength when it can be used with this buffer (1 up to the buffer's
// size), else 0. Files and the clipboard can carry any number.
int UsableArrayLength(const TWatchModel& element, std::size_t bufferSize);

// Display text of the watch's bytes: one blank and the trimmed text; "Error" when the
// bytes cannot be decoded. Sets screenOutput (and ResultOutput for single decimal bytes).
QString BufToStr(std::span<const std::uint8_t> buffer, TWatchModel& element,
                 const TCodecContext& context);

// The array read as one number (first byte most significant when DisplayLBF). Sets
// ResultOutput and screenOutput. "invalid" / -1 on failure; empty text for types that
// hold no value array.
// The same number without storing it; -1 when it cannot be formed.
std::int64_t ArrayBytesToNumber(std::span<const std::uint8_t> buffer, const TWatchModel& element);
QString ArrayToNumberText(std::span<const std::uint8_t> buffer, TWatchModel& element);
std::int64_t ArrayToNumber(std::span<const std::uint8_t> buffer, TWatchModel& element);

// A formula result rounded to `precision` decimals (halves to even) in fixed notation
// with the decimal comma, at any magnitude: its first 12 significant digits, then zeros
// up to `precision` decimals. -32768 with no decimals is "--".
QString FormatFormulaResult(double value, int precision);
double RoundToPrecision(double value, int precision);

}  // namespace orvane

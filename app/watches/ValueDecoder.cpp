/*
 * Turns the raw bytes of a watch into display text and numbers. BufToStr takes ArrayLength bytes
 * from the buffer, rotates them when the watch is a circular array with a pointer, and decodes
 * them by watch type and Format. It leaves the shown value in the watch's screenOutput, and also
 * in ResultOutput for a single decimal byte. The array-as-number functions read the same bytes in
 * display order as one hexadecimal number, and the last two functions round and format formula
 * results. Every public entry point checks ArrayLength against the buffer through
 * UsableArrayLength before bytes are copied.
 */
#include "watches/ValueDecoder.h"

#include "platform/NumberFormat.h"
#include "watches/Formula.h"
#include "watches/HexBinText.h"
#include "watches/WatchModel.h"
#include "watches/WatchReference.h"
#include "watches/WatchTypes.h"

#include <QVarLengthArray>
#include <cmath>

namespace orvane {

namespace {

using TBytes = QVarLengthArray<std::uint8_t, 64>;

constexpr char kHexDigits[] = "0123456789ABCDEF";

// Upper-case digits, high nibble first: 0x3C gives "3C".
void AppendHex(QString& text, std::uint8_t byte) {
    text += QLatin1Char(kHexDigits[byte >> 4]);
    text += QLatin1Char(kHexDigits[byte & 0x0F]);
}

// No leading zeros: 7 gives "7", 205 gives "205".
void AppendDecimal(QString& text, std::uint8_t byte) {
    if (byte >= 100)
        text += QLatin1Char(static_cast<char>('0' + byte / 100));
    if (byte >= 10)
        text += QLatin1Char(static_cast<char>('0' + byte / 10 % 10));
    text += QLatin1Char(static_cast<char>('0' + byte % 10));
}

// Byte indexes in display order.
template <typename Visit>
void InOrder(const TBytes& bytes, bool highByteFirst, Visit visit) {
    const qsizetype n = bytes.size();
    // With highByteFirst false the last byte comes first, so {0x12, 0x34} is visited as 0x34, then
    // 0x12.
    for (qsizetype i = 0; i < n; ++i) visit(bytes[highByteFirst ? i : n - 1 - i]);
}

// Pointer of a circular array: the bound watch's value, through the array formula.
std::optional<qint64> ArrayPointerValue(TWatchModel& element, const TCodecContext& context) {
    const TSetData& record = element.DataRecord;
    std::optional<double> pointer;
    // Without a variable source the pointer counts as a failed formula, the same as a formula that
    // yields no value.
    if (context.Variables)
        pointer = context.Variables->GetValueFormula(element, QStringLiteral("Pointer"), {});
    if (!pointer) {
        element.ErrorStr = QStringLiteral("Error in formula");
        return std::nullopt;
    }
    // The array formula takes the bound watch's value as its input, and its result is rounded with
    // halves to even, so 2.5 becomes 2.
    if (IsFormulaSet(record.ArrayFormula)) {
        const TFormulaResult result = EvaluateFormulaText(record.ArrayFormula, *pointer);
        if (!result.value) {
            // This failure shows a message only while input is enabled and a message callback
            // exists; ErrorStr is not set on this path.
            if (context.InputEnabled && context.ShowMessage)
                context.ShowMessage(QStringLiteral("Msg_Error_Array_Formula"));
            return std::nullopt;
        }
        pointer = RoundHalfEven(*result.value);
    }
    // Rejects NaN and magnitudes past the integers a double holds exactly, before the cast to
    // qint64.
    if (!(std::fabs(*pointer) < 9.0e15))
        return std::nullopt;
    return static_cast<qint64>(*pointer);
}

// The newest element (index P) first, the older ones following backwards. Any pointer
// is taken modulo the length, so no index leaves the array.
void RotateCircularArray(TBytes& bytes, qint64 pointer) {
    const qint64 n = bytes.size();
    // Rotation reads from a copy, because writing in place would overwrite entries that are still
    // to be read.
    const TBytes input = bytes;
    // The outer "+ n) % n" turns C++'s negative remainders into valid indexes: with 4 bytes and
    // pointer 1 the order becomes 1, 0, 3, 2, and pointer 6 acts as 2.
    for (qint64 i = 0; i < n; ++i) bytes[i] = input[((pointer - i) % n + n) % n];
}

QString DecodeHex(const TBytes& bytes, const TSetData& record, TWatchModel& element) {
    QString text;
    text.reserve(bytes.size() * 3);
    // A single byte gets no separator, and without DisplayLBF its two nibbles swap, so 0x3C shows
    // as "C3". Only a single byte puts its value into screenOutput.
    if (bytes.size() == 1) {
        AppendHex(text, bytes[0]);
        if (!record.DisplayLBF)
            std::swap(text[0], text[1]);
        element.screenOutput = bytes[0];
        return text;
    }
    element.screenOutput = 0;
    // Each byte is followed by a blank, as in "12 34 "; BufToStr trims the last blank.
    InOrder(bytes, record.DisplayLBF,
            [&](std::uint8_t b) { AppendHex(text, b), text += QLatin1Char(' '); });
    return text;
}

QString DecodeBin(const TBytes& bytes, const TSetData& record, TWatchModel& element) {
    if (bytes.size() == 1) {
        QString text = IntToBinText(bytes[0], 7);
        // A single byte's bit text is reversed end to end when DisplayLBF is off.
        if (!record.DisplayLBF)
            std::reverse(text.begin(), text.end());
        element.screenOutput = bytes[0];
        return text;
    }
    element.screenOutput = 0;
    QString text;
    text.reserve(bytes.size() * 9);
    InOrder(bytes, record.DisplayLBF, [&](std::uint8_t b) { text.append(IntToBinText(b, 7)).append(QLatin1Char(' ')); });
    return text;
}

QString DecodeDec(const TBytes& bytes, const TSetData& record, TWatchModel& element) {
    element.screenOutput = bytes.size() == 1 ? bytes[0] : 0;
    QString text;
    text.reserve(bytes.size() * 4);
    InOrder(bytes, record.DisplayLBF, [&](std::uint8_t b) { AppendDecimal(text, b), text += QLatin1Char(' '); });
    return text;
}

QString DecodeChar(const TBytes& bytes, const TSetData& record) {
    QString text;
    // Each byte becomes the character with that code, and screenOutput is left as it was.
    InOrder(bytes, record.DisplayLBF, [&](std::uint8_t b) { text += QChar(b); });
    return text;
}

QString DecodeValueBytes(const TBytes& bytes, TWatchModel& element) {
    const TSetData& record = element.DataRecord;
    switch (record.Format) {
        case kFormatHex:
            return DecodeHex(bytes, record, element);
        case kFormatBin:
            return DecodeBin(bytes, record, element);
        case kFormatDec:
            return DecodeDec(bytes, record, element);
        case kFormatChar:
            return DecodeChar(bytes, record);
        // State, flag and any other format give empty text.
        default:
            return {};
    }
}

QString DecodeFlag(const TBytes& bytes, TWatchModel& element) {
    // Reads bit Address mod 8 of the first byte, so Address 13 tests bit 5.
    const bool set = (bytes[0] >> (element.DataRecord.Address % 8)) & 1;
    element.screenOutput = set ? 1 : 0;
    return set ? QStringLiteral("1") : QStringLiteral("0");
}

// Characters below 33 removed at both ends.
QStringView TrimControl(QStringView text) {
    // The blank and every control character count as trimmable, and a text made only of them
    // yields an empty view.
    qsizetype start = 0, end = text.size();
    while (start < end && text[start].unicode() < 33) ++start;
    while (end > start && text[end - 1].unicode() < 33) --end;
    return text.sliced(start, end - start);
}

TBytes UsableBytes(std::span<const std::uint8_t> buffer, int length) {
    TBytes bytes(length);
    // No bound check is made here; callers pass a length already accepted by UsableArrayLength.
    std::copy_n(buffer.begin(), length, bytes.begin());
    return bytes;
}

}  // namespace

int UsableArrayLength(const TWatchModel& element, std::size_t bufferSize) {
    const int length = element.DataRecord.ArrayLength;
    // ArrayLength 10 with an 8-byte buffer gives 0, and so do 0 and negative lengths.
    const auto limit = static_cast<int>(std::min<std::size_t>(bufferSize, kRawBufferSize));
    return length >= 1 && length <= limit ? length : 0;
}

QString BufToStr(std::span<const std::uint8_t> buffer, TWatchModel& element,
                 const TCodecContext& context) {
    const TSetData& record = element.DataRecord;
    const int length = UsableArrayLength(element, buffer.size());
    if (length == 0)
        return QStringLiteral("Error");
    TBytes bytes = UsableBytes(buffer, length);
    // Only value watch types rotate; when no pointer can be obtained, the bytes stay in buffer
    // order.
    if (IsValueWatchType(record.WatchType) && IsReferenceSet(record.ArrayPointer)) {
        if (auto pointer = ArrayPointerValue(element, context))
            RotateCircularArray(bytes, *pointer);
    }
    QString text;
    if (IsValueWatchType(record.WatchType) || record.WatchType == WatchType::ValueImage) {
        text = DecodeValueBytes(bytes, element);
    } else if (IsFlagType(record.WatchType)) {
        text = DecodeFlag(bytes, element);
    } else if (record.WatchType == WatchType::Gauge) {
        element.screenOutput = 0;
        text = QString::number(bytes[0]);
    }
    // A type matched by no branch leaves the text empty, so the result is a single blank.
    const QStringView trimmed = TrimControl(text);
    // The number is parsed from the trimmed text: byte 42 gives "42 ", then "42", then 42.
    if (record.Format == kFormatDec && length == 1) {
        if (auto number = TryTextToFloat(trimmed))
            element.ResultOutput = *number;
    }
    QString shown;
    shown.reserve(trimmed.size() + 1);
    return shown.append(QLatin1Char(' ')).append(trimmed);
}

std::int64_t ArrayBytesToNumber(std::span<const std::uint8_t> buffer, const TWatchModel& element) {
    if (!IsValueWatchType(element.DataRecord.WatchType))
        return -1;
    const int length = UsableArrayLength(element, buffer.size());
    if (length == 0)
        return -1;
    QString hex;
    // Bytes become hex digits in display order: {0x01, 0x02} gives "0102" = 258 with DisplayLBF
    // and "0201" = 513 without it.
    InOrder(UsableBytes(buffer, length), element.DataRecord.DisplayLBF,
            [&](std::uint8_t b) { AppendHex(hex, b); });
    return HexTextToInt(hex);
}

std::int64_t ArrayToNumber(std::span<const std::uint8_t> buffer, TWatchModel& element) {
    // Repeats the checks in ArrayBytesToNumber so that a failure returns -1 without touching
    // ResultOutput or screenOutput.
    if (!IsValueWatchType(element.DataRecord.WatchType) ||
        UsableArrayLength(element, buffer.size()) == 0)
        return -1;
    const std::int64_t value = ArrayBytesToNumber(buffer, element);
    element.ResultOutput = value;
    element.screenOutput = value;
    return value;
}

QString ArrayToNumberText(std::span<const std::uint8_t> buffer, TWatchModel& element) {
    if (!IsValueWatchType(element.DataRecord.WatchType))
        return {};
    // Three outcomes: empty text for types without a value array, "invalid" for an unusable
    // length, otherwise the number.
    if (UsableArrayLength(element, buffer.size()) == 0)
        return QStringLiteral("invalid");
    return QString::number(ArrayToNumber(buffer, element));
}

double RoundToPrecision(double value, int precision) {
    const double scale = std::pow(10.0, std::clamp(precision, 0, 15));
    const double scaled = value * scale;
    // If the scaling overflows, the value comes back unrounded. Otherwise 0.125 at precision 2
    // gives 12.5, then 12, then 0.12.
    if (!std::isfinite(scaled))
        return value;
    return RoundHalfEven(scaled) / scale;
}

QString FormatFormulaResult(double value, int precision) {
    const int decimals = std::clamp(precision, 0, 15);
    if (!std::isfinite(value))
        return QStringLiteral("Error");
    // At most 12 significant digits at any magnitude; the remaining decimals are zeros.
    const QString text = FloatToFixedText(RoundToPrecision(value, decimals), decimals, 12);
    // Only the exact text "-32768", which means no decimals are shown, becomes "--".
    return text == QLatin1String("-32768") ? QStringLiteral("--") : text;
}

}  // namespace orvane

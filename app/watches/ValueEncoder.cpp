/*
 * Turns the text the user entered into raw value text, and that text into the bytes written to the
 * watch. EncodeEnteredValue picks one of three paths from the watch record. The first is one
 * number, used when an output formula is set or the array is read as a number. The second is one
 * value for single-byte watches, and the third is one value per array byte. Only the first two
 * paths go through the input formula. Every accepted result is then run through IntToByteArray, so
 * a value the bytes cannot hold is refused at entry.
 */
#include "watches/ValueEncoder.h"

#include "platform/NumberFormat.h"
#include "watches/DisplayUnits.h"
#include "watches/Formula.h"
#include "watches/HexBinText.h"
#include "watches/ValueDecoder.h"
#include "watches/WatchModel.h"

#include <cmath>
#include <variant>

namespace orvane {

namespace {

const QString kErrorNumber = QStringLiteral("Msg_Error_Number");
const QString kErrorRange = QStringLiteral("Msg_Error_Range");
const QString kErrorConversion = QStringLiteral("Msg_Error_Conversion");

constexpr std::int64_t kByteMin = -128;
constexpr std::int64_t kByteMax = 255;

// A value read from text, or the refusal (message key; empty for a beep only).
using TRead = std::variant<double, TEncodeResult>;

TEncodeResult Refuse(const QString& key) {
    return {false, {}, key};
}

// Reads a base-10 integer after trimming. Any other character, or a value outside the qint64
// range, gives nullopt.
std::optional<std::int64_t> DecimalInteger(QStringView text) {
    bool ok = false;
    const qint64 value = text.trimmed().toLongLong(&ok, 10);
    return ok ? std::optional<std::int64_t>(value) : std::nullopt;
}

// Leading zeros carry no value: only the significant digits must fit the 32-bit reading
// ("FFFFFFFF" is -1). Text that is not hexadecimal is refused here, so a failed reading
// never turns into the value -1.
TRead ReadHex(const QString& text) {
    const auto digits = SignificantHexDigits(text);
    if (!digits)
        return Refuse(kErrorConversion);
    if (digits->size() > 8)
        return Refuse(kErrorRange);
    return static_cast<double>(HexTextToInt(*digits));
}

TRead ReadBin(const QString& text) {
    if (const auto value = BinTextToInt(text))
        return static_cast<double>(*value);
    return Refuse(kErrorRange);
}

TRead ReadByFormat(const QString& text, int format, bool decimalAsFloat) {
    switch (format) {
        case kFormatHex:
            return ReadHex(text);
        case kFormatBin:
            return ReadBin(text);
        case kFormatChar:
            // Char reads the code of the first character only. Empty text reads as 0.
            return text.isEmpty() ? 0.0 : static_cast<double>(text[0].unicode());
        case kFormatDec:
            // With decimalAsFloat a decimal may carry a fraction. Without it, Dec is read as an
            // integer, exactly like Flag.
            if (decimalAsFloat) {
                if (auto value = TryTextToFloat(text))
                    return *value;
                return Refuse(kErrorNumber);
            }
            [[fallthrough]];
        case kFormatFlag:
            if (auto value = DecimalInteger(text))
                return static_cast<double>(*value);
            return Refuse(kErrorNumber);
        default:
            return Refuse({});  // "State" cannot be entered
    }
}

// kNoLimit switches that bound off. For example, with no minimum and a maximum of 100, 150 fails
// and -5000 passes.
bool WithinLimits(double value, double minLimit, double maxLimit) {
    return (minLimit == kNoLimit || value >= minLimit) &&
           (maxLimit == kNoLimit || value <= maxLimit);
}

double BoundVariable(const TWatchModel& element, const TCodecContext& context,
                     const char* variable) {
    // Without a variable source, Y and Z read as -1. A failed read throws, and ApplyInputFormula
    // turns that into a conversion refusal because it calls this inside its try block.
    if (!context.Variables)
        return -1;
    auto value = context.Variables->GetValueFormula(element, QStringLiteral("Input"),
                                                    QLatin1String(variable));
    if (!value)
        throw EFormulaError(" variable read failed ");
    return *value;
}

// The entered value through the input formula, rounded (halves to even).
TEncodeResult ApplyInputFormula(const TWatchModel& element, double value,
                                const TCodecContext& context) {
    const QString& formula = element.DataRecord.FormulaInput;
    double raw = value;
    if (IsFormulaSet(formula)) {
        try {
            const TFormulaTree tree =
                CreateFormulaTree(PrepareInputFormula(formula, context.Units));
            raw = EvaluateFormulaTree(*tree, value, BoundVariable(element, context, "Y"),
                                      BoundVariable(element, context, "Z"));
        } catch (const EFormulaError&) {
            return Refuse(kErrorConversion);
        }
    }
    raw = RoundHalfEven(raw);
    // Keeps the cast below inside the qint64 range. A NaN result also fails this test, since every
    // comparison with NaN is false.
    if (!(std::fabs(raw) < 9.2e18))
        return Refuse(kErrorRange);
    return {true, QString::number(static_cast<qint64>(raw)), {}};
}

TEncodeResult EncodeSingleValue(const TWatchModel& element, const QString& text, int format,
                                double minLimit, double maxLimit, const TCodecContext& context,
                                bool refuseMinusOne) {
    const TRead read = ReadByFormat(text, format, true);
    if (auto refusal = std::get_if<TEncodeResult>(&read))
        return *refusal;
    const double value = std::get<double>(read);
    // Only the single-byte path sets refuseMinusOne. On that path a Hex, Bin, Char or Flag reading
    // of -1 is refused, while a decimal -1 is not.
    if (refuseMinusOne && format != kFormatDec && value == -1)
        return Refuse(kErrorConversion);
    // The limits are checked on the entered value, before the input formula converts it.
    if (!WithinLimits(value, minLimit, maxLimit))
        return Refuse(kErrorRange);
    return ApplyInputFormula(element, value, context);
}

TEncodeResult EncodeArrayValues(const TWatchModel& element, const QString& text, int format,
                                double minLimit, double maxLimit) {
    const int length = UsableArrayLength(element, kRawBufferSize);
    if (length == 0)
        return Refuse(kErrorRange);
    const QStringList parts = text.split(QLatin1Char(' '));
    // Char takes the text one character at a time. The other formats need at least one
    // blank-separated part per byte, and extra parts are ignored. For example, length 3 with "10
    // 20" is refused as a number error, and a double blank yields an empty part that fails to
    // read.
    if (format != kFormatChar && parts.size() < length)
        return Refuse(kErrorNumber);
    QString raw;
    for (int i = 0; i < length; ++i) {
        double value = 0;
        if (format == kFormatChar) {
            // Characters past the end of the text fill the remaining bytes with 0.
            value = i < text.size() ? text[i].unicode() : 0;
        } else {
            const TRead read = ReadByFormat(parts[i], format, false);
            if (auto refusal = std::get_if<TEncodeResult>(&read))
                return *refusal;
            value = std::get<double>(read);
            if (format != kFormatDec && value == -1)
                return Refuse(kErrorConversion);
        }
        // Each byte must lie in -128..255 as well as within the limits.
        if (!WithinLimits(value, minLimit, maxLimit) || value < kByteMin || value > kByteMax) {
            return Refuse(kErrorRange);
        }
        // Every value is followed by one blank, as in "1 2 3 ".
        raw += QString::number(static_cast<qint64>(value)) + QLatin1Char(' ');
    }
    return {true, raw, {}};
}

bool EncodesAsNumber(const TSetData& record) {
    // A record like this is encoded as one number even when its array has several bytes.
    return IsFormulaSet(record.FormulaOutput) || record.InterpretArrAsNr;
}

// Two's-complement bytes of a value, most significant first.
QByteArray NumberBytes(std::int64_t value, int length, bool highByteFirst) {
    QByteArray bytes(length, '\0');
    for (int k = 0; k < length; ++k) {
        // Byte k takes bits shift..shift+7, so k=0 is the most significant byte. For example, -2
        // in 2 bytes gives FF FE, stored as FE FF when highByteFirst is false. Shifts of 64 or
        // more are filled with the sign.
        const int shift = 8 * (length - 1 - k);
        const auto byte =
            static_cast<char>(shift >= 64 ? (value < 0 ? 0xFF : 0) : (value >> shift) & 0xFF);
        bytes[highByteFirst ? k : length - 1 - k] = byte;
    }
    return bytes;
}

bool FitsLength(std::int64_t value, int length) {
    // Accepts both the signed and the unsigned reading of the length: 2 bytes allow -32768..65535.
    // Eight or more bytes accept any qint64.
    if (length >= 8)
        return true;
    const std::int64_t lowest = -(std::int64_t{1} << (8 * length - 1));
    const std::int64_t highest = (std::int64_t{1} << (8 * length)) - 1;
    return value >= lowest && value <= highest;
}

TByteResult RefuseBytes(const QString& key) {
    return {false, {}, key};
}

}  // namespace

TEncodeResult EncodeEnteredValue(const TWatchModel& element, const QString& text, int format,
                                 double minLimit, double maxLimit, const TCodecContext& context) {
    // Blank text is refused before any format is read.
    if (text.trimmed().isEmpty())
        return Refuse(kErrorNumber);
    const TSetData& record = element.DataRecord;
    TEncodeResult result;
    // The number path is tested first, so it takes precedence over ArrayLength.
    if (EncodesAsNumber(record)) {
        result = EncodeSingleValue(element, text, format, minLimit, maxLimit, context, false);
    } else if (record.ArrayLength == 1) {
        result = EncodeSingleValue(element, text, format, minLimit, maxLimit, context, true);
    } else {
        result = EncodeArrayValues(element, text, format, minLimit, maxLimit);
    }
    if (!result.Accepted)
        return result;
    // A value the watch's bytes cannot hold is refused here, while the dialog is open.
    const TByteResult bytes = IntToByteArray(element, result.RawValueText);
    if (!bytes.Accepted)
        return Refuse(bytes.MessageKey);
    return result;
}

TByteResult IntToByteArray(const TWatchModel& element, const QString& rawValueText) {
    const TSetData& record = element.DataRecord;
    const int length = UsableArrayLength(element, kRawBufferSize);
    if (length == 0)
        return RefuseBytes(kErrorRange);
    // Follows the same split as EncodeEnteredValue: one number for formula or number-read records,
    // and for a single byte.
    if (EncodesAsNumber(record) || length == 1) {
        const auto value = DecimalInteger(rawValueText);
        if (!value)
            return RefuseBytes(kErrorNumber);
        if (!FitsLength(*value, length))
            return RefuseBytes(kErrorRange);
        return {true, NumberBytes(*value, length, record.DisplayLBF), {}};
    }
    // Raw text from EncodeArrayValues ends in a blank. The empty last part lies beyond length and
    // is never read.
    const QStringList parts = rawValueText.split(QLatin1Char(' '));
    if (parts.size() < length)
        return RefuseBytes(kErrorNumber);
    QByteArray bytes(length, '\0');
    for (int i = 0; i < length; ++i) {
        const auto value = DecimalInteger(parts[i]);
        if (!value)
            return RefuseBytes(kErrorNumber);
        if (*value < kByteMin || *value > kByteMax)
            return RefuseBytes(kErrorRange);
        // With DisplayLBF, part i goes to byte i; otherwise the parts fill the bytes from the end.
        // A negative part keeps only its low byte, so -1 becomes 0xFF.
        bytes[record.DisplayLBF ? i : length - 1 - i] = static_cast<char>(*value & 0xFF);
    }
    return {true, bytes, {}};
}

}  // namespace orvane

/*
 * Holds the value input dialog's state for one watch. Open must run first: it loads the caption,
 * text, format and limits, and in description mode it gathers the lines the user can pick.
 * ChangeFormat rewrites the typed text from one format to another, and oldFormat_ tracks which
 * format the text is currently in. Ok turns the text, or the picked description, into a raw value
 * through EncodeEnteredValue. After ElementRemoved, Ok returns an empty refusal.
 */
#include "watches/ValueInput.h"

#include "platform/NumberFormat.h"
#include "watches/DisplayUnits.h"
#include "watches/HexBinText.h"
#include "watches/ValueEncoder.h"

#include <optional>

namespace orvane {

namespace {

enum { kHex = 0, kBin = 1, kDec = 2, kChar = 3, kState = 4, kFlag = 5 };

QString LimitText(double limit) {
    return limit == kNoLimit ? QStringLiteral("-") : FloatToText(limit);
}

std::optional<std::int64_t> ReadPart(const QString& part, int format) {
    switch (format) {
        case kHex:
            if (!SignificantHexDigits(part))
                return std::nullopt;
            // The part is first checked as hexadecimal, so text that is not hex never reads as a
            // value.
            return HexTextToInt(part);
        case kBin:
            return BinTextToInt(part);
        case kDec:
        case kFlag:
            return TextToInt(part);
        default:
            // Char and State text cannot be read back as a number.
            return std::nullopt;
    }
}

QString WritePart(std::int64_t value, int format) {
    switch (format) {
        case kHex:
            // Writes at least two uppercase digits of the low 32 bits: 10 gives "0A" and -1 gives
            // "FFFFFFFF".
            return QStringLiteral("%1")
                .arg(static_cast<quint32>(value), 2, 16, QLatin1Char('0'))
                .toUpper();
        case kBin: {
            int topBit = 7;
            while (topBit < 62 && (static_cast<quint64>(value) >> (topBit + 1)) != 0) ++topBit;
            return IntToBinText(value, topBit);
        }
        default:
            return QString::number(value);
    }
}

}  // namespace

QString DescriptionKey(const QString& line) {
    const QString trimmed = line.trimmed();
    const qsizetype equals = trimmed.indexOf(QLatin1Char('='));
    // " 5 = On " gives "5". A line without "=" keeps its whole trimmed text.
    return equals >= 0 ? trimmed.left(equals).trimmed() : trimmed;
}

void TValueInput::Open(TWatchModel& element, const TDisplayUnits& units) {
    element_ = &element;
    const TSetData& record = element.DataRecord;
    Caption = record.Description;
    WatchID = record.WatchID;
    Format = oldFormat_ = record.Format;
    Text = element.ActualValue.trimmed();
    MinLimit = LimitToDisplayUnits(record.LimitMin, record.FormulaInput, units);
    MaxLimit = LimitToDisplayUnits(record.LimitMax, record.FormulaInput, units);
    const TValueDescriptionList& list = *record.GeneralValueDescriptionList;
    descriptionMode_ = list.UseDescriptionAsInputList;
    entries_.clear();
    SelectedEntry = -1;
    if (!descriptionMode_)
        return;
    for (const QString& line : list.ValueList) {
        // Lines that start with '<' or '>' are not offered as entries.
        if (line.startsWith(QLatin1Char('<')) || line.startsWith(QLatin1Char('>')))
            continue;
        // The first line whose key equals the current value is preselected.
        if (SelectedEntry < 0 && DescriptionKey(line) == Text)
            SelectedEntry = static_cast<int>(entries_.size());
        entries_ << line;
    }
}

void TValueInput::ElementRemoved(const TWatchModel& element) {
    if (element_ == &element)
        element_ = nullptr;
}

QString TValueInput::MinLimitText() const {
    return LimitText(MinLimit);
}

QString TValueInput::MaxLimitText() const {
    return LimitText(MaxLimit);
}

bool TValueInput::ChangeFormat(int format) {
    if (format == kChar || format == kState) {
        Format = oldFormat_;
        return true;
    }
    // Every part of an array on its own; one unreadable part keeps the whole text.
    QStringList parts = Text.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    // Empty text counts as unreadable, so the text is kept unchanged.
    bool readable = !parts.isEmpty();
    for (QString& part : parts) {
        const std::optional<std::int64_t> value = ReadPart(part, oldFormat_);
        if (!value) {
            readable = false;
            break;
        }
        part = WritePart(*value, format);
    }
    if (readable)
        Text = parts.join(QLatin1Char(' '));
    // The selector moves even when the text could not be converted. The return value only signals
    // the beep.
    Format = oldFormat_ = format;
    return !readable;
}

TValueInputResult TValueInput::Ok(const TCodecContext& context) {
    if (element_ == nullptr)
        return {};
    if (descriptionMode_) {
        if (SelectedEntry < 0 || SelectedEntry >= entries_.size())
            return {false, {}, true, {}};
        const QString line = entries_[SelectedEntry];
        // A line of two characters or fewer after trimming is refused with a beep and no message.
        if (line.trimmed().size() <= 2)
            return {false, {}, true, {}};
        Text = DescriptionKey(line);
        // A picked description is always encoded as its decimal key.
        Format = kDec;
    }
    const TEncodeResult encoded =
        EncodeEnteredValue(*element_, Text, Format, MinLimit, MaxLimit, context);
    if (!encoded.Accepted)
        return {false, {}, true, encoded.MessageKey};
    return {true, encoded.RawValueText, false, {}};
}

}  // namespace orvane

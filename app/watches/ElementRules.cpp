/*
 * Decides how a watch element is shown and whether it takes input, from its TSetData record, the
 * user level and the display units, without touching widgets. Captions go through ConvertUnitTexts
 * and are cached per element by TValueWatchCaption; ValueWatchText joins a caption with the
 * described value and picks its colours. The input checks return a message key, empty to allow.
 */
#include "watches/ElementRules.h"

#include "platform/NumberFormat.h"
#include "watches/ValueDescription.h"
#include "watches/WatchTypes.h"

#include <algorithm>
#include <cmath>

namespace orvane {

namespace {

// "caption value" built in one piece.
QString CaptionAndValue(const QString& caption, QStringView value) {
    value = value.trimmed();
    QString text;
    text.reserve(caption.size() + 1 + value.size());
    text.append(caption).append(QLatin1Char(' ')).append(value);
    return text;
}

}  // namespace

bool VisibleForUserLevel(const TSetData& record, int userLevel) {
    return userLevel >= record.HideWatchForUserLevelLessThan;
}

bool ElementShown(const TWatchModel& element, int userLevel) {
    return element.Visible && VisibleForUserLevel(element.DataRecord, userLevel);
}

TColor ValueFontColor(const TWatchModel& element, int userLevel) {
    const TSetData& record = element.DataRecord;
    // Order decides: a disabled element is grey even when locked, and a locked one keeps its font
    // colour whatever the user's level.
    if (!element.Enabled)
        return kColorGrey;
    if (record.Locked)
        return record.Font.Color;
    if (!record.AlterValue)
        return kColorBlack;
    // Level 4 and above may always edit, whatever the record's UserLevel; e.g. level 2 against a
    // record level 3 gives black.
    return userLevel >= 4 || userLevel >= record.UserLevel ? kColorBlue : kColorBlack;
}

QString ValueWatchCaption(const TSetData& record, const TDisplayUnits& units) {
    if (record.VerticalViewOfMultipleBytes)
        return {};
    QString caption = ConvertUnitTexts(record.Description, units);
    while (caption.endsWith(QLatin1Char(' '))) caption.chop(1);
    return caption;
}

const QString& TValueWatchCaption::Caption(const TSetData& record, const TDisplayUnits& units) {
    const bool same = valid_ && description_ == record.Description &&
                      vertical_ == record.VerticalViewOfMultipleBytes &&
                      units_ == units;
    // Every input of the caption is compared, so a change of description, view or units rebuilds
    // it; the returned reference points at the cached member, whose content changes on the next
    // rebuild.
    if (!same) {
        valid_ = true;
        description_ = record.Description;
        vertical_ = record.VerticalViewOfMultipleBytes;
        units_ = units;
        caption_ = ValueWatchCaption(record, units);
    }
    return caption_;
}

TValueWatchText ValueWatchText(TWatchModel& element, TColor fontColor, const QString& caption, bool loading) {
    const TSetData& record = element.DataRecord;
    const QString& value = element.ActualValue;
    const bool rawInstead = record.GeneralValueDescriptionList->UseRawValueInsteadOutputValue;
    TValueWatchText result;
    QString display = value;
    QString rawDescription;
    // While a project loads, descriptions and the value colour are skipped, leaving the background
    // empty (transparent).
    if (!loading) {
        if (rawInstead)
            rawDescription = DescribeValue(element, QString::number(record.rawValue).trimmed());
        display = DescribeValue(element, value);
        const TValueColor colour = LookupValueColor(element, kColorWhite);
        if (colour.Found)
            result.Background = colour.Color;
    }
    // With raw-value descriptions, the raw description is shown only when it says more than the
    // raw number itself; otherwise the actual value stays.
    if (rawInstead)
        display = rawDescription.trimmed() != QString::number(record.rawValue) ? rawDescription : value;
    if (record.VerticalViewOfMultipleBytes)
        display = display.trimmed().replace(QLatin1Char(' '), QLatin1Char('\n'));
    // A formula error wins over the value and is cleared here, so it shows in red for one run
    // only.
    if (!element.ErrorStr.isEmpty()) {
        result.Text = CaptionAndValue(caption, element.ErrorStr);
        result.Color = kColorRed;
        element.ErrorStr.clear();
    } else {
        result.Text = CaptionAndValue(caption, display);
        result.Color = element.ForceCustomFontColor ? element.CustomFontColor : fontColor;
    }
    return result;
}

std::optional<int> GaugePercent(const QString& value) {
    const std::optional<double> number = TryTextToFloat(value);
    // Rejecting NaN and infinity first keeps the clamp and the int cast defined; e.g. "42.5" gives
    // 42, "150" gives 100 and "-3" gives 0.
    if (!number || !std::isfinite(*number))
        return std::nullopt;
    return static_cast<int>(RoundHalfEven(std::clamp(*number, 0.0, 100.0)));
}

QString CheckInputAllowed(const TInputState& state, bool connectionNeeded, bool inputEnabledNeeded,
                          bool echoAllowed) {
    if (connectionNeeded && !state.CommunicationRunning)
        return QStringLiteral("Msg_NA_Com_Stopped");
    if (inputEnabledNeeded && !state.InputEnabled)
        return QStringLiteral("Msg_Error_Wait_For_Input");
    if (!echoAllowed && state.EchoProtocol)
        return QStringLiteral("Msg_Echo_Not_Supported");
    return {};
}

TValueEntryCheck CheckValueEntry(const TWatchModel& element, const TInputState& state,
                                 int userLevel, bool valuePending) {
    const TSetData& record = element.DataRecord;
    if (!element.Visible || !record.AlterValue)
        return {};
    // Only the connection is tested here; a stopped communication is reported modally, the later
    // refusals non-modally.
    if (const QString refusal = CheckInputAllowed(state, true, false, true); !refusal.isEmpty())
        return {false, refusal, true};
    // Below the record's level the entry is refused silently, with no message.
    if (userLevel < record.UserLevel)
        return {};
    if (!state.InputEnabled)
        return {false, QStringLiteral("Msg_Error_Input_Disabled"), false};
    if (ElementKindOf(record.WatchType) == TElementKind::ValueWatch && !element.AddressLoaded) {
        return {false, QStringLiteral("This watch does not have an address yet. Please try later..."),
                false};
    }
    if (valuePending)
        return {false, QStringLiteral("In pending of previous request. Please try later..."), false};
    return {true, {}, false};
}

}  // namespace orvane

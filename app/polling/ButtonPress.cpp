/*
 * Turns a click on a button element into a TButtonPress for the caller to act on. PressButton runs
 * its checks in a fixed order and returns the first outcome that applies, and computes a value
 * only after every check passes. FormulaValue gathers X, Y and Z, evaluates the button's input
 * formula (or kIdentityFormula), and rounds the result into a 32-bit integer. PressButton then
 * encodes that number through IntToByteArray, so a value the watch cannot hold is refused at the
 * press, and returns its decimal text as the raw value to write.
 */
#include "polling/ButtonPress.h"

#include "lang/LanguageText.h"
#include "platform/NumberFormat.h"
#include "watches/Formula.h"
#include "watches/RawTimestamp.h"
#include "watches/ValueEncoder.h"
#include "watches/WatchTypes.h"

#include <cmath>
#include <limits>

namespace orvane {

namespace {

// Looks up one variable of the button under the group "Input"; an empty result fails the whole
// formula.
std::optional<double> InputVariable(const TWatchModel& button, TFormulaVariableSource& variables,
                                    const char* variable) {
    return variables.GetValueFormula(button, QStringLiteral("Input"), QLatin1String(variable));
}

// The formula's result as a 32-bit integer; empty when it fails or does not fit.
std::optional<std::int32_t> FormulaValue(const TWatchModel& button,
                                         TFormulaVariableSource& variables,
                                         const QDateTime& nowUtc) {
    const TSetData& record = button.DataRecord;
    // X comes from the clock, counted from InputAsTimeStampSince, when the record asks for
    // timestamp input; otherwise it is the variable X, like Y and Z.
    std::optional<double> x;
    if (record.InputAsTimestamp)
        x = CurrentRawTimestamp(record.InputAsTimeStampSince, nowUtc);
    else
        x = InputVariable(button, variables, "X");
    const std::optional<double> y = InputVariable(button, variables, "Y");
    const std::optional<double> z = InputVariable(button, variables, "Z");
    // All three variables must be known even when the formula uses only some of them.
    if (!x || !y || !z)
        return std::nullopt;
    // The formula is lowercased before evaluation. Without a formula this point is reached only
    // for timestamp input, because PressButton returns earlier otherwise.
    const QString formula = IsFormulaSet(record.FormulaInput) ? record.FormulaInput.toLower()
                                                              : kIdentityFormula;
    const TFormulaResult result = EvaluateFormulaText(formula, *x, *y, *z);
    if (!result.value)
        return std::nullopt;
    const double rounded = RoundHalfEven(*result.value);
    // A rounded result of 3e9 lies above the int32 maximum of 2147483647 and gives no value, as do
    // infinity and NaN.
    if (!std::isfinite(rounded) || rounded < std::numeric_limits<std::int32_t>::min() ||
        rounded > std::numeric_limits<std::int32_t>::max()) {
        return std::nullopt;
    }
    return static_cast<std::int32_t>(rounded);
}

}  // namespace

TButtonPress PressButton(const TWatchModel& button, const TButtonPressState& state,
                         TFormulaVariableSource& variables, const QDateTime& nowUtc) {
    const TSetData& record = button.DataRecord;
    // A hidden button or edit mode gives None, with no message at all.
    if (!button.Visible || state.EditOn)
        return {};
    if (const QString refusal = CheckInputAllowed(state.Input, true, false, true);
        !refusal.isEmpty()) {
        return {TButtonAction::Refused, refusal, true, {}, {}};
    }
    // Every click checks the button's level, whatever it does.
    if (state.UserLevel < record.UserLevel)
        return {};
    // The two fixed-function buttons need no formula and are not gated by InputEnabled.
    if (record.WatchType == WatchType::ClearHistoryButton)
        return {TButtonAction::ClearHistory, {}, false, {}, {}};
    if (record.WatchType == WatchType::ReadErrorLogButton)
        return {TButtonAction::ReadErrorLog, {}, false, {}, {}};
    // A value button with neither an input formula nor timestamp input does nothing.
    if (!IsFormulaSet(record.FormulaInput) && !record.InputAsTimestamp)
        return {};
    // This refusal is not modal, unlike the CheckInputAllowed and range refusals.
    if (!state.Input.InputEnabled)
        return {TButtonAction::Refused, QStringLiteral("Msg_Error_Input_Disabled"), false, {}, {}};
    const std::optional<std::int32_t> value = FormulaValue(button, variables, nowUtc);
    if (!value) {
        // WATCHNAME in the language text is replaced by the watch's Reference; stopping is left to
        // the caller.
        QString question = GetLanguageText(QStringLiteral("Msg_Error_Formula_Stop"));
        question.replace(QLatin1String("WATCHNAME"), record.Reference);
        return {TButtonAction::AskStop, {}, true, question, {}};
    }
    const QString raw = QString::number(*value);
    // The encoder takes the same decimal text the pending write will carry (-5 becomes "-5"); only
    // its acceptance is used here, and the bytes are dropped.
    const TByteResult bytes = IntToByteArray(button, raw);
    if (!bytes.Accepted)
        return {TButtonAction::Refused, QStringLiteral("Msg_Error_Range"), true, {}, {}};
    return {TButtonAction::Write, {}, false, {}, raw};
}

}  // namespace orvane

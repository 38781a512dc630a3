/*
 * Checks the watch editor's form state before saving and reports the first failure as a section
 * text, the page that holds the field, and the field's object name. CheckWatchForm runs eight
 * checks in a fixed order. Several of them parse formula text through FormulaVariables, which
 * walks the parsed tree into an x/y/z bit mask. CheckBindings then requires a chosen reference and
 * an integer byte number for each variable in that mask. For button watch types, any failure whose
 * section is "output formula" is passed over, so those types are never stopped by their output
 * formula.
 */
#include "watches/WatchFormChecks.h"

#include "platform/NumberFormat.h"
#include "watches/Formula.h"
#include "watches/WatchTypes.h"

#include <array>

namespace orvane {

namespace {

using P = TWatchFormPage;
using TCheck = std::optional<TCheckFailure>;

// Bit flags for x, y and z, in the same positions as FormulaVariables' mask and the 1u << v test
// in CheckBindings, so v = 0, 1, 2 there means x, y, z.
constexpr unsigned kX = 1, kY = 2, kZ = 4;

// Collects a subtree's variables by OR-ing both children's masks with the node's own bit. A null
// child adds nothing, so a leaf gives just its own bit; x + y*x gives kX | kY = 3.
unsigned NodeVariables(const TFormulaNode* node) {
    if (node == nullptr)
        return 0;
    unsigned used = NodeVariables(node->Left.get()) | NodeVariables(node->Right.get());
    switch (node->Operation) {
        case TFormulaOperation::VariableX:
            return used | kX;
        case TFormulaOperation::VariableY:
            return used | kY;
        case TFormulaOperation::VariableZ:
            return used | kZ;
        default:
            return used;
    }
}

// Lowercases the text and strips the unit keywords that ApplyUnitSwitch appends, so only the
// arithmetic is parsed. "temperature delta" is removed before "temperature"; in the other order a
// stray "delta" would remain. "X*2 Temperature" becomes "x*2".
QString WithoutKeywords(QString formula) {
    formula = formula.toLower();
    for (const char* keyword : {"temperature delta", "temperature", "pressure", "flow"})
        formula.remove(QLatin1String(keyword));
    return formula.trimmed();
}

// A reference counts as chosen only when it has non-blank text and is not the kNoReference entry.
bool ReferenceChosen(const QString& reference) {
    return !reference.trimmed().isEmpty() && reference != kNoReference;
}

// True only when the trimmed text converts to an int, so empty text or "1.5" fails.
bool IsInteger(const QString& text) {
    bool ok = false;
    text.trimmed().toInt(&ok);
    return ok;
}

// Every used variable of the first binding's group needs a reference and a byte number.
TCheck CheckBindings(const TWatchFormState& state, unsigned used, TBinding first,
                     const char* section, P page) {
    static const char* const kVariables[] = {"X", "Y", "Z"};
    static const char* const kPrefixes[] = {"Offset", "Input", "Output"};
    // Bindings come in groups of three. base / 3 picks the group's prefix, and base + v gives both
    // the binding and its ByteNrText slot, so each group must start at a multiple of three. With
    // first = InputX and v = 1 the reported fields are "ComboInputYRef" or "EditInputYByteNr".
    const int base = static_cast<int>(first);
    for (int v = 0; v < 3; ++v) {
        if ((used & (1u << v)) == 0)
            continue;
        const TBinding binding = TBinding(base + v);
        const QString prefix = QLatin1String(kPrefixes[base / 3]) + QLatin1String(kVariables[v]);
        // Variables are visited in the order x, y, z, and each one's reference is checked before
        // its byte number, so the first gap in that order is reported.
        if (!ReferenceChosen(BindingRef(state.Record, binding)))
            return TCheckFailure{QLatin1String(section), page,
                                 QStringLiteral("Combo") + prefix + "Ref"};
        if (!IsInteger(state.ByteNrText[base + v]))
            return TCheckFailure{QLatin1String(section), page,
                                 QStringLiteral("Edit") + prefix + "ByteNr"};
    }
    return std::nullopt;
}

// Buttons that write a value through a binding; the two command buttons are not included.
bool IsValueButton(const QString& type) {
    return type == WatchType::RamButton || type == WatchType::E2promButton ||
           type == WatchType::FlagButton;
}

bool IsButton(const QString& type) {
    return IsValueButton(type) || type == WatchType::ClearHistoryButton ||
           type == WatchType::ReadErrorLogButton;
}

TCheck CheckReference(const TWatchFormState& state) {
    const QString& reference = state.Record.Reference;
    // Only an empty reference or a single space is rejected here.
    if (reference.isEmpty() || reference == QLatin1String(" "))
        return TCheckFailure{"reference", P::General, "EditReference"};
    return std::nullopt;
}

TCheck CheckOffset(const TWatchFormState& state) {
    // The offset formula is lowercased but keeps any keyword text, unlike the input and output
    // formulas.
    const QString formula = state.Record.FormulaOffset.toLower();
    const auto used = FormulaVariables(formula);
    if (!used)
        return TCheckFailure{"offset formula", P::Format, "EditFormulaOffset"};
    // The identity formula needs no bindings even though it uses x.
    if (formula.trimmed() == kIdentityFormula)
        return std::nullopt;
    return CheckBindings(state, *used, TBinding::OffsetX, "offset formula", P::Format);
}

TCheck CheckInput(const TWatchFormState& state) {
    const QString formula = WithoutKeywords(state.Record.FormulaInput);
    const auto used = FormulaVariables(formula);
    if (!used)
        return TCheckFailure{"input formula", P::Input, "EditFormulaInput"};
    if (formula == kIdentityFormula)
        return std::nullopt;
    // x is the entered value, but a button has none: it reads x from its binding.
    unsigned needed = *used & (kY | kZ);
    // Example: a formula using x and y (mask 3) needs only y's binding for a Ram value, but both
    // for a Ram Button unless it takes a timestamp input.
    if (IsValueButton(state.Record.WatchType) && !state.Record.InputAsTimestamp)
        needed |= *used & kX;
    return CheckBindings(state, needed, TBinding::InputX, "input formula", P::Input);
}

// Reports only text that does not parse. Output bindings are checked later in CheckOutputBindings,
// after limit editing, and that order decides which failure is shown first.
TCheck CheckOutputParses(const TWatchFormState& state) {
    if (!FormulaVariables(WithoutKeywords(state.Record.FormulaOutput)))
        return TCheckFailure{"output formula", P::Output, "EditFormulaOutput"};
    return std::nullopt;
}

TCheck CheckLimitEditing(const TWatchFormState& state) {
    const TSetData& r = state.Record;
    // Nothing else is checked while limit editing is off.
    if (!r.limitEditingEnabled)
        return std::nullopt;
    if (!ReferenceChosen(r.limitEditingWatch))
        return TCheckFailure{"Limit editing selected watch", P::Input, "ComboLimitWatch"};
    // A condition of 0 or less counts as not chosen, so only two equal chosen conditions fail.
    if (r.limitEditingFirstCondition > 0 && r.limitEditingSecondCondition > 0 &&
        r.limitEditingFirstCondition == r.limitEditingSecondCondition)
        return TCheckFailure{"Limit editing first and second condition are equal", P::Input,
                             "ComboSecondCondition"};
    // The first value must always be an integer; the second only once a second condition is
    // chosen.
    if (!IsInteger(state.FirstValueText))
        return TCheckFailure{"Limit editing first value is not a number", P::Input,
                             "EditFirstValue"};
    if (r.limitEditingSecondCondition > 0 && !IsInteger(state.SecondValueText))
        return TCheckFailure{"Limit editing second value is not a number", P::Input,
                             "EditSecondValue"};
    return std::nullopt;
}

TCheck CheckOutputBindings(const TWatchFormState& state) {
    const QString formula = WithoutKeywords(state.Record.FormulaOutput);
    const auto used = FormulaVariables(formula);
    // Unparsable output text is skipped here because CheckOutputParses has already reported it.
    if (!used || formula == kIdentityFormula)
        return std::nullopt;
    return CheckBindings(state, *used, TBinding::OutputX, "output formula", P::Output);
}

TCheck CheckLimitsAndStep(const TWatchFormState& state) {
    // Both limits accept "inf" through LimitFromText.
    if (!LimitFromText(state.LimitMinText))
        return TCheckFailure{"LimitMin", P::Input, "EditLimitMin"};
    if (!LimitFromText(state.LimitMaxText))
        return TCheckFailure{"LimitMax", P::Input, "EditLimitMax"};
    const auto step = TryTextToFloat(state.IncrementText);
    // The increment must lie in (0, 1000]: "0" and "1000.5" fail, "1000" passes.
    if (!step || *step <= 0 || *step > 1000)
        return TCheckFailure{"Increment", P::Input, "EditIncrement"};
    return std::nullopt;
}

TCheck CheckFormatAndKinds(const TWatchFormState& state) {
    const TSetData& r = state.Record;
    // Format must be 0-3. Shape kind (0-5) and fill style (0-7) are checked only for Shape
    // watches, and gauge kind (0-4) only for Gauge watches.
    if (r.Format < 0 || r.Format > 3)
        return TCheckFailure{"illegal format", P::Format, "ComboFormat"};
    if (r.WatchType == WatchType::Shape && (state.Shape.Kind < 0 || state.Shape.Kind > 5))
        return TCheckFailure{"Shape format", P::Shape, "ComboShapeKind"};
    if (r.WatchType == WatchType::Shape &&
        (state.Shape.Brush.Style < 0 || state.Shape.Brush.Style > 7))
        return TCheckFailure{"Shape fill style", P::Shape, "ComboFillStyle"};
    if (r.WatchType == WatchType::Gauge && (state.Gauge.Kind < 0 || state.Gauge.Kind > 4))
        return TCheckFailure{"Gauge kind", P::Gauge, "ComboGaugeKind"};
    return std::nullopt;
}

}  // namespace

// Parses the lowercased text. Any EFormulaError becomes an empty result instead of escaping, so
// callers treat the text as unparsable.
std::optional<unsigned> FormulaVariables(const QString& formula) {
    try {
        const TFormulaTree tree = CreateFormulaTree(formula.toLower());
        return NodeVariables(tree.get());
    } catch (const EFormulaError&) {
        return std::nullopt;
    }
}

std::optional<TCheckFailure> CheckWatchForm(const TWatchFormState& state) {
    using TCheckFn = TCheck (*)(const TWatchFormState&);
    // The order of this array is the order in which failures are found and shown.
    static constexpr std::array<TCheckFn, 8> kChecks{
        CheckReference,    CheckOffset,         CheckInput,         CheckOutputParses,
        CheckLimitEditing, CheckOutputBindings, CheckLimitsAndStep, CheckFormatAndKinds};
    const bool button = IsButton(state.Record.WatchType);
    for (const TCheckFn check : kChecks) {
        TCheck failure = check(state);
        // Both output checks and CheckBindings for the output group use this section name, so a
        // button is never stopped by its output formula; the Output page is hidden for buttons in
        // WatchFormPages.
        if (failure && button && failure->Section == QLatin1String("output formula"))
            continue;
        if (failure)
            return failure;
    }
    return std::nullopt;
}

}  // namespace orvane

/*
 * The editor's actions as free functions over TWatchFormState; the element lists and shared lists
 * are only inputs, except that AddToList adds a list. Formula presets are table rows whose bit
 * masks pick which of x, y and z are bound to "Buffer" or reset, applied to the output or the
 * input bindings. Reference choices lock or unlock the byte numbers that ApplyEnables reads. The
 * output formula and the three unit switches are kept in step through SwitchUnit, and the two edit
 * conditions are kept apart.
 */
#include "watches/WatchFormActions.h"

#include "watches/WatchTypes.h"

#include <algorithm>

namespace orvane {

namespace {

// The same text as the second entry of ResultEntries.
const QString kBuffer = QStringLiteral("Buffer");

struct TPreset {
    const char* Caption;
    const char* Formula;
    int Bound;    // bits of the variables set to "Buffer": 1 x, 2 y, 4 z
    int YByteNr;  // the byte of y (2 for the two-byte temperature)
    const char* Variables[3];
    int Cleared;  // bits of the variables reset to "-" and -1
};

// Bound and Cleared are bit masks over x, y, z: "Ignition fanspeed" with Bound 7 sets all three
// results to "Buffer"; "Clear All" with Cleared 7 resets all three.
const TPreset kOutputPresets[] = {
    {"Clear All", "x", 0, 1, {"", "", ""}, 7},
    {"Temperature  (x/2)-10", "(x/2)-10  temperature", 1, 1, {"", "", ""}, 0},
    {"2 byte temperature  (256*x+y)/512-10",
     "(256*x+y)/512-10  temperature",
     3,
     2,
     {"", "", ""},
     0},
    {"Inverse fanspeed  (x>0)*(255-x)*60", "(x>0)*(255-x)*60", 1, 1, {"HALL_P_SEC", "", ""}, 0},
    {"Ignition fanspeed  (((x-y)/255)*z + y)*60",
     "(((x-y)/255)*z + y)*60",
     7,
     1,
     {"FR_MAX", "FR_MIN", "FR_IGN"},
     0},
    {"Target fanspeed  (z>0)* (round((( (x-y) *z / 255)) + y))*60",
     "(z>0)* (round((( (x-y) *z / 255)) + y))*60",
     7,
     1,
     {"FR_MAX", "FR_MIN", "TARGET_FREQ"},
     0},
};

// Input "Clear All" clears 6, so y and z only; x is left as it is. Input "Ignition fanspeed" binds
// only y and z.
const TPreset kInputPresets[] = {
    {"Clear All", "x", 0, 1, {"", "", ""}, 6},
    {"Temperature  (x+10)*2", "(x+10)*2  temperature", 0, 1, {"", "", ""}, 0},
    {"Ignition fanspeed  (x/60-z)/(y-z)*255",
     "(x/60-z)/(y-z)*255",
     6,
     1,
     {"", "FR_MAX", "FR_MIN"},
     0},
};

QStringList Captions(const TPreset* presets, std::size_t count) {
    QStringList captions;
    for (std::size_t i = 0; i < count; ++i) captions.append(QLatin1String(presets[i].Caption));
    return captions;
}

void SetBinding(TWatchFormState& state, TBinding binding, const QString& reference,
                const QString& result, int byteNr) {
    const int i = static_cast<int>(binding);
    // A null reference keeps the binding's chosen reference; ApplyPreset passes one so only the
    // result changes. The byte number is always set and unlocked.
    if (!reference.isNull())
        BindingRef(state.Record, binding) = reference;
    BindingResult(state.Record, binding) = result;
    state.ByteNrText[i] = QString::number(byteNr);
    state.ByteNrLocked[i] = false;
}

void ApplyPreset(TWatchFormState& state, const TPreset& preset, TBinding first) {
    const int base = static_cast<int>(first);
    for (int v = 0; v < 3; ++v) {
        const TBinding binding = TBinding(base + v);
        // Cleared is tested first, so a bit in both masks clears. For "2 byte temperature" (Bound
        // 3): x gets byte 1, y gets YByteNr 2, z is untouched.
        if (preset.Cleared & (1 << v))
            SetBinding(state, binding, kNoReference, kNoReference, -1);
        else if (preset.Bound & (1 << v))
            SetBinding(state, binding, QString(), kBuffer, v == 1 ? preset.YByteNr : 1);
    }
}

// The first element whose reference text matches, or null.
const TWatchModel* FindByText(const TWatchList& watches, const QString& text) {
    for (const TWatchModel* watch : watches)
        if (OwnReferenceText(watch->DataRecord) == text)
            return watch;
    return nullptr;
}

bool& SwitchOf(TWatchFormState& state, TUnitSwitch unit) {
    // Flow, and any value the switch does not list, selects state.Flow.
    switch (unit) {
        case TUnitSwitch::Temperature:
            return state.Temperature;
        case TUnitSwitch::Pressure:
            return state.Pressure;
        case TUnitSwitch::Flow:
            break;
    }
    return state.Flow;
}

}  // namespace

QStringList ReferenceEntries(const TWatchList& active, const TWatchList& passive) {
    // "-" comes first; a text already present is skipped. Passive elements other than buttons are
    // never listed.
    QStringList entries{kNoReference};
    auto add = [&entries](const TWatchModel* watch) {
        const QString text = OwnReferenceText(watch->DataRecord);
        if (!entries.contains(text))
            entries.append(text);
    };
    for (const TWatchModel* watch : active) add(watch);
    for (const TWatchModel* watch : passive)
        if (ElementKindOf(watch->DataRecord.WatchType) == TElementKind::Button)
            add(watch);
    return entries;
}

const QStringList& ResultEntries() {
    static const QStringList entries{kNoReference, kBuffer, QStringLiteral("Offset"),
                                     QStringLiteral("Output")};
    return entries;
}

QString OwnReferenceText(const TSetData& record) {
    // Reference "RPM" with WatchID 12 gives "RPM   id = 12".
    return record.Reference + QStringLiteral("   id = ") + QString::number(record.WatchID);
}

void ChooseReference(TWatchFormState& state, TBinding binding, const QString& text,
                     const TWatchList& active) {
    const int i = static_cast<int>(binding);
    BindingRef(state.Record, binding) = text;
    const TWatchModel* chosen = FindByText(active, text);
    // Only an active element that reads its array as a number locks; a text not found among the
    // active elements unlocks. Unlocking keeps the byte number text.
    state.ByteNrLocked[i] = chosen != nullptr && chosen->DataRecord.InterpretArrAsNr;
    if (state.ByteNrLocked[i])
        state.ByteNrText[i] = QStringLiteral("0");
}

void SelectThisWatch(TWatchFormState& state, TBinding binding) {
    BindingRef(state.Record, binding) = OwnReferenceText(state.Record);
    state.ByteNrLocked[static_cast<int>(binding)] = false;
}

void ClearReference(TWatchFormState& state, TBinding binding) {
    BindingRef(state.Record, binding) = kNoReference;
    state.ByteNrLocked[static_cast<int>(binding)] = false;
}

bool DefaultOutputX(TWatchFormState& state) {
    const TSetData& record = state.Record;
    // An empty or "Unknown" reference leaves output x alone.
    if (record.Reference.isEmpty() || record.Reference == QLatin1String("Unknown"))
        return false;
    QString& outputX = BindingRef(state.Record, TBinding::OutputX);
    // previous gives the text output x would hold if it was defaulted before the reference was
    // edited. Reference "A", id 5, defaulted x to "A   id = 5"; after renaming to "B", x matches
    // previous and becomes "B   id = 5". A different watch chosen for x stays.
    TSetData previous = record;
    previous.Reference = state.PreviousReference;
    const QString own = OwnReferenceText(record);
    if (outputX == own ||
        (outputX != kNoReference && !outputX.isEmpty() && outputX != OwnReferenceText(previous)))
        return false;
    // PreviousReference is remembered so the next rename is recognised the same way.
    outputX = own;
    state.PreviousReference = record.Reference;
    return true;
}

const QStringList& OutputPresets() {
    // The captions are built once, on first call.
    static const QStringList captions = Captions(kOutputPresets, std::size(kOutputPresets));
    return captions;
}

const QStringList& InputPresets() {
    static const QStringList captions = Captions(kInputPresets, std::size(kInputPresets));
    return captions;
}

void ApplyOutputPreset(TWatchFormState& state, int index) {
    // An index outside the table is ignored.
    if (index < 0 || index >= int(std::size(kOutputPresets)))
        return;
    ApplyPreset(state, kOutputPresets[index], TBinding::OutputX);
    // Going through OutputFormulaChanged ticks the unit switches the preset's keywords name, such
    // as "temperature".
    OutputFormulaChanged(state, QLatin1String(kOutputPresets[index].Formula));
}

void ApplyInputPreset(TWatchFormState& state, int index) {
    if (index < 0 || index >= int(std::size(kInputPresets)))
        return;
    ApplyPreset(state, kInputPresets[index], TBinding::InputX);
    // The input formula is set directly; no switches follow it.
    state.Record.FormulaInput = QLatin1String(kInputPresets[index].Formula);
}

QStringList PresetVariables(bool output, int index) {
    const TPreset* presets = output ? kOutputPresets : kInputPresets;
    const int count = output ? int(std::size(kOutputPresets)) : int(std::size(kInputPresets));
    if (index < 0 || index >= count)
        return {};
    const TPreset& preset = presets[index];
    return {QLatin1String(preset.Variables[0]), QLatin1String(preset.Variables[1]),
            QLatin1String(preset.Variables[2])};
}

void AppendInputKeyword(TWatchFormState& state, bool delta) {
    state.Record.FormulaInput +=
        delta ? QStringLiteral(" temperature delta") : QStringLiteral(" temperature");
}

void OutputFormulaChanged(TWatchFormState& state, const QString& formula) {
    state.Record.FormulaOutput = formula;
    for (const TUnitSwitch unit :
         {TUnitSwitch::Temperature, TUnitSwitch::Pressure, TUnitSwitch::Flow}) {
        const bool ticked = UnitSwitchTicked(unit, formula);
        if (ticked != SwitchOf(state, unit))
            SwitchUnit(state, unit, ticked);
    }
}

void SwitchUnit(TWatchFormState& state, TUnitSwitch unit, bool ticked) {
    SwitchOf(state, unit) = ticked;
    // ApplyUnitSwitch edits copies of the description and output formula, which are written back.
    TUnitTexts texts{state.Record.Description, state.Record.FormulaOutput};
    ApplyUnitSwitch(unit, ticked, texts);
    state.Record.Description = texts.Description;
    state.Record.FormulaOutput = texts.FormulaOutput;
}

void SetAlterValue(TWatchFormState& state, bool ticked) {
    state.Record.AlterValue = ticked;
    // Unticking AlterValue also turns limit editing off.
    if (!ticked)
        state.Record.limitEditingEnabled = false;
}

void SetInterpretArrAsNr(TWatchFormState& state, bool ticked) {
    state.Record.InterpretArrAsNr = ticked;
    if (!ticked)
        return;
    // An array of 8 becomes 4, matching the cap MaxByteCount gives.
    state.Record.ArrayLength = std::min(state.Record.ArrayLength, 4);
    state.Record.Format = 2;
}

int MaxByteCount(const TWatchFormState& state) {
    return state.Record.InterpretArrAsNr ? 4 : 255;
}

bool SecondConditionShown(int firstCondition) {
    return firstCondition == 1 || firstCondition == 2;
}

void ChooseFirstCondition(TWatchFormState& state, int condition) {
    TSetData& r = state.Record;
    r.limitEditingFirstCondition = condition;
    // First and second must differ: choosing 1 or 2 as first when the second already holds it
    // resets the second to 0.
    if (SecondConditionShown(condition) && r.limitEditingSecondCondition == condition)
        r.limitEditingSecondCondition = 0;
}

void ChooseSecondCondition(TWatchFormState& state, int condition) {
    TSetData& r = state.Record;
    r.limitEditingSecondCondition = condition;
    // A second equal to the first moves the first: second 1 makes the first 2, any other value
    // makes it 1.
    if (condition > 0 && condition == r.limitEditingFirstCondition)
        r.limitEditingFirstCondition = condition == 1 ? 2 : 1;
}

void ChooseGeneralList(TWatchFormState& state, int index, const TValueDescriptionLists& lists) {
    TNamesPage& names = state.Names;
    names.ListIndex = index;
    bool found = false;
    // value gives an empty string for an index outside the entries.
    const auto list = lists.GetGeneralValueDescriptionListFromID(
        GeneralListIdOf(names.ListEntries.value(index)), found);
    // When no list is found only ListIndex changes; the page's lines stay.
    if (!found)
        return;
    names.ValueLines = list->ValueList;
    names.ColorLines = list->ColorList;
    names.UseDescriptionAsInputList = list->UseDescriptionAsInputList;
    names.UseRawValueInsteadOutputValue = list->UseRawValueInsteadOutputValue;
}

int AddToList(TWatchFormState& state, const QString& name, TValueDescriptionLists& lists) {
    TNamesPage& names = state.Names;
    auto list = std::make_shared<TValueDescriptionList>();
    // The ID is one above the last list's ID, 1 when there are none: last ID 7 gives 8.
    list->ID = lists.Lists().empty() ? 1 : lists.Lists().back()->ID + 1;
    list->Description = name;
    list->ValueList = names.ValueLines;
    list->ColorList = names.ColorLines;
    list->UseDescriptionAsInputList = names.UseDescriptionAsInputList;
    list->UseRawValueInsteadOutputValue = names.UseRawValueInsteadOutputValue;
    lists.UpdateGeneralValueDescriptionList(list->ID, list);
    // The entry goes in at index 1, after the first entry, and is selected.
    names.ListEntries.insert(1, name + QStringLiteral("  id = ") + QString::number(list->ID));
    names.ListIndex = 1;
    return list->ID;
}

void EditListName(TWatchFormState& state, const QString& name) {
    TNamesPage& names = state.Names;
    // Only the selector text changes here; an entry without a list ID (-1) is left as it is.
    const int id = GeneralListIdOf(names.ListEntries.value(names.ListIndex));
    if (id == -1)
        return;
    names.ListEntries[names.ListIndex] = name + QStringLiteral("  id = ") + QString::number(id);
}

}  // namespace orvane

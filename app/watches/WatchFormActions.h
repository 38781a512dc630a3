// What the watch editor's buttons, menus and switches do to the form: the reference
// selectors and their pop-up menu, the formula presets, the edit conditions, the array
// options and the shared value lists. Each works on TWatchFormState only.
#pragma once

#include "watches/WatchFormState.h"

#include <QString>
#include <QStringList>

namespace orvane {

// "-", then `Reference` + "   id = " + `WatchID` of every active element and every
// passive button, each text once.
QStringList ReferenceEntries(const TWatchList& active, const TWatchList& passive);
// "-", "Buffer", "Offset", "Output".
const QStringList& ResultEntries();
// This watch named as a reference.
QString OwnReferenceText(const TSetData& record);

// A reference chosen for a binding: an element that reads its array as one number
// fixes the byte number at 0 and locks it; any other choice unlocks it.
void ChooseReference(TWatchFormState& state, TBinding binding, const QString& text,
                     const TWatchList& active);
// "Select this watch" and "Clear reference".
void SelectThisWatch(TWatchFormState& state, TBinding binding);
void ClearReference(TWatchFormState& state, TBinding binding);
// On a page switch: an output x still unset (or naming this watch's previous reference)
// becomes this watch's own reference. True when it changed.
bool DefaultOutputX(TWatchFormState& state);

// The formula presets of the two pop-up menus and the keyword buttons.
const QStringList& OutputPresets();
const QStringList& InputPresets();
void ApplyOutputPreset(TWatchFormState& state, int index);
void ApplyInputPreset(TWatchFormState& state, int index);
// The controller variables a preset's x, y, z stand for ("" for none).
QStringList PresetVariables(bool output, int index);
void AppendInputKeyword(TWatchFormState& state, bool delta);

// A new output formula ticks exactly the switches its keywords name; a switch ticked or
// unticked rewrites description and formula.
void OutputFormulaChanged(TWatchFormState& state, const QString& formula);
void SwitchUnit(TWatchFormState& state, TUnitSwitch unit, bool ticked);

void SetAlterValue(TWatchFormState& state, bool ticked);
void SetInterpretArrAsNr(TWatchFormState& state, bool ticked);
int MaxByteCount(const TWatchFormState& state);  // 4 or 255
// The edit conditions: whether the second condition and "and/or" show.
bool SecondConditionShown(int firstCondition);
void ChooseFirstCondition(TWatchFormState& state, int condition);
void ChooseSecondCondition(TWatchFormState& state, int condition);

// The shared value lists of the "Names && Colors" page.
void ChooseGeneralList(TWatchFormState& state, int index, const TValueDescriptionLists& lists);
// "Add to list": a new shared list from the page, second in the selector and selected.
int AddToList(TWatchFormState& state, const QString& name, TValueDescriptionLists& lists);
// "Edit name": the selected entry renamed; the list takes the name on "Ok".
void EditListName(TWatchFormState& state, const QString& name);

}  // namespace orvane

/*
 * Converts between a watch record and the editor's form state. OpenWatchForm copies the work
 * record, applies the type's forced values and picks the device, then OpenPages moves shape, gauge
 * and image fields into their page structs, OpenTexts renders numbers as editable texts, OpenUnits
 * ticks the unit switches and OpenNames fills the shared-list selector. ReadWatchForm runs the
 * reverse path on "Ok": it parses the texts first and restores the caller's record if any fails,
 * then writes address, device, formulas, unit switches, pages, the value list and the test-mode
 * bit. The nine formula bindings are reached through member pointers that are indexed in TBinding
 * order.
 */
#include "watches/WatchFormState.h"

#include "watches/WatchTypes.h"

#include <algorithm>

namespace orvane {

namespace {

// Sits between a shared list's name and its ID in selector entries. It is searched from the end,
// so a name that itself contains the separator still splits correctly.
const QString kIdSeparator = QStringLiteral("  id = ");

// Returns the field that `binding` selects, using the enum's integer value as an index into the
// nine member pointers. The arguments must therefore follow TBinding order (offset x, y, z, then
// input, then output). `Record` may be const-qualified, and the reference that comes back then has
// the same constness.
template <typename Record, typename Member>
auto& Pick(Record& record, TBinding binding, Member offX, Member offY, Member offZ, Member inX,
           Member inY, Member inZ, Member outX, Member outY, Member outZ) {
    const Member members[kBindingCount] = {offX, offY, offZ, inX, inY, inZ, outX, outY, outZ};
    return record.*members[static_cast<int>(binding)];
}

// Builds the nine member pointers from one field suffix; for example, Ref gives OffsetXRef through
// OutputZRef.
#define ORVANE_PICK(record, binding, Suffix)                                                \
    Pick(record, binding, &TSetData::OffsetX##Suffix, &TSetData::OffsetY##Suffix,           \
         &TSetData::OffsetZ##Suffix, &TSetData::InputX##Suffix, &TSetData::InputY##Suffix,  \
         &TSetData::InputZ##Suffix, &TSetData::OutputX##Suffix, &TSetData::OutputY##Suffix, \
         &TSetData::OutputZ##Suffix)

// Reads the value lines and flags from the record's own list, even when a shared list is selected,
// so work.GeneralValueDescriptionList has to refer to a list.
void OpenNames(TWatchFormState& state, const TSetData& work, const TValueDescriptionLists& lists) {
    TNamesPage& names = state.Names;
    names.ListEntries = GeneralListEntries(lists);
    names.ListIndex = 0;
    // Starts at 1 so that " - " stays selected when no list matches. If several entries carry the
    // same ID, the last one wins.
    for (int i = 1; i < names.ListEntries.size(); ++i)
        if (GeneralListIdOf(names.ListEntries[i]) == work.ValueDescriptionId)
            names.ListIndex = i;
    const TValueDescriptionList& list = *work.GeneralValueDescriptionList;
    names.ValueLines = list.ValueList;
    names.ColorLines = list.ColorList;
    names.UseDescriptionAsInputList = list.UseDescriptionAsInputList;
    names.UseRawValueInsteadOutputValue = list.UseRawValueInsteadOutputValue;
}

// Some types store their page settings in unrelated record fields, and this moves them into the
// page structs. A shape keeps its kind in Format and its shadow in Font. A gauge keeps its kind in
// Pen.Width and its border in Precision (1 means border). An image keeps its file in Description.
// ReadPages writes all of them back.
void OpenPages(TWatchFormState& state) {
    TSetData& record = state.Record;
    if (record.WatchType == WatchType::Shape) {
        state.Shape = {record.Format, record.Pen, record.Brush, record.Font.Color,
                       record.Font.Size};
        record.Format = 0;
    } else if (record.WatchType == WatchType::Gauge) {
        state.Gauge = {record.Pen.Width, record.Font.Color, record.DisplayLBF,
                       record.Precision == 1};
    } else if (record.WatchType == WatchType::Image) {
        state.ImageFile = record.Description;
        record.Description = WatchType::Image;
    }
}

// Address is converted to int before it is formatted. Each binding's byte number becomes its own
// text so that it can be parsed and reported separately.
void OpenTexts(TWatchFormState& state) {
    TSetData& record = state.Record;
    const TAddressTexts address = AddressTexts(static_cast<int>(record.Address));
    state.DecText = address.Dec;
    state.HexText = address.Hex;
    state.LimitMinText = LimitText(record.LimitMin);
    state.LimitMaxText = LimitText(record.LimitMax);
    state.IncrementText = FloatToText(record.Increment);
    state.GrayOutValueText = QString::number(record.GrayOutWatchValue);
    state.FirstValueText = QString::number(record.limitEditingFirstValue);
    state.SecondValueText = QString::number(record.limitEditingSecondValue);
    for (int i = 0; i < kBindingCount; ++i)
        state.ByteNrText[i] = QString::number(BindingByteNr(record, TBinding(i)));
}

// Derives each switch from the current output formula. Every ticked switch is then applied once to
// the description and output formula; ReadWatchForm later applies all three switches with their
// final ticked state.
void OpenUnits(TWatchFormState& state) {
    TSetData& record = state.Record;
    state.Temperature = UnitSwitchTicked(TUnitSwitch::Temperature, record.FormulaOutput);
    state.Pressure = UnitSwitchTicked(TUnitSwitch::Pressure, record.FormulaOutput);
    state.Flow = UnitSwitchTicked(TUnitSwitch::Flow, record.FormulaOutput);
    TUnitTexts texts{record.Description, record.FormulaOutput};
    if (state.Temperature)
        ApplyUnitSwitch(TUnitSwitch::Temperature, true, texts);
    if (state.Pressure)
        ApplyUnitSwitch(TUnitSwitch::Pressure, true, texts);
    if (state.Flow)
        ApplyUnitSwitch(TUnitSwitch::Flow, true, texts);
    record.Description = texts.Description;
    record.FormulaOutput = texts.FormulaOutput;
}

// Trims the text first, so " 12 " gives 12. Empty or non-numeric text gives no value.
std::optional<int> IntOf(const QString& text) {
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    return ok ? std::optional<int>(value) : std::nullopt;
}

TReadResult Fail(TWatchFormPage page, const char* field) {
    return {false, page, QLatin1String(field)};
}

// Reverses OpenPages. A gauge always ends with Format 2. InterpretArrAsNr is checked last and
// forces Format 2 for every type, overriding the shape's kind.
void ReadPages(const TWatchFormState& state, TSetData& record) {
    if (record.WatchType == WatchType::Shape) {
        record.Format = state.Shape.Kind;
        record.Pen = state.Shape.Pen;
        record.Brush = state.Shape.Brush;
        record.Font.Color = state.Shape.ShadowColor;
        record.Font.Size = state.Shape.ShadowWidth;
    } else if (record.WatchType == WatchType::Gauge) {
        record.Format = 2;
        record.Pen.Width = state.Gauge.Kind;
        record.Font.Color = state.Gauge.BarColor;
        record.DisplayLBF = state.Gauge.ShowText;
        record.Precision = state.Gauge.Border ? 1 : 0;
    } else if (record.WatchType == WatchType::Image) {
        record.Description = state.ImageFile;
    }
    if (record.InterpretArrAsNr)
        record.Format = 2;
}

// An out-of-range ListIndex makes value() return an empty string, which gives ID -1. For ID -1 the
// new list keeps the record's current description; otherwise it takes the entry's name. The
// record's link is replaced by one built from this fresh list.
void ReadNames(const TWatchFormState& state, TSetData& record) {
    const TNamesPage& names = state.Names;
    const QString entry = names.ListEntries.value(names.ListIndex);
    record.ValueDescriptionId = GeneralListIdOf(entry);
    TValueDescriptionList list;
    list.ID = record.ValueDescriptionId;
    list.Description = record.ValueDescriptionId == -1
                           ? record.GeneralValueDescriptionList->Description
                           : GeneralListNameOf(entry);
    list.ValueList = names.ValueLines;
    list.ColorList = names.ColorLines;
    list.UseDescriptionAsInputList = names.UseDescriptionAsInputList;
    list.UseRawValueInsteadOutputValue = names.UseRawValueInsteadOutputValue;
    record.GeneralValueDescriptionList = TDescriptionListLink::Own(list);
}

// The order of the checks decides which control gets reported. Limits and increment are checked
// first (Input page), then the gray-out value (General), then the byte numbers, whose page follows
// the binding index: 0–2 Format, 3–5 Input, 6–8 Output. For example, bad text at index 4 reports
// Input. Fields are written as they pass, and the caller restores the whole record on failure.
TReadResult ReadNumbers(const TWatchFormState& state, TSetData& record) {
    using P = TWatchFormPage;
    const auto min = LimitFromText(state.LimitMinText);
    const auto max = LimitFromText(state.LimitMaxText);
    const auto increment = TryTextToFloat(state.IncrementText);
    const auto grayOut = IntOf(state.GrayOutValueText);
    if (!min || !max || !increment)
        return Fail(P::Input, !min ? "EditLimitMin" : !max ? "EditLimitMax" : "EditIncrement");
    if (!grayOut)
        return Fail(P::General, "EditGrayOutValue");
    record.LimitMin = *min;
    record.LimitMax = *max;
    record.Increment = *increment;
    record.GrayOutWatchValue = *grayOut;
    for (int i = 0; i < kBindingCount; ++i) {
        const auto byteNr = IntOf(state.ByteNrText[i]);
        if (!byteNr)
            return Fail(i < 3 ? P::Format : i < 6 ? P::Input : P::Output, "EditByteNr");
        BindingByteNr(record, TBinding(i)) = *byteNr;
    }
    // The edit-condition values are stored whenever they parse. They are only required when
    // limited editing is on, and the second one only when the second condition is above 0.
    const auto first = IntOf(state.FirstValueText);
    const auto second = IntOf(state.SecondValueText);
    if (first)
        record.limitEditingFirstValue = *first;
    if (second)
        record.limitEditingSecondValue = *second;
    if (record.limitEditingEnabled &&
        (!first || (record.limitEditingSecondCondition > 0 && !second)))
        return Fail(P::Input, !first ? "EditFirstValue" : "EditSecondValue");
    return {};
}

}  // namespace

QString& BindingRef(TSetData& record, TBinding binding) {
    return ORVANE_PICK(record, binding, Ref);
}
const QString& BindingRef(const TSetData& record, TBinding binding) {
    return ORVANE_PICK(record, binding, Ref);
}
QString& BindingResult(TSetData& record, TBinding binding) {
    return ORVANE_PICK(record, binding, Result);
}
int& BindingByteNr(TSetData& record, TBinding binding) {
    return ORVANE_PICK(record, binding, ByteNr);
}

// Scans the addresses below ksBusAddrInternal. The watch's own address is listed even when its
// device is unnamed or inactive. For example, own 5 with no name gives "5:". An own address above
// ksBusAddrInternal is appended after the internal entry with an empty name.
QStringList DeviceEntries(const TDeviceTable& devices, std::optional<std::uint32_t> own,
                          bool echo) {
    if (echo)
        return {QStringLiteral("echo")};
    QStringList entries;
    for (int address = 0; address < ksBusAddrInternal; ++address) {
        const TDeviceRecord& device = devices[address];
        if (own == std::uint32_t(address) || (!device.DeviceName.isEmpty() && device.ProjectActive))
            entries.append(QString::number(address) + QLatin1Char(':') + device.DeviceName);
    }
    entries.append(QString::number(ksBusAddrInternal) + QStringLiteral(":Internal variables"));
    if (own && *own > std::uint32_t(ksBusAddrInternal))
        entries.append(QString::number(*own) + QLatin1Char(':'));
    return entries;
}

// "12:Pump" gives 12. "echo" has no colon and gives -1. ":x" fails to parse and also gives -1.
int DeviceAddressOf(const QString& entry) {
    const qsizetype colon = entry.indexOf(QLatin1Char(':'));
    bool ok = false;
    const int address = colon < 0 ? -1 : entry.left(colon).toInt(&ok);
    return ok ? address : -1;
}

// Lists the entries in the reverse of Lists() order.
QStringList GeneralListEntries(const TValueDescriptionLists& lists) {
    QStringList entries{QStringLiteral(" - ")};
    const auto& all = lists.Lists();
    for (auto it = all.rbegin(); it != all.rend(); ++it)
        entries.append((*it)->Description + kIdSeparator + QString::number((*it)->ID));
    return entries;
}

// "Pumps  id = 7" gives 7. " - " and text with a non-numeric tail give -1.
int GeneralListIdOf(const QString& entry) {
    const qsizetype at = entry.lastIndexOf(kIdSeparator);
    bool ok = false;
    const int id = at < 0 ? -1 : entry.mid(at + kIdSeparator.size()).toInt(&ok);
    return ok ? id : -1;
}

// Text without the separator is returned whole as the name.
QString GeneralListNameOf(const QString& entry) {
    const qsizetype at = entry.lastIndexOf(kIdSeparator);
    return at < 0 ? entry : entry.left(at);
}

// Forced values are applied to the copy before the pages are opened, so OpenPages sees the forced
// type values. OpenNames, however, reads the unforced `work`.
TWatchFormState OpenWatchForm(const TSetData& work, const TWatchFormContext& context) {
    TWatchFormState state;
    state.Record = work;
    state.ExistingElement = context.ExistingElement;
    ApplyForcedValues(state.Record);
    state.Echo = context.EchoProtocol;
    // Without devices or outside editor mode the list stays empty. value(0) then gives "", the
    // address is -1, and SelectedDeviceAddr falls back to work.BusAddress.
    if (context.Devices != nullptr && context.EditorMode)
        state.DeviceEntries = DeviceEntries(
            *context.Devices,
            context.ExistingElement ? std::optional(work.BusAddress) : std::nullopt, state.Echo);
    // If the bus address appears more than once, the last matching entry is selected.
    for (int i = 0; i < state.DeviceEntries.size(); ++i)
        if (DeviceAddressOf(state.DeviceEntries[i]) == int(work.BusAddress))
            state.DeviceIndex = i;
    state.DeviceEnabled = !state.Echo;
    const int chosen = DeviceAddressOf(state.DeviceEntries.value(state.DeviceIndex));
    state.SelectedDeviceAddr = chosen >= 0 ? chosen : int(work.BusAddress);
    OpenPages(state);
    OpenTexts(state);
    OpenUnits(state);
    static const TValueDescriptionLists kNoLists;
    OpenNames(state, work, context.SharedLists ? *context.SharedLists : kNoLists);
    state.TestBit = TestModeBitOf(work.TestModeOutputBitNr);
    state.PreviousReference = state.OldReference = work.Reference;
    return state;
}

// `previous` lets a failed parse leave the caller's record unchanged. The parse runs before
// anything else is read.
TReadResult ReadWatchForm(const TWatchFormState& state, TSetData& record) {
    const TSetData previous = record;
    record = state.Record;
    record.WatchType = state.Record.WatchType.toLower();
    if (const TReadResult numbers = ReadNumbers(state, record); !numbers.Ok) {
        record = previous;
        return numbers;
    }
    // The address is taken from the decimal text only; HexText is not read here.
    record.Address = std::uint32_t(AddressFromDec(state.DecText).Value);
    const int device = DeviceAddressOf(state.DeviceEntries.value(state.DeviceIndex));
    // The device is kept when under echo, when the selector is disabled, or when the entry has no
    // number.
    if (!state.Echo && state.DeviceEnabled && device >= 0)
        record.BusAddress = std::uint32_t(device);
    // Empty or blank formulas become the identity formula.
    for (QString* formula :
         {&record.FormulaOffset, &record.FormulaInput, &record.FormulaOutput, &record.ArrayFormula})
        if (formula->trimmed().isEmpty())
            *formula = kIdentityFormula;
    TUnitTexts texts{record.Description, record.FormulaOutput};
    ApplyUnitSwitch(TUnitSwitch::Temperature, state.Temperature, texts);
    ApplyUnitSwitch(TUnitSwitch::Pressure, state.Pressure, texts);
    ApplyUnitSwitch(TUnitSwitch::Flow, state.Flow, texts);
    record.Description = texts.Description;
    record.FormulaOutput = texts.FormulaOutput;
    // Runs after the unit switches, so for an image the file name overwrites any description they
    // produced.
    ReadPages(state, record);
    ReadNames(state, record);
    record.TestModeOutputBitNr = TestModeNumber(state.TestBit, record.TestModeOutputBitNr);
    return {};
}

}  // namespace orvane

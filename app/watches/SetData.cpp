/*
 * Resets watch records to defaults and compares or copies them field by field through one table.
 * ComparedFields builds, once, a list of rows that pair a field's display name and separator with
 * a "differs" function and a "copy" function. CompareRecord walks that list to name every changed
 * field and then appends the description list differences, while CopyNamedFields walks the same
 * list to copy the fields whose names occur in a text such as CompareRecord's result. The table's
 * order is the order of names in the comparison text, and a TSetData member without a row is
 * neither reported nor copied.
 */
#include "watches/SetData.h"

#include <functional>
#include <vector>

namespace orvane {

void SetDefaultWatch(TSetData& record, TColor screenBackground,
                     TValueDescriptionList& defaultValueDescriptionList) {
    // Starting from a freshly constructed record gives every default at once; only the fields
    // carried over below survive, so a member added to TSetData is reset here with no extra code.
    TSetData defaults;
    defaults.Found = record.Found;
    defaults.rawValue = record.rawValue;
    defaults.Left = record.Left;
    defaults.Top = record.Top;
    defaults.OriginalLeft = record.OriginalLeft;
    defaults.OriginalTop = record.OriginalTop;
    defaults.OriginalWidth = record.OriginalWidth;
    defaults.OriginalHeight = record.OriginalHeight;
    defaults.OriginalFontName = record.OriginalFontName;
    defaults.OriginalFontHeight = record.OriginalFontHeight;
    defaults.OriginalFontSize = record.OriginalFontSize;
    defaults.OriginalFontStyle = record.OriginalFontStyle;
    defaults.CopiedForRelatedReference = record.CopiedForRelatedReference;
    // The list link is moved out before record is overwritten, so the record keeps the list it had
    // instead of getting a default link.
    defaults.GeneralValueDescriptionList = std::move(record.GeneralValueDescriptionList);
    defaults.TextBox_Color = screenBackground;
    record = std::move(defaults);
    defaultValueDescriptionList.Clear();
}

void SetDefaultWatchForCopyWatch(TSetData& record) {
    record.HideWatchWithoutReference = false;
    record.HideWatchDeviceNotOnBus = false;
    record.HideWatchWhenNotOnBus = false;
    record.HideWatchForUserLevelLessThan = 0;
    record.GrayOutWatchOnValue = false;
    record.GrayOutWatchValue = -1;
}

namespace {

// One row of the comparison table: the name written by CompareRecord and matched by
// CopyNamedFields, the text appended after that name, and two functions that test and copy the one
// field the row stands for.
struct TComparedField {
    const char* name;
    const char* separator;
    std::function<bool(const TSetData&, const TSetData&)> differs;
    std::function<void(TSetData&, const TSetData&)> copy;
};

// Builds a row from a pointer to a data member, so the member type needs != and assignment;
// Field("Width", &TSetData::Width) compares a.Width with b.Width.
template <typename Member>
TComparedField Field(const char* name, Member member, const char* separator = ", ") {
    return {name, separator,
            [member](const TSetData& a, const TSetData& b) { return a.*member != b.*member; },
            [member](TSetData& to, const TSetData& from) { to.*member = from.*member; }};
}

// A field inside the pen, brush or font; `get` hands out a reference to it.
template <typename Getter>
TComparedField Derived(const char* name, Getter get) {
    // The getter is a generic lambda, so the same object yields a const reference when comparing
    // and a writable one when copying.
    return {name, ", ", [get](const TSetData& a, const TSetData& b) { return get(a) != get(b); },
            [get](TSetData& to, const TSetData& from) { get(to) = get(from); }};
}

// Expands to nine rows for the X, Y and Z bindings of one formula, gluing the prefix onto both the
// name text and the member: Offset gives "OffsetXRef" with &TSetData::OffsetXRef, and so on.
#define ORVANE_BINDING_FIELDS(Prefix)                         \
    Field(#Prefix "XRef", &TSetData::Prefix##XRef),           \
        Field(#Prefix "XResult", &TSetData::Prefix##XResult), \
        Field(#Prefix "XByteNr", &TSetData::Prefix##XByteNr), \
        Field(#Prefix "YRef", &TSetData::Prefix##YRef),       \
        Field(#Prefix "YResult", &TSetData::Prefix##YResult), \
        Field(#Prefix "YByteNr", &TSetData::Prefix##YByteNr), \
        Field(#Prefix "ZRef", &TSetData::Prefix##ZRef),       \
        Field(#Prefix "ZResult", &TSetData::Prefix##ZResult), \
        Field(#Prefix "ZByteNr", &TSetData::Prefix##ZByteNr)

const std::vector<TComparedField>& ComparedFields() {
    using R = TSetData;
    // Built on the first call and shared afterwards. Members without a row, such as Found,
    // rawValue, the Original... fields, ValueDescriptionId, UnitParentID and UnitID, never appear
    // in CompareRecord's text and are never copied by CopyNamedFields.
    static const std::vector<TComparedField> fields{
        Field("WatchType", &R::WatchType),
        Field("Reference", &R::Reference),
        Field("Description", &R::Description),
        Field("WatchID", &R::WatchID),
        Field("Address", &R::Address),
        Field("AddressType", &R::AddressType),
        Field("HideWatchWithoutReference", &R::HideWatchWithoutReference),
        Field("HideWatchDeviceNotOnBus", &R::HideWatchDeviceNotOnBus, ","),
        Field("HideWatchWhenNotOnBus", &R::HideWatchWhenNotOnBus),
        Field("HideWatchForUserLevelLessThan", &R::HideWatchForUserLevelLessThan),
        Field("GrayOuwatchOnValue", &R::GrayOutWatchOnValue),
        Field("GrayOuwatchValue", &R::GrayOutWatchValue),
        Field("BusAddress", &R::BusAddress),
        Field("SettableDeviceAddr", &R::SettableDeviceAddr),
        Field("ArrayLength", &R::ArrayLength),
        Field("ArrayFormula", &R::ArrayFormula),
        Field("ArrayPointer", &R::ArrayPointer),
        Field("XRamTable", &R::XRamTable),
        Field("Format", &R::Format),
        Field("ChartYAxis", &R::ChartYAxis),
        Field("FormulaOffset", &R::FormulaOffset),
        ORVANE_BINDING_FIELDS(Offset),
        Field("InterpretArrAsNr", &R::InterpretArrAsNr, ","),
        Field("Precision", &R::Precision),
        Field("LimitMin", &R::LimitMin),
        Field("LimitMax", &R::LimitMax),
        Field("Increment", &R::Increment),
        Field("DisplayLBF", &R::DisplayLBF),
        Field("AlterValue", &R::AlterValue),
        Field("UserLevel", &R::UserLevel),
        Field("Log", &R::Log),
        Field("Locked", &R::Locked),
        Field("Alignment", &R::Alignment),
        Field("FormulaInput", &R::FormulaInput),
        ORVANE_BINDING_FIELDS(Input),
        Field("InputAsTimestamp", &R::InputAsTimestamp, ","),
        Field("InputAsTimeStampSince", &R::InputAsTimeStampSince, ","),
        Field("limitEditingEnabled", &R::limitEditingEnabled),
        Field("limitEditingWatch", &R::limitEditingWatch),
        Field("limitEditingFirstCondition", &R::limitEditingFirstCondition),
        Field("limitEditingFirstValue", &R::limitEditingFirstValue),
        Field("limitEditingSecondCondition", &R::limitEditingSecondCondition),
        Field("limitEditingSecondValue", &R::limitEditingSecondValue),
        Field("FormulaOutput", &R::FormulaOutput),
        ORVANE_BINDING_FIELDS(Output),
        Field("OutputIsTimestamp", &R::OutputIsTimestamp, ","),
        Field("TimeStampSince", &R::TimeStampSince, ","),
        Field("Timestamp24hourFormat", &R::Timestamp24hourFormat, ","),
        Field("TimestampToLocalTime", &R::TimestampToLocalTime, ","),
        Field("Left", &R::Left),
        Field("Top", &R::Top),
        Field("Width", &R::Width),
        Field("Height", &R::Height),
        Derived("Pen color", [](auto& r) -> auto& { return r.Pen.Color; }),
        Derived("Pen Width", [](auto& r) -> auto& { return r.Pen.Width; }),
        Derived("Pen Style", [](auto& r) -> auto& { return r.Pen.Style; }),
        Derived("Brush color", [](auto& r) -> auto& { return r.Brush.Color; }),
        Derived("Brush Style", [](auto& r) -> auto& { return r.Brush.Style; }),
        Derived("Font Name", [](auto& r) -> auto& { return r.Font.Name; }),
        Derived("Font Height", [](auto& r) -> auto& { return r.Font.Height; }),
        Derived("Font Size", [](auto& r) -> auto& { return r.Font.Size; }),
        Derived("Font Color", [](auto& r) -> auto& { return r.Font.Color; }),
        Derived("Font Style", [](auto& r) -> auto& { return r.Font.Style; }),
        Field("InformUserDeviceReboot", &R::InformUserDeviceReboot),
        Field("VerticalViewOfMultipleBytes", &R::VerticalViewOfMultipleBytes),
        Field("TextBox_WordWrap", &R::TextBox_WordWrap),
        Field("TextBox_Color", &R::TextBox_Color),
        Field("isTestModeOutputBit", &R::isTestModeOutputBit),
        Field("TestModeOutputBitNr", &R::TestModeOutputBitNr),
    };
    return fields;
}

#undef ORVANE_BINDING_FIELDS

QString CompareDescriptionLists(const TSetData& a, const TSetData& b) {
    // A changed list id is reported alone, and the list contents are then not compared.
    if (a.ValueDescriptionId != b.ValueDescriptionId)
        return QStringLiteral("ListID, ");
    // Each later check adds its own name, so differing Description and ColorList give
    // "ListDescription, ColorList, ".
    const TValueDescriptionList& x = *a.GeneralValueDescriptionList;
    const TValueDescriptionList& y = *b.GeneralValueDescriptionList;
    QString text;
    if (x.UseDescriptionAsInputList != y.UseDescriptionAsInputList) {
        text += QStringLiteral("UseDescriptionAsInputList, ");
    }
    if (x.UseRawValueInsteadOutputValue != y.UseRawValueInsteadOutputValue) {
        text += QStringLiteral("UseRawValueInsteadOutputValue, ");
    }
    if (x.Description != y.Description)
        text += QStringLiteral("ListDescription, ");
    if (x.ValueList != y.ValueList)
        text += QStringLiteral("ValueList, ");
    if (x.ColorList != y.ColorList)
        text += QStringLiteral("ColorList, ");
    return text;
}

// Exact comparison: only the two rows named Left and Top are excluded, and Width, Height and every
// other row can still be copied.
bool IsPositionField(const char* name) {
    return qstrcmp(name, "Left") == 0 || qstrcmp(name, "Top") == 0;
}

}  // namespace

void CopyNamedFields(TSetData& target, const TSetData& source, const QString& names) {
    // The match is a case-insensitive substring test, so one name can pull in others: "busaddress"
    // contains "address", so Address comes with BusAddress, and "addresstype" brings Address as
    // well. Case-insensitivity also lets the lower-case text of CompareRecord be passed in as it
    // is.
    for (const TComparedField& field : ComparedFields()) {
        if (!IsPositionField(field.name) &&
            names.contains(QLatin1String(field.name), Qt::CaseInsensitive))
            field.copy(target, source);
    }
}

// Each differing field adds its name and separator in table order, then the list differences
// follow, and everything is lowered; if only Width and the pen colour changed, the result is
// "width, pen color, ".
QString CompareRecord(const TSetData& oldRecord, const TSetData& newRecord) {
    QString text;
    for (const TComparedField& field : ComparedFields()) {
        if (field.differs(oldRecord, newRecord)) {
            text += QLatin1String(field.name) + QLatin1String(field.separator);
        }
    }
    text += CompareDescriptionLists(oldRecord, newRecord);
    return text.toLower();
}

}  // namespace orvane

#include "project/WatchElement.h"

#include "project/XmlFieldRows.h"

#include <array>
#include <cmath>
#include <cstring>
#include <functional>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace orvane {

namespace {

using TWatchRow = TXmlField<TSetData, TWatchElementContext>;
using KText = xmlkind::Text;
using KInt = xmlkind::Int;
using KByte = xmlkind::Byte;
using KWord = xmlkind::Word;
using KCardinal = xmlkind::Cardinal;
using KBoolWord = xmlkind::BoolWord;
using KBoolNumber = xmlkind::BoolNumber;
using KFloat = xmlkind::Float;
using KBusAddress = xmlkind::BusAddress;
using KColor = xmlkind::Color;

template <typename Kind, typename Access>
TWatchRow Field(const char* element, typename Kind::T defaultValue, Access access,
                TWrite rule = TWrite::WhenNotDefault) {
    return XmlField<Kind, TSetData, TWatchElementContext>(element, defaultValue, access, rule);
}

template <typename Kind, typename F>
TWatchRow Member(const char* element, typename Kind::T defaultValue, F TSetData::*member,
                 TWrite rule = TWrite::WhenNotDefault) {
    return XmlMember<Kind, TSetData, TWatchElementContext>(element, defaultValue, member, rule);
}

// A step of reading that stores nothing of its own.
TWatchRow AfterReading(std::function<void(TSetData&, const TWatchElementContext&)> step) {
    return {[step = std::move(step)](const TXmlReader&, TSetData& record,
                                     const TWatchElementContext& context) { step(record, context); },
            [](TXmlWriter&, TSetData&) {},
            {}};
}

// The three fields that bind one formula variable: reference, result and byte number.
void AddBinding(std::vector<TWatchRow>& rows, const char* ref, QString TSetData::*refMember,
                const char* result, QString TSetData::*resultMember, const char* byteNr,
                int TSetData::*byteNrMember) {
    rows.push_back(Member<KText>(ref, kNoReference, refMember));
    rows.push_back(Member<KText>(result, kNoReference, resultMember));
    rows.push_back(Member<KInt>(byteNr, -1, byteNrMember));
}

#define ORVANE_BINDINGS(rows, Prefix)                                                          \
    AddBinding(rows, #Prefix "XRef", &TSetData::Prefix##XRef, #Prefix "XResult",               \
               &TSetData::Prefix##XResult, #Prefix "XByteNr", &TSetData::Prefix##XByteNr);     \
    AddBinding(rows, #Prefix "YRef", &TSetData::Prefix##YRef, #Prefix "YResult",               \
               &TSetData::Prefix##YResult, #Prefix "YByteNr", &TSetData::Prefix##YByteNr);     \
    AddBinding(rows, #Prefix "ZRef", &TSetData::Prefix##ZRef, #Prefix "ZResult",               \
               &TSetData::Prefix##ZResult, #Prefix "ZByteNr", &TSetData::Prefix##ZByteNr)

// "HideWatchForUserLevelLessThan4", an older Boolean element, wins over the level.
TWatchRow UserLevelHidingRow() {
    TWatchRow level = Member<KByte>("HideWatchForUserLevelLessThan", 0,
                                    &TSetData::HideWatchForUserLevelLessThan);
    return {[read = level.read](const TXmlReader& reader, TSetData& record,
                                const TWatchElementContext& context) {
                if (reader.Bool("HideWatchForUserLevelLessThan4", false))
                    record.HideWatchForUserLevelLessThan = 4;
                else
                    read(reader, record, context);
            },
            level.write,
            {"HideWatchForUserLevelLessThan", "HideWatchForUserLevelLessThan4"}};
}

// Limited editing implies that the value may be altered; the watch itself is changed.
TWatchRow AlterValueRow() {
    TWatchRow plain = Member<KBoolWord>("AlterValue", false, &TSetData::AlterValue);
    return {plain.read,
            [write = plain.write](TXmlWriter& writer, TSetData& record) {
                if (record.limitEditingEnabled)
                    record.AlterValue = true;
                write(writer, record);
            },
            plain.elements};
}

void ReadValueDescription(const TXmlReader& reader, TSetData& record,
                          const TWatchElementContext& context) {
    record.ValueDescriptionId = reader.Int("ValueDescriptionId", -1);
    bool found = false;
    TValueDescriptionListPtr shared;
    if (context.SharedLists)
        shared = context.SharedLists->GetGeneralValueDescriptionListFromID(record.ValueDescriptionId,
                                                                           found);
    if (found) {
        record.GeneralValueDescriptionList = TDescriptionListLink::Shared(shared);
    } else {
        TValueDescriptionList own;
        own.ValueList = reader.Strings("ValueList");
        own.ColorList = reader.Strings("ColorList");
        own.UseDescriptionAsInputList = reader.Bool("UseDescriptionAsInputList", false);
        own.UseRawValueInsteadOutputValue = reader.Bool("UseRawValueInsteadOutputValue", false);
        record.GeneralValueDescriptionList = TDescriptionListLink::Own(own);
    }
    CheckValueList(record.GeneralValueDescriptionList->ValueList);
    CheckColorList(record.GeneralValueDescriptionList->ColorList);
}

void WriteValueDescription(TXmlWriter& writer, TSetData& record) {
    if (record.ValueDescriptionId != -1) {
        writer.Int("ValueDescriptionId", record.ValueDescriptionId);
        return;
    }
    TValueDescriptionList& own = *record.GeneralValueDescriptionList;
    CheckValueList(own.ValueList);
    CheckColorList(own.ColorList);
    if (!own.ValueList.isEmpty())
        writer.Strings("ValueList", own.ValueList);
    if (!own.ColorList.isEmpty())
        writer.Strings("ColorList", own.ColorList);
    if (own.UseDescriptionAsInputList)
        writer.BoolWord("UseDescriptionAsInputList", true);
    if (own.UseRawValueInsteadOutputValue)
        writer.BoolWord("UseRawValueInsteadOutputValue", true);
}

void SetOriginalGeometry(TSetData& record, const TWatchElementContext&) {
    record.OriginalLeft = record.Left;
    record.OriginalTop = record.Top;
    record.OriginalWidth = static_cast<std::uint32_t>(record.Width);
    record.OriginalHeight = static_cast<std::uint32_t>(record.Height);
}

void SetOriginalFont(TSetData& record, const TWatchElementContext&) {
    record.OriginalFontName = record.Font.Name;
    record.OriginalFontHeight = record.Font.Height;
    record.OriginalFontSize = record.Font.Size;
    record.OriginalFontStyle = record.Font.Style;
}

// The elements in writing order; the reader fills the fields in the same order.
std::vector<TWatchRow> BuildWatchRows() {
    using R = TSetData;
    const QString ramValue = QStringLiteral("ram value");
    std::vector<TWatchRow> rows{
        Member<KText>("WatchType", ramValue, &R::WatchType),
        Member<KText>("Reference", QStringLiteral("Unknown"), &R::Reference),
        Member<KText>("Description", QString(), &R::Description),
        Member<KInt>("WatchID", -1, &R::WatchID),
        AfterReading([](R& r, const TWatchElementContext&) { r.Address = 0; }),
        Member<KInt>("AddressType", 0, &R::AddressType),
        Member<KBoolNumber>("HideWatchWithoutReference", false, &R::HideWatchWithoutReference,
                            TWrite::Always),
        // The two hiding elements carry each other's field; stored projects rely on it.
        Member<KBoolWord>("HideWatchDeviceNotOnBus", false, &R::HideWatchWhenNotOnBus),
        Member<KBoolWord>("HideWatchWhenNotOnBus", false, &R::HideWatchDeviceNotOnBus),
        UserLevelHidingRow(),
        Member<KBoolNumber>("GrayOuWatchOnValue", false, &R::GrayOutWatchOnValue),
        Member<KInt>("GrayOuWatchValue", -1, &R::GrayOutWatchValue),
        Member<KBusAddress>("BusAddress", 0, &R::BusAddress),
        Member<KCardinal>("SettableDeviceAddr", 0, &R::SettableDeviceAddr),
        Member<KInt>("ArrayLength", 1, &R::ArrayLength),
        Member<KText>("ArrayFormula", kIdentityFormula, &R::ArrayFormula),
        Member<KText>("ArrayPointer", kNoReference, &R::ArrayPointer),
        Member<KBoolNumber>("XRamTable", false, &R::XRamTable),
        Member<KInt>("Format", 0, &R::Format, TWrite::Always),
        Member<KInt>("ChartYAxis", 1, &R::ChartYAxis),
        Member<KText>("FormulaOffset", kIdentityFormula, &R::FormulaOffset),
    };
    ORVANE_BINDINGS(rows, Offset);
    rows.push_back(Member<KBoolWord>("InterpretArrAsNr", false, &R::InterpretArrAsNr));
    rows.push_back(Member<KText>("FormulaInput", kIdentityFormula, &R::FormulaInput));
    ORVANE_BINDINGS(rows, Input);
    rows.insert(rows.end(), {
        Member<KBoolWord>("InputAsTimestamp", false, &R::InputAsTimestamp),
        Member<KWord>("InputAsTimeStampSince", 2000, &R::InputAsTimeStampSince),
        Member<KBoolNumber>("limitEditingEnabled", false, &R::limitEditingEnabled),
        Member<KText>("limitEditingWatch", kNoReference, &R::limitEditingWatch),
        Member<KInt>("limitEditingFirstCondition", -1, &R::limitEditingFirstCondition),
        Member<KInt>("limitEditingFirstValue", -1, &R::limitEditingFirstValue),
        Member<KInt>("limitEditingSecondCondition", -1, &R::limitEditingSecondCondition),
        Member<KInt>("limitEditingSecondValue", -1, &R::limitEditingSecondValue),
        Member<KText>("FormulaOutput", kIdentityFormula, &R::FormulaOutput),
    });
    ORVANE_BINDINGS(rows, Output);
    rows.insert(rows.end(), {
        Member<KBoolWord>("OutputIsTimestamp", false, &R::OutputIsTimestamp),
        Member<KWord>("TimeStampSince", 2000, &R::TimeStampSince),
        Member<KBoolNumber>("Timestamp24hourFormat", true, &R::Timestamp24hourFormat),
        Member<KBoolNumber>("TimestampToLocalTime", false, &R::TimestampToLocalTime),
        Member<KInt>("Precision", 0, &R::Precision),
        Member<KFloat>("LimitMin", kNoLimit, &R::LimitMin),
        Member<KFloat>("LimitMax", kNoLimit, &R::LimitMax),
        Member<KFloat>("Increment", 1.0, &R::Increment),
        Member<KBoolWord>("DisplayLBF", true, &R::DisplayLBF),
        AlterValueRow(),
        Member<KInt>("UserLevel", 0, &R::UserLevel),
        Member<KBoolWord>("Log", false, &R::Log),
        Member<KBoolWord>("Locked", false, &R::Locked),
        Member<KInt>("Alignment", 0, &R::Alignment),
        Member<KInt>("Left", 100, &R::Left),
        Member<KInt>("top", 100, &R::Top),
        Member<KInt>("width", 100, &R::Width),
        Member<KInt>("height", 100, &R::Height),
        AfterReading(SetOriginalGeometry),
        Field<KText>("FontName", QStringLiteral("Arial"), [](R& r) -> QString& { return r.Font.Name; }),
        Field<KInt>("FontHeight", -9, [](R& r) -> int& { return r.Font.Height; }),
        // The size decides the font: the height read before is recomputed from it.
        Field<KInt>("FontSize", 9, [](R& r) -> int& { return r.Font.Size; }),
        AfterReading([](R& r, const TWatchElementContext& context) {
            r.Font.Height = FontHeightForSize(r.Font.Size, context.PixelsPerInch);
        }),
        Field<KInt>("FontStyle", 0, [](R& r) -> int& { return r.Font.Style; }),
        Field<KColor>("FontColor", kColorBlack, [](R& r) -> TColor& { return r.Font.Color; }),
        AfterReading(SetOriginalFont),
        Field<KColor>("ShapePenColor", kColorBlack, [](R& r) -> TColor& { return r.Pen.Color; }),
        Field<KInt>("ShapePenStyle", 0, [](R& r) -> int& { return r.Pen.Style; }),
        Field<KInt>("ShapePenWidth", 1, [](R& r) -> int& { return r.Pen.Width; }),
        Field<KColor>("ShapeBrushColor", kColorBlack, [](R& r) -> TColor& { return r.Brush.Color; }),
        Field<KInt>("ShapeBrushStyle", 0, [](R& r) -> int& { return r.Brush.Style; }),
        Member<KBoolWord>("InformUserDeviceReboot", false, &R::InformUserDeviceReboot),
        TWatchRow{ReadValueDescription, WriteValueDescription,
                  {"ValueDescriptionId", "ValueList", "ColorList", "UseDescriptionAsInputList",
                   "UseRawValueInsteadOutputValue"}},
        Member<KBoolWord>("VerticalViewOfMultipleBytes", false, &R::VerticalViewOfMultipleBytes),
        Member<KBoolWord>("TextBox_WordWrap", true, &R::TextBox_WordWrap),
        Member<KColor>("TextBox_Color", kColorWhite, &R::TextBox_Color),
        Member<KBoolWord>("TestMode_WatchIsTestModeOutputBit", false, &R::isTestModeOutputBit,
                          TWrite::Always),
        Member<KInt>("TestMode_TestModeOutputBitNr", 0, &R::TestModeOutputBitNr, TWrite::Always),
    });
    return rows;
}

#undef ORVANE_BINDINGS

const std::vector<TWatchRow>& WatchRows() {
    static const std::vector<TWatchRow> rows = BuildWatchRows();
    return rows;
}

constexpr std::size_t kMaxSlots = 128;

// Every element a watch may hold, each with a slot number, in file order.
class TSlotTable {
public:
    TSlotTable() {
        for (const TWatchRow& row : WatchRows()) {
            rowBase_.push_back(names_.size());
            for (const char* name : row.elements) {
                byName_.emplace(name, static_cast<int>(names_.size()));
                names_.push_back(name);
            }
        }
        if (names_.size() > kMaxSlots)
            std::abort();  // the table outgrew the reader's slots
    }
    const std::vector<const char*>& Names() const { return names_; }
    // The slot of a row's first element.
    std::size_t RowBase(std::size_t row) const { return rowBase_[row]; }
    int SlotOf(std::string_view name) const {
        const auto found = byName_.find(name);
        return found == byName_.end() ? -1 : found->second;
    }

private:
    std::vector<const char*> names_;
    std::vector<std::size_t> rowBase_;
    std::unordered_map<std::string_view, int> byName_;
};

const TSlotTable& Slots() {
    static const TSlotTable table;
    return table;
}

// Finds a watch's children in one pass over them. A file written by the program holds
// them in table order, so each child is matched by looking ahead from the last match;
// any other order falls back to a lookup by name. The first element of a name counts.
class TIndexedReader : public TXmlReader {
public:
    TIndexedReader(pugi::xml_node watch, const TSlotTable& table, const std::vector<TWatchRow>& rows)
        : TXmlReader(watch), table_(table), rows_(rows) {
        const std::vector<const char*>& names = table.Names();
        std::size_t next = 0;
        for (pugi::xml_node child = watch.first_child(); child; child = child.next_sibling()) {
            if (child.type() != pugi::node_element)
                continue;
            const char* name = child.name();
            std::size_t slot = next;
            while (slot < names.size() && (names[slot][0] != name[0] || std::strcmp(names[slot], name) != 0))
                ++slot;
            if (slot < names.size()) {
                next = slot + 1;
            } else {
                const int found = table.SlotOf(name);
                if (found < 0)
                    continue;
                slot = static_cast<std::size_t>(found);
            }
            if (!slots_[slot])
                slots_[slot] = child;
        }
    }

    // The row about to read: its own elements are found without a lookup. False when the
    // row reads elements and none of them is there.
    bool SetRow(std::size_t row) {
        rowBase_ = table_.RowBase(row);
        rowElements_ = &rows_[row].elements;
        bool present = rowElements_->empty();
        for (std::size_t k = 0; k < rowElements_->size() && !present; ++k)
            present = static_cast<bool>(slots_[rowBase_ + k]);
        return present;
    }

protected:
    pugi::xml_node Find(const char* name) const override {
        for (std::size_t k = 0; rowElements_ && k < rowElements_->size(); ++k) {
            if ((*rowElements_)[k] == name)
                return slots_[rowBase_ + k];
        }
        const int slot = table_.SlotOf(name);
        return slot < 0 ? pugi::xml_node() : slots_[static_cast<std::size_t>(slot)];
    }

private:
    const TSlotTable& table_;
    const std::vector<TWatchRow>& rows_;
    std::array<pugi::xml_node, kMaxSlots> slots_{};
    std::size_t rowBase_ = 0;
    const std::vector<const char*>* rowElements_ = nullptr;
};

}  // namespace

int FontHeightForSize(int size, int pixelsPerInch) {
    return -static_cast<int>(std::lround(static_cast<double>(size) * pixelsPerInch / 72.0));
}

namespace {

// Reads the rows in order; `all` also runs the rows whose elements are absent.
void ReadRows(pugi::xml_node watch, TSetData& record, const TWatchElementContext& context, bool all) {
    const std::vector<TWatchRow>& rows = WatchRows();
    TIndexedReader reader(watch, Slots(), rows);
    for (std::size_t row = 0; row < rows.size(); ++row) {
        if (reader.SetRow(row) || all)
            rows[row].read(reader, record, context);
    }
}

// What an empty "Watch" reads as: the start of every watch read.
const TSetData& FileDefaults() {
    static const TSetData defaults = [] {
        TSetData record;
        pugi::xml_document document;
        ReadRows(document.append_child("Watch"), record, {}, true);
        return record;
    }();
    return defaults;
}

}  // namespace

void XMLReadWatch(pugi::xml_node watch, TSetData& record, const TWatchElementContext& context) {
    record = FileDefaults();
    ReadRows(watch, record, context, false);
}

void XMLWriteWatch(pugi::xml_node watch, TSetData& record) {
    TXmlWriter writer(watch, TXmlWriter::TMode::Append);
    WriteFields(WatchRows(), writer, record);
}

}  // namespace orvane

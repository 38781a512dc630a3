#include "project/WatchElement.h"

#include "project/XmlFieldRows.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <new>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace orvane {

namespace {

using TWatchField = TXmlField<TSetData, TWatchElementContext>;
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

// Where an element's text comes from: the element and its slot, and the texts read
// before (when they are kept).
struct TTextSource {
    const char* element;
    std::size_t slot;
    TXmlTextCache* texts;
};

// Stores one element's non-empty text in its field: a plain function per field, so a
// watch is read without a lookup or a call through std::function per element.
using TTextRead = void (*)(TSetData& record, std::string_view text, const TTextSource& source);

struct TWatchRow {
    TWatchField field;
    TTextRead readText = nullptr;  // rows of a single element that go straight to a field
};

// A text shares the one read before in its slot when it is the same.
template <typename Kind>
typename Kind::T FromText(std::string_view text, const TTextSource& source) {
    if constexpr (std::is_same_v<Kind, KText>) {
        if (source.texts)
            return source.texts->Text(source.slot, text);
    }
    return Kind::FromUtf8(text, source.element);
}

template <typename Kind, auto member>
void ReadMemberText(TSetData& record, std::string_view text, const TTextSource& source) {
    record.*member = FromText<Kind>(text, source);
}

template <typename Kind, auto part, auto member>
void ReadPartText(TSetData& record, std::string_view text, const TTextSource& source) {
    (record.*part).*member = FromText<Kind>(text, source);
}

template <typename Kind, auto member>
TWatchRow Member(const char* element, typename Kind::T defaultValue,
                 TWrite rule = TWrite::WhenNotDefault) {
    return {XmlMember<Kind, TSetData, TWatchElementContext>(element, defaultValue, member, rule),
            &ReadMemberText<Kind, member>};
}

// A field of the record's pen, brush or font.
template <typename Kind, auto part, auto member>
TWatchRow Part(const char* element, typename Kind::T defaultValue) {
    const auto access = [](TSetData& record) -> auto& { return (record.*part).*member; };
    return {XmlField<Kind, TSetData, TWatchElementContext>(element, defaultValue, access,
                                                          TWrite::WhenNotDefault),
            &ReadPartText<Kind, part, member>};
}

// A step of reading that stores nothing of its own.
TWatchRow AfterReading(void (*step)(TSetData&, const TWatchElementContext&)) {
    return {{[step](const TXmlReader&, TSetData& record, const TWatchElementContext& context) {
                 step(record, context);
             },
             [](TXmlWriter&, TSetData&) {},
             {}}};
}

// The three fields that bind one formula variable: reference, result and byte number.
template <auto refMember, auto resultMember, auto byteNrMember>
void AddBinding(std::vector<TWatchRow>& rows, const char* ref, const char* result,
                const char* byteNr) {
    rows.push_back(Member<KText, refMember>(ref, kNoReference));
    rows.push_back(Member<KText, resultMember>(result, kNoReference));
    rows.push_back(Member<KInt, byteNrMember>(byteNr, -1));
}

#define ORVANE_BINDING(rows, Prefix, Axis)                                                     \
    AddBinding<&TSetData::Prefix##Axis##Ref, &TSetData::Prefix##Axis##Result,                  \
               &TSetData::Prefix##Axis##ByteNr>(rows, #Prefix #Axis "Ref",                     \
                                                #Prefix #Axis "Result", #Prefix #Axis "ByteNr")
#define ORVANE_BINDINGS(rows, Prefix)                                                          \
    ORVANE_BINDING(rows, Prefix, X);                                                           \
    ORVANE_BINDING(rows, Prefix, Y);                                                           \
    ORVANE_BINDING(rows, Prefix, Z)

// "HideWatchForUserLevelLessThan4", an older Boolean element, wins over the level.
TWatchRow UserLevelHidingRow() {
    TWatchField level = Member<KByte, &TSetData::HideWatchForUserLevelLessThan>(
                            "HideWatchForUserLevelLessThan", 0)
                            .field;
    return {{[read = level.read](const TXmlReader& reader, TSetData& record,
                                 const TWatchElementContext& context) {
                 if (reader.Bool("HideWatchForUserLevelLessThan4", false))
                     record.HideWatchForUserLevelLessThan = 4;
                 else
                     read(reader, record, context);
             },
             level.write,
             {"HideWatchForUserLevelLessThan", "HideWatchForUserLevelLessThan4"}}};
}

// Limited editing implies that the value may be altered; the watch itself is changed.
TWatchRow AlterValueRow() {
    TWatchRow plain = Member<KBoolWord, &TSetData::AlterValue>("AlterValue", false);
    plain.field.write = [write = plain.field.write](TXmlWriter& writer, TSetData& record) {
        if (record.limitEditingEnabled)
            record.AlterValue = true;
        write(writer, record);
    };
    return plain;
}

// The lines of a watch's own lists, kept over the watches of a load.
enum : std::size_t { kValueLines, kColorLines };
TXmlTextCache* KeptLines(const TWatchElementContext& context, std::size_t list) {
    return context.Texts ? &context.Texts->Lines(list) : nullptr;
}

void ReadValueDescription(const TXmlReader& reader, TSetData& record,
                          const TWatchElementContext& context) {
    record.ValueDescriptionId = reader.Int("ValueDescriptionId", -1);
    bool found = false;
    TValueDescriptionListPtr shared;
    if (context.SharedLists && record.ValueDescriptionId != -1)
        shared = context.SharedLists->GetGeneralValueDescriptionListFromID(record.ValueDescriptionId,
                                                                           found);
    if (found) {
        record.GeneralValueDescriptionList = TDescriptionListLink::Shared(shared);
    } else {
        // A list of the watch's own, filled in place.
        if (record.GeneralValueDescriptionList.IsShared())
            record.GeneralValueDescriptionList = TDescriptionListLink();
        TValueDescriptionList& own = *record.GeneralValueDescriptionList;
        own = TValueDescriptionList();
        own.ValueList = reader.Strings("ValueList", KeptLines(context, kValueLines));
        own.ColorList = reader.Strings("ColorList", KeptLines(context, kColorLines));
        own.UseDescriptionAsInputList = reader.Bool("UseDescriptionAsInputList", false);
        own.UseRawValueInsteadOutputValue = reader.Bool("UseRawValueInsteadOutputValue", false);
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
        Member<KText, &R::WatchType>("WatchType", ramValue),
        Member<KText, &R::Reference>("Reference", QStringLiteral("Unknown")),
        Member<KText, &R::Description>("Description", QString()),
        Member<KInt, &R::WatchID>("WatchID", -1),
        AfterReading([](R& r, const TWatchElementContext&) { r.Address = 0; }),
        Member<KInt, &R::AddressType>("AddressType", 0),
        Member<KBoolNumber, &R::HideWatchWithoutReference>("HideWatchWithoutReference", false,
                                                           TWrite::Always),
        // The two hiding elements carry each other's field; stored projects rely on it.
        Member<KBoolWord, &R::HideWatchWhenNotOnBus>("HideWatchDeviceNotOnBus", false),
        Member<KBoolWord, &R::HideWatchDeviceNotOnBus>("HideWatchWhenNotOnBus", false),
        UserLevelHidingRow(),
        Member<KBoolNumber, &R::GrayOutWatchOnValue>("GrayOuWatchOnValue", false),
        Member<KInt, &R::GrayOutWatchValue>("GrayOuWatchValue", -1),
        Member<KBusAddress, &R::BusAddress>("BusAddress", 0),
        Member<KCardinal, &R::SettableDeviceAddr>("SettableDeviceAddr", 0),
        Member<KInt, &R::ArrayLength>("ArrayLength", 1),
        Member<KText, &R::ArrayFormula>("ArrayFormula", kIdentityFormula),
        Member<KText, &R::ArrayPointer>("ArrayPointer", kNoReference),
        Member<KBoolNumber, &R::XRamTable>("XRamTable", false),
        Member<KInt, &R::Format>("Format", 0, TWrite::Always),
        Member<KInt, &R::ChartYAxis>("ChartYAxis", 1),
        Member<KText, &R::FormulaOffset>("FormulaOffset", kIdentityFormula),
    };
    ORVANE_BINDINGS(rows, Offset);
    rows.push_back(Member<KBoolWord, &R::InterpretArrAsNr>("InterpretArrAsNr", false));
    rows.push_back(Member<KText, &R::FormulaInput>("FormulaInput", kIdentityFormula));
    ORVANE_BINDINGS(rows, Input);
    rows.insert(rows.end(), {
        Member<KBoolWord, &R::InputAsTimestamp>("InputAsTimestamp", false),
        Member<KWord, &R::InputAsTimeStampSince>("InputAsTimeStampSince", 2000),
        Member<KBoolNumber, &R::limitEditingEnabled>("limitEditingEnabled", false),
        Member<KText, &R::limitEditingWatch>("limitEditingWatch", kNoReference),
        Member<KInt, &R::limitEditingFirstCondition>("limitEditingFirstCondition", -1),
        Member<KInt, &R::limitEditingFirstValue>("limitEditingFirstValue", -1),
        Member<KInt, &R::limitEditingSecondCondition>("limitEditingSecondCondition", -1),
        Member<KInt, &R::limitEditingSecondValue>("limitEditingSecondValue", -1),
        Member<KText, &R::FormulaOutput>("FormulaOutput", kIdentityFormula),
    });
    ORVANE_BINDINGS(rows, Output);
    rows.insert(rows.end(), {
        Member<KBoolWord, &R::OutputIsTimestamp>("OutputIsTimestamp", false),
        Member<KWord, &R::TimeStampSince>("TimeStampSince", 2000),
        Member<KBoolNumber, &R::Timestamp24hourFormat>("Timestamp24hourFormat", true),
        Member<KBoolNumber, &R::TimestampToLocalTime>("TimestampToLocalTime", false),
        Member<KInt, &R::Precision>("Precision", 0),
        Member<KFloat, &R::LimitMin>("LimitMin", kNoLimit),
        Member<KFloat, &R::LimitMax>("LimitMax", kNoLimit),
        Member<KFloat, &R::Increment>("Increment", 1.0),
        Member<KBoolWord, &R::DisplayLBF>("DisplayLBF", true),
        AlterValueRow(),
        Member<KInt, &R::UserLevel>("UserLevel", 0),
        Member<KBoolWord, &R::Log>("Log", false),
        Member<KBoolWord, &R::Locked>("Locked", false),
        Member<KInt, &R::Alignment>("Alignment", 0),
        Member<KInt, &R::Left>("Left", 100),
        Member<KInt, &R::Top>("top", 100),
        Member<KInt, &R::Width>("width", 100),
        Member<KInt, &R::Height>("height", 100),
        AfterReading(SetOriginalGeometry),
        Part<KText, &R::Font, &TFontData::Name>("FontName", QStringLiteral("Arial")),
        Part<KInt, &R::Font, &TFontData::Height>("FontHeight", -9),
        // The size decides the font: the height read before is recomputed from it.
        Part<KInt, &R::Font, &TFontData::Size>("FontSize", 9),
        AfterReading([](R& r, const TWatchElementContext& context) {
            r.Font.Height = FontHeightForSize(r.Font.Size, context.PixelsPerInch);
        }),
        Part<KInt, &R::Font, &TFontData::Style>("FontStyle", 0),
        Part<KColor, &R::Font, &TFontData::Color>("FontColor", kColorBlack),
        AfterReading(SetOriginalFont),
        Part<KColor, &R::Pen, &TPenData::Color>("ShapePenColor", kColorBlack),
        Part<KInt, &R::Pen, &TPenData::Style>("ShapePenStyle", 0),
        Part<KInt, &R::Pen, &TPenData::Width>("ShapePenWidth", 1),
        Part<KColor, &R::Brush, &TBrushData::Color>("ShapeBrushColor", kColorBlack),
        Part<KInt, &R::Brush, &TBrushData::Style>("ShapeBrushStyle", 0),
        Member<KBoolWord, &R::InformUserDeviceReboot>("InformUserDeviceReboot", false),
        TWatchRow{{ReadValueDescription, WriteValueDescription,
                   {"ValueDescriptionId", "ValueList", "ColorList", "UseDescriptionAsInputList",
                    "UseRawValueInsteadOutputValue"}}},
        Member<KBoolWord, &R::VerticalViewOfMultipleBytes>("VerticalViewOfMultipleBytes", false),
        Member<KBoolWord, &R::TextBox_WordWrap>("TextBox_WordWrap", true),
        Member<KColor, &R::TextBox_Color>("TextBox_Color", kColorWhite),
        Member<KBoolWord, &R::isTestModeOutputBit>("TestMode_WatchIsTestModeOutputBit", false,
                                                   TWrite::Always),
        Member<KInt, &R::TestModeOutputBitNr>("TestMode_TestModeOutputBitNr", 0, TWrite::Always),
    });
    return rows;
}

#undef ORVANE_BINDINGS
#undef ORVANE_BINDING

const std::vector<TWatchRow>& WatchRows() {
    static const std::vector<TWatchRow> rows = BuildWatchRows();
    return rows;
}

constexpr std::size_t kMaxSlots = 128;

// Up to eight characters of a name as one number.
std::uint64_t Chars(const char* text, std::size_t count) {
    std::uint64_t chars = 0;
    if (count >= sizeof chars) {
        std::memcpy(&chars, text, sizeof chars);  // one load
        return chars;
    }
    for (std::size_t i = 0; i < count; ++i)
        chars = chars << 8 | static_cast<unsigned char>(text[i]);
    return chars;
}

// A name as its length and its first and last eight characters, which tell the table's
// names apart (the X, Y and Z of a binding sit in both); up to 16 characters that is the
// whole name.
struct TNameKey {
    std::uint64_t head = 0, tail = 0;
    std::size_t size = 0;
    bool operator==(const TNameKey&) const = default;

    explicit TNameKey(std::string_view name) : size(name.size()) {
        const std::size_t last = size > 8 ? size - 8 : 0;
        head = Chars(name.data(), size);
        tail = Chars(name.data() + last, size - last);
    }
    bool Whole() const { return size <= 16; }
    std::size_t Hash() const {
        return (head * 0x9E3779B97F4A7C15u) ^ (tail * 0xC2B2AE3D27D4EB4Fu) ^ size;
    }
};

// Every element a watch may hold, each with a slot number, in file order; a name is
// found by its hash in a table twice the slots' size.
class TSlotTable {
public:
    TSlotTable() {
        const std::vector<TWatchRow>& rows = WatchRows();
        buckets_.fill(kEmpty);
        for (std::size_t row = 0; row < rows.size(); ++row) {
            rowBase_.push_back(names_.size());
            if (rows[row].field.elements.empty())
                steps_.push_back(row);
            for (const char* name : rows[row].field.elements)
                Add(name, row);
        }
    }
    const char* Name(std::size_t slot) const { return names_[slot].data(); }
    // The slot of a row's first element.
    std::size_t RowBase(std::size_t row) const { return rowBase_[row]; }
    // The row that reads a slot's element.
    std::size_t RowOf(std::size_t slot) const { return rowOf_[slot]; }
    // The rows without elements of their own, in order: steps that follow from the
    // fields read before them.
    const std::vector<std::size_t>& Steps() const { return steps_; }
    // The slot of the name; -1 for a foreign name.
    int SlotOf(std::string_view name) const {
        const TNameKey key(name);
        for (std::size_t bucket = key.Hash() >> kBucketShift;; bucket = (bucket + 1) % kBuckets) {
            const std::uint8_t slot = buckets_[bucket];
            if (slot == kEmpty)
                return -1;
            if (keys_[slot] == key && (key.Whole() || names_[slot] == name))
                return slot;
        }
    }

private:
    static constexpr std::size_t kBuckets = 8 * kMaxSlots;
    static constexpr int kBucketShift = 54;  // the top ten bits pick a bucket
    static_assert(kBuckets == std::size_t{1} << (64 - kBucketShift));
    static constexpr std::uint8_t kEmpty = 0xFF;

    void Add(const char* name, std::size_t row) {
        if (names_.size() == kMaxSlots || SlotOf(name) >= 0)
            std::abort();  // the table outgrew the reader's slots, or repeats a name
        std::size_t bucket = TNameKey(name).Hash() >> kBucketShift;
        while (buckets_[bucket] != kEmpty)
            bucket = (bucket + 1) % kBuckets;
        buckets_[bucket] = static_cast<std::uint8_t>(names_.size());
        names_.push_back(name);
        keys_.emplace_back(name);
        rowOf_.push_back(row);
    }

    std::array<std::uint8_t, kBuckets> buckets_;
    std::vector<std::string_view> names_;
    std::vector<TNameKey> keys_;
    std::vector<std::size_t> rowBase_;
    std::vector<std::size_t> rowOf_;
    std::vector<std::size_t> steps_;
};

const TSlotTable& Slots() {
    static const TSlotTable table;
    return table;
}

// Finds a watch's children in one pass over them, each in the slot of its name; the
// first element of a name counts.
class TSlotReader : public TXmlReader {
public:
    TSlotReader(pugi::xml_node watch, const TSlotTable& table) : TXmlReader(watch), table_(table) {
        for (pugi::xml_node child = watch.first_child();; child = child.next_sibling()) {
            const char* name = child.name();
            if (!*name) {
                if (!child)
                    break;
                continue;  // text and comments
            }
            const int found = table.SlotOf(name);
            if (found < 0 || Filled(static_cast<std::size_t>(found)) ||
                child.type() != pugi::node_element)
                continue;
            const auto slot = static_cast<std::uint8_t>(found);
            filled_[slot / 64] |= std::uint64_t{1} << slot % 64;
            new (&slots_[slot].node) pugi::xml_node(child);
            inOrder_ = inOrder_ && (count_ == 0 || present_[count_ - 1] < slot);
            present_[count_++] = slot;
        }
        if (!inOrder_)
            std::sort(present_.begin(), present_.begin() + static_cast<std::ptrdiff_t>(count_));
    }

    // The slots that hold an element, in table order.
    const std::uint8_t* begin() const { return present_.data(); }
    const std::uint8_t* end() const { return present_.data() + count_; }

    pugi::xml_node Slot(std::size_t slot) const {
        return Filled(slot) ? slots_[slot].node : pugi::xml_node();
    }

    // The row about to read through Find: its own elements are found without a lookup.
    void SetRow(std::size_t base, const std::vector<const char*>& elements) {
        rowBase_ = base;
        rowElements_ = &elements;
    }

protected:
    pugi::xml_node Find(const char* name) const override {
        for (std::size_t k = 0; rowElements_ && k < rowElements_->size(); ++k) {
            if ((*rowElements_)[k] == name)
                return Slot(rowBase_ + k);
        }
        const int slot = table_.SlotOf(name);
        return slot < 0 ? pugi::xml_node() : Slot(static_cast<std::size_t>(slot));
    }

private:
    bool Filled(std::size_t slot) const { return filled_[slot / 64] >> slot % 64 & 1; }

    const TSlotTable& table_;
    std::size_t rowBase_ = 0;
    const std::vector<const char*>* rowElements_ = nullptr;
    // Only the slots marked filled hold a node: the others are never set up (a node
    // made by pugixml's constructor costs a call each).
    union TNodeSlot {
        TNodeSlot() {}
        pugi::xml_node node;
    };
    std::array<std::uint64_t, kMaxSlots / 64> filled_{};
    std::array<TNodeSlot, kMaxSlots> slots_;
    std::array<std::uint8_t, kMaxSlots> present_;
    std::size_t count_ = 0;
    bool inOrder_ = true;
};

}  // namespace

int FontHeightForSize(int size, int pixelsPerInch) {
    return -static_cast<int>(std::lround(static_cast<double>(size) * pixelsPerInch / 72.0));
}

namespace {

// Reads the watch over a record that holds the file's defaults, in table order: the
// elements there are, then the steps that follow from them. An absent or empty element
// leaves its field alone.
void ReadPresentRows(pugi::xml_node watch, TSetData& record, const TWatchElementContext& context) {
    const std::vector<TWatchRow>& rows = WatchRows();
    const TSlotTable& table = Slots();
    TSlotReader reader(watch, table);
    std::string joined;
    std::size_t groupRead = rows.size();  // the last row of several elements read
    for (const std::size_t slot : reader) {
        const std::size_t row = table.RowOf(slot);
        const TWatchRow& current = rows[row];
        if (current.readText) {
            const std::string_view text = ElementUtf8(reader.Slot(slot), joined);
            if (!text.empty())
                current.readText(record, text, {table.Name(slot), slot, context.Texts});
        } else if (row != groupRead) {
            groupRead = row;
            reader.SetRow(table.RowBase(row), current.field.elements);
            current.field.read(reader, record, context);
        }
    }
    for (const std::size_t step : table.Steps())
        rows[step].field.read(reader, record, context);
}

// Every row through its reader, which stores the default for an absent element.
void ReadAllRows(pugi::xml_node watch, TSetData& record) {
    const std::vector<TWatchRow>& rows = WatchRows();
    const TSlotTable& table = Slots();
    TSlotReader reader(watch, table);
    for (std::size_t row = 0; row < rows.size(); ++row) {
        reader.SetRow(table.RowBase(row), rows[row].field.elements);
        rows[row].field.read(reader, record, {});
    }
}

// What an empty "Watch" reads as: the start of every watch read.
const TSetData& FileDefaults() {
    static const TSetData defaults = [] {
        TSetData record;
        pugi::xml_document document;
        ReadAllRows(document.append_child("Watch"), record);
        return record;
    }();
    return defaults;
}

}  // namespace

TSetData XMLReadWatch(pugi::xml_node watch, const TWatchElementContext& context) {
    TSetData record(FileDefaults());
    ReadPresentRows(watch, record, context);
    return record;
}

void XMLReadWatch(pugi::xml_node watch, TSetData& record, const TWatchElementContext& context) {
    record = XMLReadWatch(watch, context);
}

void XMLWriteWatch(pugi::xml_node watch, TSetData& record) {
    TXmlWriter writer(watch, TXmlWriter::TMode::Append);
    for (const TWatchRow& row : WatchRows())
        row.field.write(writer, record);
}

}  // namespace orvane

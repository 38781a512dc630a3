/*
 * Converts a watch record to and from one text line through one table of rows, one row per field
 * in line order. Each row pairs a read and a write function built from a field kind (LInt, LFlag,
 * LColor and so on) and a member access. WatchToLine walks the rows writing each field plus a
 * comma, then the value description id and the value and colour lists, each ended by ";".
 * LineToWatch walks the same rows over a TFieldReader, skipping or consuming rows by their TLegacy
 * mark, then reads the id and, unless it names a shared list, the two lists. A malformed field
 * throws TLineFieldError carrying the counter in TReadState, which LineToWatch turns into its
 * failure text.
 */
#include "project/WatchLine.h"

#include "project/ColorNames.h"
#include "project/ProjectValueText.h"
#include "watches/WatchReference.h"
#include "watches/WatchTypes.h"

#include <algorithm>
#include <array>
#include <functional>
#include <limits>
#include <utility>
#include <vector>

namespace orvane {

namespace {

// Tokens of protected texts, in the order they are undone.
const std::array<std::pair<QString, QString>, 5> kProtections{{
    {QStringLiteral("/comma/"), QStringLiteral(",")},
    {QStringLiteral("/semicolon/"), QStringLiteral(";")},
    {QStringLiteral("/tab/"), QStringLiteral("\t")},
    {QStringLiteral("/lf/"), QStringLiteral("\n")},
    {QStringLiteral("/cr/"), QStringLiteral("\r")},
}};

// Replaces each chosen character by its token, in the order the indexes are given; the indexes
// point into kProtections, so 0 is the comma and 1 the semicolon.
QString Protect(QString text, std::initializer_list<int> tokens) {
    for (const int token : tokens)
        text.replace(kProtections[token].second, kProtections[token].first);
    return text;
}

// Protects exactly the characters that end a field in TFieldReader (comma, tab, line feed) plus
// the carriage return; a semicolon stays, so "a,b" is written "a/comma/b".
QString ProtectField(const QString& text) {
    return Protect(text, {0, 2, 3, 4});
}

// List entries are split only at commas and cut at a semicolon, so only these two are protected;
// tabs and line breaks are written as they are.
QString ProtectListEntry(const QString& text) {
    return Protect(text, {0, 1});
}

// Undoes all five tokens whichever were protected, so one call serves both fields and list
// entries.
QString Unprotect(QString text) {
    for (const auto& [token, character] : kProtections)
        text.replace(token, character);
    return text;
}

// Carries the 1-based field number of the line; LineToWatch catches it and reports it as "field
// N".
struct TLineFieldError {
    int field;
};

// Fields of a line: leading blanks and tabs are skipped; a field ends at ",", a tab, a
// line feed or the end; the comma after it is taken.
class TFieldReader {
public:
    explicit TFieldReader(QStringView line) : line_(line) {}

    // Example: "  12 ,x" gives "12 " (trailing blanks are kept), then "x". A tab that ends a field
    // is left and skipped as a leading blank by the next call; a line feed is left in place, so
    // every later call returns an empty field.
    QString Next() {
        while (pos_ < line_.size() && (line_[pos_] == u' ' || line_[pos_] == u'\t')) ++pos_;
        const qsizetype start = pos_;
        while (pos_ < line_.size() && line_[pos_] != u',' && line_[pos_] != u'\t' &&
               line_[pos_] != u'\n')
            ++pos_;
        const QString field = line_.mid(start, pos_ - start).toString();
        if (pos_ < line_.size() && line_[pos_] == u',')
            ++pos_;
        return field;
    }
    // The text up to the next ";" (or the end), which is passed over.
    QStringView UpToSemicolon() {
        // Searches from the current position, so it is called only after all comma fields are
        // read; with no ";" left the rest of the line is taken.
        const qsizetype end = line_.indexOf(u';', pos_);
        const qsizetype stop = end < 0 ? line_.size() : end;
        const QStringView part = line_.mid(pos_, stop - pos_);
        // The min keeps the position at the line's size when the part ran to the end, where stop +
        // 1 would pass it.
        pos_ = std::min(stop + 1, line_.size());
        return part;
    }

private:
    QStringView line_;
    qsizetype pos_ = 0;
};

// Shared by all rows of one LineToWatch call: field counts the rows passed, and the two flags hold
// list settings until ReadValueDescription knows which list they belong to.
struct TReadState {
    const TWatchLineContext& context;
    int field = 0;
    bool useDescriptionAsInputList = false;
    bool useRawValueInsteadOutputValue = false;
};

// Scroll offsets added to Left and Top on writing; reading never subtracts them.
struct TWriteState {
    int scrollLeft = 0;
    int scrollTop = 0;
};

[[noreturn]] void Fail(const TReadState& state) {
    throw TLineFieldError{state.field};
}

// Text that ParseInteger rejects, or that lies outside minimum..maximum, throws with the current
// field number.
qint64 IntegerField(const QString& text, const TReadState& state, qint64 minimum, qint64 maximum) {
    const auto value = ParseInteger(text, minimum, maximum);
    if (!value)
        Fail(state);
    return *value;
}

// How each kind of field is read and written.
struct LText {
    using T = QString;
    static T Read(const QString& f, TReadState&) { return f; }
    static QString Write(const T& v) { return v; }
};
struct LLower : LText {
    static T Read(const QString& f, TReadState&) { return f.toLower(); }
};
struct LUpper : LText {
    static T Read(const QString& f, TReadState&) { return f.toUpper(); }
};
struct LProtected {
    using T = QString;
    static T Read(const QString& f, TReadState&) { return Unprotect(f); }
    static QString Write(const T& v) { return ProtectField(v); }
};
struct LReference : LText {
    // An unset reference stays "-"; a set one is corrected to a watch on the screen.
    static T Read(const QString& f, TReadState& s) {
        if (!IsReferenceSet(f))
            return kNoReference;
        if (!s.context.ActiveElements)
            return f;
        return CorrectReference(f, *s.context.ActiveElements, s.context.ReferenceHost);
    }
};
struct LInt {
    using T = int;
    static T Read(const QString& f, TReadState& s) {
        return static_cast<int>(IntegerField(f, s, INT32_MIN, INT32_MAX));
    }
    static QString Write(T v) { return QString::number(v); }
};
template <typename Unsigned>
struct LSaturated {
    using T = Unsigned;
    // Accepts any 64-bit integer and clamps it instead of failing: for std::uint8_t, "300" reads
    // as 255 and "-5" as 0.
    static T Read(const QString& f, TReadState& s) {
        const qint64 value = IntegerField(f, s, INT64_MIN, INT64_MAX);
        return static_cast<T>(std::clamp<qint64>(value, 0, std::numeric_limits<T>::max()));
    }
    static QString Write(T v) { return QString::number(v); }
};
struct LCardinal {
    using T = std::uint32_t;
    // Negative values are accepted and wrap on the cast to uint32: "-1" reads as 4294967295.
    static T Read(const QString& f, TReadState& s) {
        return static_cast<T>(IntegerField(f, s, INT32_MIN, UINT32_MAX));
    }
    static QString Write(T v) { return QString::number(v); }
};
struct LFlag {
    using T = bool;
    // Zero is false and any other integer true; a non-number fails the field.
    static T Read(const QString& f, TReadState& s) { return IntegerField(f, s, INT64_MIN, INT64_MAX) != 0; }
    static QString Write(T v) { return v ? QStringLiteral("1") : QStringLiteral("0"); }
};
struct LFlagMinus : LFlag {
    // Reads as LFlag, but writes through BooleanNumberText, the form LBoolText also writes.
    static QString Write(T v) { return BooleanNumberText(v); }
};
struct LBoolText : LFlagMinus {
    static T Read(const QString& f, TReadState& s) {
        const auto value = ParseBoolean(f);
        if (!value)
            Fail(s);
        return *value;
    }
};
struct LFloat {
    using T = double;
    static T Read(const QString& f, TReadState& s) {
        // Tokens are undone first because Write protects the number text, which may hold a comma.
        const auto value = ParseFloat(Unprotect(f));
        if (!value)
            Fail(s);
        return *value;
    }
    static QString Write(T v) { return ProtectField(FloatText(v)); }
};
struct LHex {
    using T = std::uint32_t;
    // The parsed address is taken as it is; this kind never fails a field.
    static T Read(const QString& f, TReadState&) { return ParseBusAddress(f); }
    static QString Write(T v) { return BusAddressText(v); }
};
struct LColor {
    using T = TColor;
    static T Read(const QString& f, TReadState& s) {
        // Lowercased first, so colour texts match in any letter case.
        const auto value = ParseColorText(f.toLower());
        if (!value)
            Fail(s);
        return *value;
    }
    static QString Write(T v) { return ColorToText(v); }
};

// Present: a legacy line holds the field and it is read. Absent: a legacy line lacks it, so no
// field is consumed. Ignored: a legacy line holds it but the value is dropped. A full line reads
// every row.
enum class TLegacy { Present, Absent, Ignored };

struct TLineRow {
    std::function<void(const QString&, TSetData&, TReadState&)> read;
    std::function<QString(const TSetData&, const TWriteState&)> write;
    TLegacy legacy = TLegacy::Present;
};

template <typename Kind, typename Access>
TLineRow Field(Access access, TLegacy legacy = TLegacy::Present) {
    // access returns a reference into the record; the generic lambdas behind it bind to TSetData
    // or const TSetData, so one accessor serves assignment on reading and a plain read on writing.
    return {[access](const QString& field, TSetData& record, TReadState& state) {
                access(record) = Kind::Read(field, state);
            },
            [access](const TSetData& record, const TWriteState&) { return Kind::Write(access(record)); },
            legacy};
}

template <typename Kind, typename F>
TLineRow Member(F TSetData::*member, TLegacy legacy = TLegacy::Present) {
    return Field<Kind>([member](auto& record) -> auto& { return record.*member; }, legacy);
}

// Left and Top are stored independent of the screen's scroll position.
TLineRow Scrolled(int TSetData::*member, int TWriteState::*scroll) {
    // Only the writer is replaced; reading stays plain LInt. Example: Left 10 with scrollLeft 50
    // is stored as 60.
    TLineRow row = Member<LInt>(member);
    row.write = [member, scroll](const TSetData& record, const TWriteState& state) {
        return QString::number(record.*member + state.*scroll);
    };
    return row;
}

// The two list flags wait in the read state until the list is known.
TLineRow ListFlag(bool TValueDescriptionList::*flag, bool TReadState::*scratch) {
    // Reading must not touch the record's list, which ReadValueDescription later replaces or
    // fills, so the value waits in TReadState; writing dereferences the linked list, which must be
    // set.
    return {[scratch](const QString& field, TSetData&, TReadState& state) {
                state.*scratch = LFlag::Read(field, state);
            },
            [flag](const TSetData& record, const TWriteState&) {
                return LFlag::Write((*record.GeneralValueDescriptionList).*flag);
            }};
}

// Each binding is three fields in this order: reference, result text and byte number; the last two
// are absent from legacy lines.
void AddBinding(std::vector<TLineRow>& rows, QString TSetData::*ref, QString TSetData::*result,
                int TSetData::*byteNr) {
    rows.push_back(Member<LReference>(ref));
    rows.push_back(Member<LText>(result, TLegacy::Absent));
    rows.push_back(Member<LInt>(byteNr, TLegacy::Absent));
}

// Adds the X, Y and Z bindings of one prefix, nine rows, by pasting P onto the member names.
#define ORVANE_BINDINGS(rows, P)                                                             \
    AddBinding(rows, &TSetData::P##XRef, &TSetData::P##XResult, &TSetData::P##XByteNr);      \
    AddBinding(rows, &TSetData::P##YRef, &TSetData::P##YResult, &TSetData::P##YByteNr);      \
    AddBinding(rows, &TSetData::P##ZRef, &TSetData::P##ZResult, &TSetData::P##ZByteNr)

// Fields 1-101 in line order; field 102 and the lists follow.
std::vector<TLineRow> BuildLineRows() {
    using R = TSetData;
    // Row order is line order, so moving or inserting a row shifts every later field of stored
    // lines. WatchID, SettableDeviceAddr and the 18 binding result and byte rows are Absent, so a
    // legacy line holds 81 fields before the list id.
    std::vector<TLineRow> rows{
        Member<LLower>(&R::WatchType),
        Member<LUpper>(&R::Reference),
        Member<LProtected>(&R::Description),
        Member<LInt>(&R::WatchID, TLegacy::Absent),
        Member<LHex>(&R::Address),
        Member<LInt>(&R::AddressType),
        Member<LHex>(&R::BusAddress),
        Member<LFlag>(&R::HideWatchWithoutReference),
        Member<LFlag>(&R::HideWatchDeviceNotOnBus),
        Member<LFlag>(&R::HideWatchWhenNotOnBus),
        Member<LSaturated<std::uint8_t>>(&R::HideWatchForUserLevelLessThan),
        Member<LFlag>(&R::GrayOutWatchOnValue),
        Member<LInt>(&R::GrayOutWatchValue),
        Member<LCardinal>(&R::SettableDeviceAddr, TLegacy::Absent),
        Member<LInt>(&R::ArrayLength),
        Member<LText>(&R::ArrayFormula),
        Member<LText>(&R::ArrayPointer),
        Member<LFlag>(&R::XRamTable, TLegacy::Ignored),
        Member<LInt>(&R::Format),
        Member<LInt>(&R::ChartYAxis),
        Member<LText>(&R::FormulaOffset),
    };
    ORVANE_BINDINGS(rows, Offset);
    rows.push_back(Member<LText>(&R::FormulaInput));
    ORVANE_BINDINGS(rows, Input);
    rows.insert(rows.end(), {
        Member<LFlag>(&R::InputAsTimestamp),
        Member<LSaturated<std::uint16_t>>(&R::InputAsTimeStampSince),
        Member<LText>(&R::FormulaOutput),
    });
    ORVANE_BINDINGS(rows, Output);
    rows.insert(rows.end(), {
        Member<LFlag>(&R::OutputIsTimestamp),
        Member<LInt>(&R::Precision),
        Member<LBoolText>(&R::InterpretArrAsNr),
        Member<LFloat>(&R::LimitMin),
        Member<LFloat>(&R::LimitMax),
        Member<LFloat>(&R::Increment),
        Member<LFlag>(&R::DisplayLBF),
        Member<LFlag>(&R::AlterValue),
        Member<LFlagMinus>(&R::limitEditingEnabled),
        Member<LReference>(&R::limitEditingWatch),
        Member<LInt>(&R::limitEditingFirstCondition),
        Member<LInt>(&R::limitEditingFirstValue),
        Member<LInt>(&R::limitEditingSecondCondition),
        Member<LInt>(&R::limitEditingSecondValue),
        Member<LInt>(&R::UserLevel),
        Member<LFlag>(&R::Log),
        Member<LFlag>(&R::Locked),
        Member<LInt>(&R::Alignment),
        Scrolled(&R::Left, &TWriteState::scrollLeft),
        Scrolled(&R::Top, &TWriteState::scrollTop),
        Member<LInt>(&R::Width),
        Member<LInt>(&R::Height),
        Member<LInt>(&R::OriginalLeft),
        Member<LInt>(&R::OriginalTop),
        Member<LCardinal>(&R::OriginalWidth),
        Member<LCardinal>(&R::OriginalHeight),
        Field<LLower>([](auto& r) -> auto& { return r.Font.Name; }),
        Field<LInt>([](auto& r) -> auto& { return r.Font.Height; }),
        Field<LInt>([](auto& r) -> auto& { return r.Font.Size; }),
        Field<LInt>([](auto& r) -> auto& { return r.Font.Style; }),
        Field<LColor>([](auto& r) -> auto& { return r.Font.Color; }),
        Member<LLower>(&R::OriginalFontName),
        Member<LInt>(&R::OriginalFontHeight),
        Member<LInt>(&R::OriginalFontSize),
        Member<LInt>(&R::OriginalFontStyle),
        Field<LColor>([](auto& r) -> auto& { return r.Pen.Color; }),
        Field<LInt>([](auto& r) -> auto& { return r.Pen.Style; }),
        Field<LInt>([](auto& r) -> auto& { return r.Pen.Width; }),
        Field<LColor>([](auto& r) -> auto& { return r.Brush.Color; }),
        Field<LInt>([](auto& r) -> auto& { return r.Brush.Style; }),
        ListFlag(&TValueDescriptionList::UseDescriptionAsInputList,
                 &TReadState::useDescriptionAsInputList),
        ListFlag(&TValueDescriptionList::UseRawValueInsteadOutputValue,
                 &TReadState::useRawValueInsteadOutputValue),
        Member<LFlag>(&R::InformUserDeviceReboot),
        Member<LFlag>(&R::isTestModeOutputBit),
        Member<LInt>(&R::TestModeOutputBitNr),
        Member<LFlag>(&R::VerticalViewOfMultipleBytes),
        Member<LFlag>(&R::CopiedForRelatedReference),
        Member<LFlag>(&R::TextBox_WordWrap),
        Member<LColor>(&R::TextBox_Color),
    });
    return rows;
}

#undef ORVANE_BINDINGS

const std::vector<TLineRow>& LineRows() {
    // Built once on the first call and shared by every read and write after it.
    static const std::vector<TLineRow> rows = BuildLineRows();
    return rows;
}

// Entries up to the first empty one.
QStringList ReadListEntries(QStringView part) {
    QStringList entries;
    // Example: "a,b," gives a and b, the empty piece after the last comma ending the list; "a,,b"
    // gives only a.
    for (const QStringView entry : part.split(u',')) {
        if (entry.isEmpty())
            break;
        entries.append(Unprotect(entry.toString()));
    }
    return entries;
}

void WriteListEntries(QString& line, const QStringList& lines) {
    for (const QString& entry : lines) {
        // "=" alone means nothing, and an empty entry would end the list on reading.
        if (entry.isEmpty() || entry == QLatin1String("="))
            continue;
        line += ProtectListEntry(entry) + QLatin1Char(',');
    }
    // The ";" is written even when no entry was, so UpToSemicolon on reading stays in step.
    line += QLatin1Char(';');
}

void ReadValueDescription(TFieldReader& fields, TSetData& record, TReadState& state) {
    // The id is counted as field 102 and fails under that number.
    ++state.field;
    record.ValueDescriptionId = LInt::Read(fields.Next(), state);
    bool found = false;
    const TValueDescriptionListPtr shared =
        state.context.SharedLists
            ? state.context.SharedLists->GetGeneralValueDescriptionListFromID(record.ValueDescriptionId,
                                                                              found)
            : nullptr;
    // With a shared list the line's own list parts are left unread, and the two pending flags are
    // dropped.
    if (found) {
        record.GeneralValueDescriptionList = TDescriptionListLink::Shared(shared);
        return;
    }
    // LineToWatch resets the link before reading, so this is the fresh link's list, not one linked
    // earlier.
    TValueDescriptionList& own = *record.GeneralValueDescriptionList;
    own.UseDescriptionAsInputList = state.useDescriptionAsInputList;
    own.UseRawValueInsteadOutputValue = state.useRawValueInsteadOutputValue;
    // List parts never fail a line; any text becomes an entry.
    own.ValueList = ReadListEntries(fields.UpToSemicolon());
    own.ColorList = ReadListEntries(fields.UpToSemicolon());
}

QString FirstField(const QString& line) {
    return TFieldReader(line).Next();
}

}  // namespace

bool IsWatchLine(const QString& line) {
    // Lowercased so a watch type is recognised in any letter case.
    return ElementKindOf(FirstField(line).toLower()) != TElementKind::None;
}

QString WatchToLine(const TSetData& record, int scrollLeft, int scrollTop) {
    const TWriteState state{scrollLeft, scrollTop};
    QString line;
    // Every row's text is followed by a comma: 101 fields, then the id, then the value and colour
    // lists, each ending in ";".
    for (const TLineRow& row : LineRows())
        line += row.write(record, state) + QLatin1Char(',');
    line += QString::number(record.ValueDescriptionId) + QLatin1Char(',');
    WriteListEntries(line, record.GeneralValueDescriptionList->ValueList);
    WriteListEntries(line, record.GeneralValueDescriptionList->ColorList);
    return line;
}

bool LineToWatch(const QString& line, TSetData& record, bool legacy,
                 const TWatchLineContext& context, QString* failure) {
    // Checked before the record is touched, so a line of another kind leaves the record unchanged.
    if (!IsWatchLine(line)) {
        if (failure)
            *failure = QStringLiteral("no watch type");
        return false;
    }
    // Without this reset, an id with no shared list would make ReadValueDescription write into
    // whatever list the record linked before, possibly a shared one.
    record.GeneralValueDescriptionList = TDescriptionListLink();
    TReadState state{context};
    TFieldReader fields(line);
    try {
        for (const TLineRow& row : LineRows()) {
            // Counted before the legacy check, so failure numbers follow full-line numbering even
            // when rows are skipped.
            ++state.field;
            if (legacy && row.legacy == TLegacy::Absent)
                continue;
            const QString field = fields.Next();
            // In a legacy line, Ignored rows consume their field but do not store it.
            if (!legacy || row.legacy == TLegacy::Present)
                row.read(field, record, state);
        }
        ReadValueDescription(fields, record, state);
    } catch (const TLineFieldError& error) {
        if (failure)
            *failure = QStringLiteral("field ") + QString::number(error.field);
        return false;
    }
    return true;
}

}  // namespace orvane

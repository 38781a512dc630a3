/*
 * Turns clipboard lines into watch records ready to create, in two stages so nothing is created
 * from a payload that fails to read. ReadPastedLines parses each line with no screen or shared
 * lists and checks it against TPasteLimits, failing the whole paste on any bad line. PlanPaste
 * then drops the watches SkipOnPaste names in group pastes, gives new IDs from firstWatchId and
 * maps references between pasted watches to those IDs. It corrects other references against the
 * screen, re-links value lists and places the records. CreatePastedWatches comes last and makes
 * the elements in one undo group.
 */
#include "editing/Paste.h"

#include "project/WatchLine.h"
#include "watches/WatchReference.h"

#include <QHash>
#include <algorithm>
#include <array>
#include <cstdlib>
#include <utility>

namespace orvane {

namespace {

using TTextField = QString TSetData::*;

// Description is held to DescriptionLength and every other listed field to TextLength. The nested
// font name is not a TSetData member, so TextsInBounds checks it on its own.
const std::array<TTextField, 28> kBoundedTexts{
    &TSetData::WatchType,     &TSetData::Reference,      &TSetData::ArrayFormula,
    &TSetData::ArrayPointer,  &TSetData::FormulaOffset,  &TSetData::OffsetXRef,
    &TSetData::OffsetXResult, &TSetData::OffsetYRef,     &TSetData::OffsetYResult,
    &TSetData::OffsetZRef,    &TSetData::OffsetZResult,  &TSetData::FormulaInput,
    &TSetData::InputXRef,     &TSetData::InputXResult,   &TSetData::InputYRef,
    &TSetData::InputYResult,  &TSetData::InputZRef,      &TSetData::InputZResult,
    &TSetData::limitEditingWatch, &TSetData::FormulaOutput, &TSetData::OutputXRef,
    &TSetData::OutputXResult, &TSetData::OutputYRef,     &TSetData::OutputYResult,
    &TSetData::OutputZRef,    &TSetData::OutputZResult,  &TSetData::OriginalFontName,
    &TSetData::Description,
};

struct TNamedReference {
    TTextField Field;
    const char* Name;
};

// The formula references, named as the formula error box names them.
const std::array<TNamedReference, 9> kFormulaReferences{{
    {&TSetData::OffsetXRef, "OffsetXRef"}, {&TSetData::OffsetYRef, "OffsetYRef"},
    {&TSetData::OffsetZRef, "OffsetZRef"}, {&TSetData::InputXRef, "InputXRef"},
    {&TSetData::InputYRef, "InputYRef"},   {&TSetData::InputZRef, "InputZRef"},
    {&TSetData::OutputXRef, "OutputXRef"}, {&TSetData::OutputYRef, "OutputYRef"},
    {&TSetData::OutputZRef, "OutputZRef"},
}};

// Both ends are inclusive.
bool Within(qint64 value, qint64 low, qint64 high) {
    return value >= low && value <= high;
}

bool TextsInBounds(const TSetData& record) {
    for (const TTextField field : kBoundedTexts) {
        const qsizetype limit = field == &TSetData::Description ? TPasteLimits::DescriptionLength
                                                                : TPasteLimits::TextLength;
        if ((record.*field).size() > limit)
            return false;
    }
    return record.Font.Name.size() <= TPasteLimits::TextLength;
}

bool ListInBounds(const TValueDescriptionList& list) {
    const auto lineTooLong = [](const QString& line) { return line.size() > TPasteLimits::TextLength; };
    return list.ValueList.size() <= TPasteLimits::ListLines &&
           list.ColorList.size() <= TPasteLimits::ListLines &&
           std::none_of(list.ValueList.begin(), list.ValueList.end(), lineTooLong) &&
           std::none_of(list.ColorList.begin(), list.ColorList.end(), lineTooLong);
}

bool GeometryInBounds(const TSetData& r) {
    using L = TPasteLimits;
    // Positions may be negative within plus or minus Coordinate; widths and heights run from 0 to
    // ElementSize.
    return Within(r.Left, -L::Coordinate, L::Coordinate) && Within(r.Top, -L::Coordinate, L::Coordinate) &&
           Within(r.OriginalLeft, -L::Coordinate, L::Coordinate) &&
           Within(r.OriginalTop, -L::Coordinate, L::Coordinate) && Within(r.Width, 0, L::ElementSize) &&
           Within(r.Height, 0, L::ElementSize) && Within(r.OriginalWidth, 0, L::ElementSize) &&
           Within(r.OriginalHeight, 0, L::ElementSize);
}

bool LookInBounds(const TSetData& r) {
    using L = TPasteLimits;
    return Within(r.Font.Size, -L::FontSize, L::FontSize) &&
           Within(r.OriginalFontSize, -L::FontSize, L::FontSize) &&
           Within(r.Font.Height, -L::FontHeight, L::FontHeight) &&
           Within(r.OriginalFontHeight, -L::FontHeight, L::FontHeight) &&
           Within(r.Pen.Width, 0, L::PenWidth);
}

// Every field that may name another watch.
template <typename F>
void ForEachReference(TSetData& record, F&& visit) {
    // Formula references carry their name so a reference left pointing outside the paste can be
    // reported. ArrayPointer and limitEditingWatch pass nullptr, so they are remapped but never
    // reported.
    for (const TNamedReference& reference : kFormulaReferences) visit(record.*reference.Field, reference.Name);
    visit(record.ArrayPointer, nullptr);
    visit(record.limitEditingWatch, nullptr);
}

using TReferenceMap = QHash<QString, QString>;  // lower-case old reference -> new

QString SelfReference(const TSetData& record) {
    return MakeWatchReference(record.Reference, record.WatchID);
}

// Maps references to pasted watches onto their new IDs; the others are corrected against
// the screen as reading a line does. Returns the formula fields left naming other watches.
QStringList MapReferences(TSetData& record, const TReferenceMap& map, const TPasteContext& context) {
    QStringList foreign;
    ForEachReference(record, [&](QString& text, const char* name) {
        // References that IsReferenceSet rejects are left exactly as written.
        if (!IsReferenceSet(text))
            return;
        // Keys are stored lower-case, so a reference matches a pasted watch whatever its letter
        // case.
        const auto mapped = map.constFind(text.toLower());
        if (mapped != map.constEnd()) {
            text = *mapped;
            return;
        }
        // An ArrayPointer that names no pasted watch is kept as written rather than corrected
        // against the screen.
        if (&text != &record.ArrayPointer)
            text = CorrectReference(text, context.ActiveElements, context.ReferenceHost);
        if (name != nullptr)
            foreign.append(QLatin1String(name));
    });
    return foreign;
}

QStringList CarriedLines(const QStringList& lines) {
    QStringList carried;
    for (const QString& line : lines)
        if (!line.isEmpty() && line != QLatin1String("="))
            carried.append(line);
    return carried;
}

// The shared list of the carried ID only when it holds the carried lines; otherwise the
// carried lines stay the watch's own.
void ResolveValueList(TSetData& record, const TValueDescriptionLists& shared) {
    // An ID of -1 means no shared list is claimed, so the carried lines stay as they are.
    if (record.ValueDescriptionId == -1)
        return;
    bool found = false;
    const TValueDescriptionListPtr list =
        shared.GetGeneralValueDescriptionListFromID(record.ValueDescriptionId, found);
    const TValueDescriptionList& own = *record.GeneralValueDescriptionList;
    if (found && CarriedLines(list->ValueList) == own.ValueList &&
        CarriedLines(list->ColorList) == own.ColorList) {
        record.GeneralValueDescriptionList = TDescriptionListLink::Shared(list);
        return;
    }
    // Clearing the ID keeps the watch on its own carried lines without claiming a shared list
    // whose lines differ or which is absent.
    record.ValueDescriptionId = -1;
}

int Snap(int value, const TPastePlacement& placement) {
    const int grid = std::max(1, placement.GridSize);
    // Truncates towards zero like SnapToGrid: grid 10 turns 103 into 100.
    return placement.SnapGrid ? value / grid * grid : value;
}

void Place(std::vector<TSetData>& records, const TPastePlacement& placement) {
    if (records.empty())
        return;
    // The smallest left and top over all records are taken so the group keeps its layout when
    // moved to the cursor.
    int minLeft = records.front().Left, minTop = records.front().Top;
    for (const TSetData& record : records) {
        minLeft = std::min(minLeft, record.Left);
        minTop = std::min(minTop, record.Top);
    }
    const int step = std::max(1, placement.GridSize);
    for (TSetData& record : records) {
        // Over the Paste button every record shifts right and down by one grid step, at least 1.
        // With a cursor, the group's top-left goes to the snapped cursor: records at (40,60) and
        // (50,90), cursor (103,57), grid 10 with snapping give (100,50) and (110,80). With
        // neither, positions stay.
        if (placement.OverPasteButton) {
            record.Left += step;
            record.Top += step;
        } else if (placement.Cursor) {
            record.Left = Snap(placement.Cursor->x(), placement) + record.Left - minLeft;
            record.Top = Snap(placement.Cursor->y(), placement) + record.Top - minTop;
        }
    }
}

}  // namespace

bool PastedRecordInBounds(const TSetData& record) {
    return TextsInBounds(record) && ListInBounds(*record.GeneralValueDescriptionList) &&
           GeometryInBounds(record) && LookInBounds(record) &&
           Within(record.ArrayLength, 0, TPasteLimits::ArrayLength);
}

std::optional<std::vector<TSetData>> ReadPastedLines(const QStringList& lines) {
    // No shared lists and no screen: the carried lines and references are read as written.
    const TWatchLineContext plain{nullptr, nullptr, {}};
    // All records are read before any is returned; one failing line returns nothing, so a paste
    // never uses a partial read.
    std::vector<TSetData> records(static_cast<std::size_t>(lines.size()));
    for (qsizetype i = 0; i < lines.size(); ++i) {
        TSetData& record = records[static_cast<std::size_t>(i)];
        if (!LineToWatch(lines[i], record, false, plain) || !PastedRecordInBounds(record))
            return std::nullopt;
    }
    return records;
}

std::optional<TPastePlan> PlanPaste(const TClipboardPayload& payload, const TPasteContext& context,
                                    const TPastePlacement& placement, int firstWatchId) {
    auto read = ReadPastedLines(payload.Lines);
    if (!read)
        return std::nullopt;
    TPastePlan plan;
    TReferenceMap map;
    int nextId = firstWatchId;
    for (TSetData& record : *read) {
        // SkipOnPaste is consulted only for group pastes; a single line is always pasted.
        if (payload.Multiple && SkipOnPaste(record, context.ActiveElements))
            continue;
        // The map is filled for every record before any reference is mapped in the next loop, so a
        // reference to a watch later in the list also follows it. With firstWatchId 500, three
        // kept records get 500, 501 and 502.
        const QString old = SelfReference(record).toLower();
        record.WatchID = nextId++;
        map.insert(old, SelfReference(record));
        plan.Records.push_back(std::move(record));
    }
    for (TSetData& record : plan.Records) {
        const QStringList foreign = MapReferences(record, map, context);
        // Only a single-line paste reports foreign fields; a group paste leaves the list empty.
        if (!payload.Multiple)
            plan.ForeignReferenceFields = foreign;
        ResolveValueList(record, context.SharedLists);
        // Cleared on every planned record whatever the pasted line carried.
        record.CopiedForRelatedReference = false;
    }
    Place(plan.Records, placement);
    return plan;
}

QString ErrorWatchFormulaText(const QStringList& fields) {
    QString text = QStringLiteral("Error Watch Formula!");
    // For {"OffsetXRef", "InputYRef"} this gives "Error Watch Formula! OffsetXRef;  InputYRef; ",
    // with two spaces between the fields.
    for (const QString& field : fields) text += QLatin1Char(' ') + field + QStringLiteral("; ");
    return text;
}

TPasteResult CreatePastedWatches(const TPastePlan& plan, TWatchElements& elements, int undoGroup) {
    TPasteResult result;
    for (const TSetData& record : plan.Records) {
        // A record that CreateObject turns down only sets the flag. Created holds the elements
        // that were made, in plan order.
        if (TWatchModel* created = elements.CreateObject(record, undoGroup))
            result.Created.append(created);
        else
            result.CreateFailed = true;
    }
    return result;
}

}  // namespace orvane

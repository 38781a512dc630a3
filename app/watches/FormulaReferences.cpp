/*
 * Reads formula variables that are bound to other watches and keeps those bindings consistent. A
 * kind and a variable pick, through the kBindings table of member pointers, a record's reference,
 * result and byte-number fields. GetValueFormula splits the reference, finds the named watch among
 * the active ones and returns its output, its offset or a byte read through the bus cache.
 * CorrectReference rebinds a reference whose ID no longer matches, and
 * CheckAndCorrectFormulaReferences applies it to all nine fields of every active watch.
 * AddReferencedWatchesToCopy grows a copy selection with the watches it refers to, and SkipOnPaste
 * drops carried watches already on the screen.
 */
#include "watches/FormulaReferences.h"

#include "watches/ValueDecoder.h"
#include "watches/WatchReference.h"
#include "watches/WatchTypes.h"

#include <vector>

namespace orvane {

const std::array<TReferenceField, 9> kFormulaReferenceFields{
    &TSetData::OffsetXRef, &TSetData::OffsetYRef, &TSetData::OffsetZRef,
    &TSetData::InputXRef,  &TSetData::InputYRef,  &TSetData::InputZRef,
    &TSetData::OutputXRef, &TSetData::OutputYRef, &TSetData::OutputZRef,
};

namespace {

// One variable's binding copied out of a record; byteNr is the 1-based byte number, so -1 reaches
// ReadBuffer as index -2 and is rejected there.
struct TBinding {
    QString reference;
    QString result;
    int byteNr = -1;
};

// The three fields that bind one variable of one formula.
struct TBindingFields {
    QString TSetData::*reference;
    QString TSetData::*result;
    int TSetData::*byteNr;
};

// Pastes the kind and variable into the member names, so ORVANE_BINDING(Input, Y) names InputYRef,
// InputYResult and InputYByteNr.
#define ORVANE_BINDING(Kind, Variable)                                     \
    TBindingFields {                                                       \
        &TSetData::Kind##Variable##Ref, &TSetData::Kind##Variable##Result, \
            &TSetData::Kind##Variable##ByteNr                              \
    }

// Offset, Input and Output; x, y and z.
const std::array<std::array<TBindingFields, 3>, 3> kBindings{{
    {ORVANE_BINDING(Offset, X), ORVANE_BINDING(Offset, Y), ORVANE_BINDING(Offset, Z)},
    {ORVANE_BINDING(Input, X), ORVANE_BINDING(Input, Y), ORVANE_BINDING(Input, Z)},
    {ORVANE_BINDING(Output, X), ORVANE_BINDING(Output, Y), ORVANE_BINDING(Output, Z)},
}};

#undef ORVANE_BINDING

// A kind other than "Pointer", "Offset" or "Input" is read as Output, and a variable other than
// "Y" or "Z" as X. "Pointer" binds ArrayPointer as a buffer read at byte number 1, which is index
// 0.
TBinding BindingOf(const TSetData& record, const QString& kind, const QString& variable) {
    if (kind == QLatin1String("Pointer"))
        return {record.ArrayPointer, QStringLiteral("Buffer"), 1};
    const size_t formula = kind == QLatin1String("Offset")  ? 0
                           : kind == QLatin1String("Input") ? 1
                                                            : 2;
    const size_t index = variable == QLatin1String("Y")   ? 1
                         : variable == QLatin1String("Z") ? 2
                                                          : 0;
    const TBindingFields& fields = kBindings[formula][index];
    return {record.*fields.reference, record.*fields.result, record.*fields.byteNr};
}

void Report(const std::function<void(const QString&)>& sink, const QString& text) {
    if (sink)
        sink(text);
}

}  // namespace

std::optional<double> TFormulaReferences::GetValueFormula(const TWatchModel& element,
                                                          const QString& kind,
                                                          const QString& variable) {
    // Outcomes: unset reference or watch not found gives -1, a reference without a usable ID gives
    // empty, and otherwise the result field picks buffer, offset or output; any other result text
    // gives -1.
    const TBinding binding = BindingOf(element.DataRecord, kind, variable);
    if (!IsReferenceSet(binding.reference))
        return -1.0;
    const TWatchReference reference = SplitWatchReference(binding.reference);
    if (!reference.WatchID)
        return std::nullopt;
    const TWatchModel* watch = FindWatch(active_, reference.Reference, *reference.WatchID);
    if (!watch)
        return -1.0;
    if (binding.result == QLatin1String("Buffer"))
        return ReadBuffer(*watch, binding.byteNr - 1);
    if (binding.result == QLatin1String("Offset"))
        return static_cast<double>(watch->ResultOffset);
    if (binding.result == QLatin1String("Output") || binding.result == QLatin1String("-")) {
        return watch->ResultOutput;
    }
    return -1.0;
}

std::optional<double> TFormulaReferences::ReadBuffer(const TWatchModel& watch, int byteIndex) {
    const TWatchLocation location = GetWatchLocation(watch.DataRecord, session_);
    if (location.MemoryType == kMemoryNone)
        return std::nullopt;
    // Summed in 64 bits so a large offset cannot wrap below the 0xFFFF limit checked next.
    const std::uint64_t base = std::uint64_t{location.Address} + watch.ResultOffset;
    // The whole usable array is read and turned into one number; the range must end at or below
    // 0xFFFF, so with base 0xFFFE a length of 2 passes and a length of 3 fails.
    if (watch.DataRecord.InterpretArrAsNr) {
        const int length = UsableArrayLength(watch, kRawBufferSize);
        // Sized at least 1 so the buffer is never empty, even though a zero length returns before
        // any read.
        std::vector<std::uint8_t> bytes(std::max(length, 1));
        if (length == 0 || base + length - 1 > 0xFFFF ||
            !cache_.ReadCache(location.MemoryType, location.DeviceAddress,
                              static_cast<std::uint32_t>(base), length, bytes.data())) {
            return std::nullopt;
        }
        return static_cast<double>(ArrayBytesToNumber(bytes, watch));
    }
    // A byte number below 1 names no byte of the watch.
    const std::uint64_t address = base + byteIndex;
    std::uint8_t byte = 0;
    if (byteIndex < 0 || address > 0xFFFF ||
        !cache_.ReadCache(location.MemoryType, location.DeviceAddress,
                          static_cast<std::uint32_t>(address), 1, &byte)) {
        return std::nullopt;
    }
    // A flag watch yields the single bit its address selects within the byte; address 13 gives bit
    // 13 % 8 = 5.
    if (IsFlagType(watch.DataRecord.WatchType))
        return (byte >> (watch.DataRecord.Address % 8)) & 1;
    return byte;
}

// Matches the Reference name only, ignoring the watch ID.
bool ReferenceOnScreen(const TWatchList& activeElements, const QString& reference) {
    return std::any_of(activeElements.begin(), activeElements.end(),
                       [&](const TWatchModel* w) { return w->DataRecord.Reference == reference; });
}

QString CorrectReference(const QString& reference, const TWatchList& activeElements,
                         const TReferenceHost& host) {
    if (!IsReferenceSet(reference))
        return {};
    // Order: an unset reference becomes empty text; one without an ID is reported and kept; one
    // whose name and ID match an active watch is kept; otherwise it takes the ID of the first
    // active watch with the same name. When no watch has the name it is returned unchanged without
    // a report.
    const TWatchReference parts = SplitWatchReference(reference);
    if (!parts.WatchID) {
        Report(host.ShowError, QStringLiteral("Cannot find watch with Reference ") +
                                   parts.Reference +
                                   QStringLiteral(" on the current project screen.\nThis will "
                                                  "result in broken formulas for this parameter"));
        return reference;
    }
    if (FindWatch(activeElements, parts.Reference, *parts.WatchID))
        return reference;
    for (const TWatchModel* watch : activeElements) {
        if (watch->DataRecord.Reference != parts.Reference)
            continue;
        const QString corrected = MakeWatchReference(parts.Reference, watch->DataRecord.WatchID);
        Report(host.AddProgressLine,
               QStringLiteral("Corrected ") + reference + QStringLiteral(" to ") + corrected);
        // Each correction marks the project modified once, through the host's callback when one is
        // set.
        if (host.MarkModified)
            host.MarkModified();
        return corrected;
    }
    return reference;
}

QStringList CheckAndCorrectFormulaReferences(const TWatchList& activeElements,
                                             const TReferenceHost& host) {
    QStringList lines{QStringLiteral("Check and correcting formula references...")};
    // A copy of the host whose progress sink appends to `lines`; ShowError and MarkModified still
    // reach the caller's host.
    TReferenceHost collecting = host;
    collecting.AddProgressLine = [&lines](const QString& line) { lines.append(line); };
    for (TWatchModel* watch : activeElements) {
        for (TReferenceField field : kFormulaReferenceFields) {
            QString& reference = watch->DataRecord.*field;
            reference = CorrectReference(reference, activeElements, collecting);
        }
    }
    lines.append(QStringLiteral("Done!"));
    // The header and "Done!" make two lines, so more than two means at least one reference was
    // corrected.
    if (lines.size() > 2)
        lines.append(QStringLiteral("Click anywhere on the main Orvane UI to close this window."));
    return lines;
}

namespace {

// Adds the watches `watch` refers to; false when one is missing.
bool AddReferencesOf(TWatchModel& watch, TWatchList& selection, const TWatchList& activeElements,
                     const TReferenceHost& host) {
    TSetData& record = watch.DataRecord;
    // Static texts and shapes carry no formulas, so their references are cleared to kNoReference
    // instead of followed.
    if (record.WatchType == WatchType::StaticText || record.WatchType == WatchType::Shape) {
        for (TReferenceField field : kFormulaReferenceFields) record.*field = kNoReference;
        return true;
    }
    bool passed = true;
    for (TReferenceField field : kFormulaReferenceFields) {
        if (!IsReferenceSet(record.*field))
            continue;
        const TWatchReference parts = SplitWatchReference(record.*field);
        TWatchModel* referenced =
            parts.WatchID ? FindWatch(activeElements, parts.Reference, *parts.WatchID) : nullptr;
        if (!referenced) {
            Report(host.ShowError,
                   QStringLiteral("Cannot find watch with Reference ") + parts.Reference +
                       QStringLiteral(" on the current project screen. This will result in broken "
                                      "formulas if you copy and paste this parameter"));
            passed = false;
        } else if (!selection.contains(referenced)) {
            referenced->DataRecord.CopiedForRelatedReference = true;
            selection.append(referenced);
        }
    }
    return passed;
}

}  // namespace

bool AddReferencedWatchesToCopy(TWatchList& selection, const TWatchList& activeElements,
                                const TReferenceHost& host) {
    bool passed = true;
    const qsizetype selected = selection.size();
    // The selection from the last to the first, then every watch added for a reference,
    // so what a carried watch refers to is carried as well.
    for (qsizetype i = selected; i-- > 0;)
        passed = AddReferencesOf(*selection[i], selection, activeElements, host) && passed;
    // The bound is re-read each pass, so watches appended here are visited too, and the chain is
    // followed to its end. It stops because a watch is appended only once.
    for (qsizetype i = selected; i < selection.size(); ++i) {
        passed = AddReferencesOf(*selection[i], selection, activeElements, host) && passed;
    }
    return passed;
}

// Only records added for a reference are skipped, and only when some active watch has the same
// Reference name.
bool SkipOnPaste(const TSetData& record, const TWatchList& activeElements) {
    return record.CopiedForRelatedReference && ReferenceOnScreen(activeElements, record.Reference);
}

}  // namespace orvane

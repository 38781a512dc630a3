// Formula variables bound to other watches: reading a bound variable, keeping references
// valid when watches are renumbered, and carrying referenced watches with copies. Works
// on lists of watch models, so it needs no screen.
#pragma once

#include "watches/CodecContext.h"
#include "watches/WatchLocation.h"
#include "watches/WatchModel.h"

#include <QStringList>
#include <array>
#include <cstdint>
#include <functional>

namespace orvane {

// The bus cache as the formulas see it: bytes of a memory range as the cache holds them.
class TCacheReader {
public:
    virtual ~TCacheReader() = default;
    virtual bool ReadCache(int memoryType, std::uint32_t deviceAddress, std::uint32_t address,
                           int length, std::uint8_t* bytes) = 0;
};

// What the reference operations tell the user.
struct TReferenceHost {
    std::function<void(const QString& line)> AddProgressLine;
    std::function<void()> MarkModified;
    std::function<void(const QString& text)> ShowError;  // non-modal
};

// The nine formula reference fields (offset, input and output; x, y and z).
using TReferenceField = QString TSetData::*;
extern const std::array<TReferenceField, 9> kFormulaReferenceFields;

class TFormulaReferences : public TFormulaVariableSource {
public:
    TFormulaReferences(const TWatchList& activeElements, TCacheReader& cache,
                       TSessionAddressing session)
        : active_(activeElements), cache_(cache), session_(session) {}

    // The value of a bound variable; -1 when it is not bound or the watch is not on the
    // screen; empty on a failed read (an ID that is no number, a range the cache cannot
    // give).
    std::optional<double> GetValueFormula(const TWatchModel& element, const QString& kind,
                                          const QString& variable) override;

private:
    std::optional<double> ReadBuffer(const TWatchModel& watch, int byteIndex);

    const TWatchList& active_;
    TCacheReader& cache_;
    TSessionAddressing session_;
};

// Some active watch has this Reference.
bool ReferenceOnScreen(const TWatchList& activeElements, const QString& reference);

// The reference with the ID of the first active watch of that name when its own ID no
// longer matches; an empty text for a reference that is not set.
QString CorrectReference(const QString& reference, const TWatchList& activeElements,
                         const TReferenceHost& host);

// The command "Check And Correct Watch References": every formula reference of every
// active watch corrected. Returns the progress window's lines; when there are no more
// than two the caller closes the window and shows "Msg_CheckAndCor_NoChanges".
QStringList CheckAndCorrectFormulaReferences(const TWatchList& activeElements,
                                             const TReferenceHost& host);

// Before a copy: adds every watch a selected watch refers to (and what those refer to)
// to the selection, marked CopiedForRelatedReference. False when a reference names no
// watch on the screen.
bool AddReferencedWatchesToCopy(TWatchList& selection, const TWatchList& activeElements,
                                const TReferenceHost& host);

// On paste: a record carried only for a reference is skipped when its watch is on the
// screen already.
bool SkipOnPaste(const TSetData& record, const TWatchList& activeElements);

}  // namespace orvane

// Pasting watch lines: every line is read and checked before anything is created, the
// new watches get new IDs, references between pasted watches follow them to their new
// IDs, carried value lists stay with their watch unless the project's shared list of
// that ID holds the same lines, and the watches land where the user asked: at the
// cursor, one grid step beside the originals (the Paste button), or where they were.
#pragma once

#include "editing/Clipboard.h"
#include "watches/FormulaReferences.h"
#include "watches/ValueDescriptionList.h"
#include "watches/WatchElements.h"

#include <QPoint>
#include <QStringList>
#include <optional>
#include <vector>

namespace orvane {

// Limits on a pasted record beyond what the line's fields allow.
struct TPasteLimits {
    static constexpr qsizetype DescriptionLength = 65536;
    static constexpr qsizetype TextLength = 4096;
    static constexpr qsizetype ListLines = 65536;
    static constexpr int ArrayLength = 65536;
    static constexpr int Coordinate = 100000;
    static constexpr int ElementSize = 20000;
    static constexpr int FontSize = 500;
    static constexpr int FontHeight = 1000;
    static constexpr int PenWidth = 100;
};

// A record read from a pasted line is within the limits.
bool PastedRecordInBounds(const TSetData& record);

// Reads every line (full variant, references as written, the carried list lines kept);
// empty when one line does not read or is out of bounds.
std::optional<std::vector<TSetData>> ReadPastedLines(const QStringList& lines);

struct TPastePlacement {
    int GridSize = 1;
    bool SnapGrid = false;
    bool OverPasteButton = false;      // the cursor is over the Paste tool button
    std::optional<QPoint> Cursor;      // inside the screen, in project coordinates
};

struct TPasteContext {
    const TValueDescriptionLists& SharedLists;
    const TWatchList& ActiveElements;
    TReferenceHost ReferenceHost;  // corrections of references to watches on the screen
};

struct TPastePlan {
    std::vector<TSetData> Records;  // in creation order, new IDs, project coordinates
    // One pasted watch referring to watches that were not pasted: the fields' names.
    QStringList ForeignReferenceFields;
};

// Empty when a line does not read.
std::optional<TPastePlan> PlanPaste(const TClipboardPayload& payload, const TPasteContext& context,
                                    const TPastePlacement& placement, int firstWatchId);

// "Error Watch Formula!" and " <field>; " per field: the text of the formula error box.
QString ErrorWatchFormulaText(const QStringList& fields);

struct TPasteResult {
    TWatchList Created;
    bool CreateFailed = false;  // "Msg_Error_Create_Watch"
};

// Creates the planned watches in one undo group; a record that makes no element is
// reported and the others are still created.
TPasteResult CreatePastedWatches(const TPastePlan& plan, TWatchElements& elements, int undoGroup);

}  // namespace orvane

/*
 * Turns the editor's commands on a selection into new rectangles or flag values and writes them
 * into each element's DataRecord. The geometry commands take the current rectangles, let the
 * Geometry helpers compute targets, and end in Reshape, which compares, records and writes. Lock
 * and log changes set flags and then call Finish for the host refresh. Undo records are added
 * through RecordGroup before any field changes, so every snapshot holds the old values.
 */
#include "editing/ScreenEditor.h"

#include "lang/LanguageText.h"

namespace orvane {

// One rectangle per selected element, in selection order; Reshape pairs them with the selection by
// index.
TRects TScreenEditor::RectsOf(const TWatchList& selected) {
    TRects rects;
    rects.reserve(static_cast<std::size_t>(selected.size()));
    for (const TWatchModel* element : selected) {
        const TSetData& r = element->DataRecord;
        rects.emplace_back(r.Left, r.Top, r.Width, r.Height);
    }
    return rects;
}

// From the last selected element to the first, as the lock and log commands go.
void TScreenEditor::RecordGroup(const TWatchList& selected, const char* descriptionKey,
                                const QString& changed) {
    // BeginGroup goes through GetLastGroup("Undo"), which closes any open action, so the records
    // below form a fresh group even right after another command.
    const int group = undo_.BeginGroup();
    const QString description = GetLanguageText(QLatin1String(descriptionKey));
    for (auto it = selected.rbegin(); it != selected.rend(); ++it)
        undo_.AddUndoRecord(group, description, **it, changed, (*it)->DataRecord);
}

void TScreenEditor::Finish() {
    TElementHost& host = elements_.Host();
    host.MarkModified();
    host.RebuildRequests();
    host.RefreshLoggingSelection();
}

bool TScreenEditor::Reshape(const TWatchList& selected, const TRects& rects, bool record) {
    const TRects before = RectsOf(selected);
    // A count that differs from the selection (for instance AlignColons items that don't match it)
    // or identical rectangles change nothing and record nothing.
    if (rects.size() != before.size() || rects == before)
        return false;
    bool resized = false;
    // One changed size makes the whole group a resize: going from (10,20,30,40) to (12,20,30,40)
    // records "Left, Top", while (10,20,32,40) records all four fields.
    for (std::size_t i = 0; i < rects.size(); ++i)
        resized = resized || rects[i].size() != before[i].size();
    if (record) {
        if (resized)
            RecordGroup(selected, "Msg_Undo_Resize_Objects", QStringLiteral("Left, Top, Width, Height"));
        else
            RecordGroup(selected, "Msg_Undo_Move_Objects", QStringLiteral("Left, Top"));
    }
    for (qsizetype i = 0; i < selected.size(); ++i) {
        TSetData& r = selected[i]->DataRecord;
        const QRect& rect = rects[static_cast<std::size_t>(i)];
        r.Left = rect.x();
        r.Top = rect.y();
        r.Width = rect.width();
        r.Height = rect.height();
        elements_.SettingsChanged(*selected[i]);
    }
    // Unlike Finish, this only marks the project modified; requests and the logging selection are
    // not rebuilt for a move or resize.
    elements_.Host().MarkModified();
    return true;
}

bool TScreenEditor::Arrow(const TWatchList& selected, TArrow arrow, bool shift, bool autoRepeat,
                          TGrid grid, const TScreenBounds& bounds, QSize screen) {
    const TRects rects = RectsOf(selected);
    const TRects changed =
        shift ? ArrowResize(rects, arrow, screen) : ArrowMove(rects, arrow, grid, bounds);
    // An auto-repeated press writes without recording, so the first press's group keeps the place
    // from before the key went down and one undo takes back the whole hold; an empty result from
    // the arrow helpers counts as no change.
    return !changed.empty() && Reshape(selected, changed, !autoRepeat);
}

bool TScreenEditor::EnterCoordinate(const TWatchList& selected, TCoordinate which,
                                    const QString& text, QSize resolution, QString& message) {
    const TCoordinateEntry entry = ParseCoordinate(text, which, resolution);
    // The message is handed back whether or not the entry is accepted.
    message = entry.Message;
    if (!entry.Accepted)
        return false;
    return Reshape(selected, SetCoordinate(RectsOf(selected), which, entry.Value));
}

bool TScreenEditor::AlignSelection(const TWatchList& selected, TAlign align, TGrid grid) {
    return Reshape(selected, Align(RectsOf(selected), align, grid));
}

bool TScreenEditor::AlignColons(const TWatchList& selected, const std::vector<TColonItem>& items,
                                int activeIndex, const TTextMeasurer& measure) {
    // The qualified call reaches the free AlignColons, whose rectangles come from the items rather
    // than from RectsOf.
    return Reshape(selected, orvane::AlignColons(items, activeIndex, measure));
}

bool TScreenEditor::Space(const TWatchList& selected, TDirection direction) {
    return Reshape(selected, SpaceEqually(RectsOf(selected), direction));
}

bool TScreenEditor::Pack(const TWatchList& selected, TDirection direction) {
    return Reshape(selected, PackTogether(RectsOf(selected), direction));
}

void TScreenEditor::ChangeLock(const TWatchList& selected, TLockChange change) {
    if (selected.isEmpty())
        return;
    RecordGroup(selected, "Msg_Undo_Lock_Objects", QStringLiteral("locked"));
    for (auto it = selected.rbegin(); it != selected.rend(); ++it) {
        bool& locked = (*it)->DataRecord.Locked;
        // Invert flips each element by itself, so a mixed selection stays mixed; Lock and Unlock
        // set every element alike.
        locked = change == TLockChange::Invert ? !locked : change == TLockChange::Lock;
        elements_.SettingsChanged(**it);
    }
    Finish();
}

// The log command sets the chart axis too, so both are taken back.
void TScreenEditor::SetLog(const TWatchList& selected, bool log, int chartYAxis) {
    if (selected.isEmpty())
        return;
    RecordGroup(selected, "Msg_Undo_Log_Objects", QStringLiteral("log, chartyaxis"));
    for (auto it = selected.rbegin(); it != selected.rend(); ++it) {
        (*it)->DataRecord.Log = log;
        (*it)->DataRecord.ChartYAxis = chartYAxis;
        elements_.SettingsChanged(**it);
    }
    Finish();
}

}  // namespace orvane

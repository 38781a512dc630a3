// The editor's commands on the selected elements: keyboard moves and resizes, the
// coordinate fields, alignment, spacing, packing, locking and the log flag. Each command
// that changes something is one undo group, recorded before the change; a command that
// changes nothing records nothing.
#pragma once

#include "editing/Geometry.h"
#include "editing/Undo.h"

namespace orvane {

enum class TLockChange { Invert, Lock, Unlock };

class TScreenEditor {
public:
    TScreenEditor(TUndo& undo, TWatchElements& elements) : undo_(undo), elements_(elements) {}

    static TRects RectsOf(const TWatchList& selected);

    // Arrow keys: a move, or with Shift a resize. A held key's repeats extend the group
    // of its first press.
    bool Arrow(const TWatchList& selected, TArrow arrow, bool shift, bool autoRepeat, TGrid grid,
               const TScreenBounds& bounds, QSize screen);
    // Enter in a coordinate field; a refusal leaves its message.
    bool EnterCoordinate(const TWatchList& selected, TCoordinate which, const QString& text,
                         QSize resolution, QString& message);
    bool AlignSelection(const TWatchList& selected, TAlign align, TGrid grid);
    bool AlignColons(const TWatchList& selected, const std::vector<TColonItem>& items,
                     int activeIndex, const TTextMeasurer& measure);
    bool Space(const TWatchList& selected, TDirection direction);
    bool Pack(const TWatchList& selected, TDirection direction);
    void ChangeLock(const TWatchList& selected, TLockChange change);
    // The logging flag and its chart axis.
    void SetLog(const TWatchList& selected, bool log, int chartYAxis);

    // The rectangles go to the elements as one group of moves ("Left, Top") or, when a
    // size changes, resizes; false when nothing differs.
    bool Reshape(const TWatchList& selected, const TRects& rects, bool record = true);

private:
    void RecordGroup(const TWatchList& selected, const char* descriptionKey, const QString& changed);
    void Finish();

    TUndo& undo_;
    TWatchElements& elements_;
};

}  // namespace orvane

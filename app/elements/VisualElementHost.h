// What the screen elements need from the main window. The main window implements it once
// and hands it to CreateVisualElement; every element reaches the window only through it.
// Defaults do nothing or answer "no", so a test host overrides only what it looks at.
#pragma once

#include "elements/ElementEditing.h"
#include "watches/DisplayUnits.h"
#include "watches/ElementRules.h"
#include "watches/WatchLocation.h"
#include "watches/WatchModel.h"

#include <QCursor>
#include <QList>
#include <QPoint>
#include <QString>
#include <cstdint>

namespace orvane {

class TKSVisualElement;

class TVisualElementHost {
public:
    virtual ~TVisualElementHost() = default;

    // --- selection -----------------------------------------------------------------
    // The current selection (SelectedElements); the elements add and remove themselves.
    virtual QList<TKSVisualElement*>& SelectedElements() = 0;
    // The element last pressed (ActiveControl); the host forgets it when the element's
    // model is deleted.
    virtual void SetActiveControl(TKSVisualElement* element) { (void)element; }
    // Refreshes the coordinate fields of the status bar and the watches list's row.
    virtual void UpdateSelectedObjectCoordInfo() {}
    virtual void UpdateWatchesList_SelectObject(TWatchModel& element) { (void)element; }

    // --- editor --------------------------------------------------------------------
    virtual bool EditOn() { return false; }  // the move tool is down
    virtual int UserLevel() { return 0; }
    virtual int GridSize() { return 1; }      // setting "GridSize"
    virtual bool SnapGrid() { return false; }  // setting "SnapGrid"
    // Format painting: its cursor, and applying the painter to a pressed element.
    virtual bool FormatPainting() { return false; }
    virtual QCursor FormatPainterCursor() { return QCursor(Qt::CrossCursor); }
    virtual void ApplyFormatPainter(TKSVisualElement& element) { (void)element; }
    // Where a dragged element may stand (see MoveBounds).
    virtual TScreenBounds ScreenBounds() = 0;
    // Both scroll positions to 0 (a press on an element left of or above the origin).
    virtual void ScrollToOrigin() {}
    // Undo: the last group's number and one record in a group (the record to restore).
    virtual int GetLastUndoGroup() { return 0; }
    virtual void AddUndoRecord(int group, const QString& description, TWatchModel& element,
                               const QString& changed, const TSetData& record) {
        (void)group, (void)description, (void)element, (void)changed, (void)record;
    }
    virtual void MarkModified() {}
    virtual void RepaintObjects() {}
    // A pop-up menu entry was chosen (its caption and checked state) for `element`.
    virtual void PopupMenuCommand(TPopupMenuKind menu, const QString& entry, bool checked,
                                  TKSVisualElement& element) {
        (void)menu, (void)entry, (void)checked, (void)element;
    }

    // --- values and input ----------------------------------------------------------
    virtual TInputState InputState() { return {}; }
    virtual bool ValuePending() { return false; }  // NewValue is not empty
    // The checks passed: cancel an open input dialog and open it for `element`.
    virtual void OpenValueInput(TWatchModel& element) { (void)element; }
    // A button element was clicked outside the editor (clear history, error log, formula
    // or timestamp write: app/polling/ButtonPress).
    virtual void ButtonClicked(TWatchModel& element) { (void)element; }

    // --- look ----------------------------------------------------------------------
    virtual TDisplayUnits Units() { return {}; }
    virtual bool WorkingOnProject() { return false; }  // a project is being loaded
    virtual QString ProjectDir() { return {}; }
    virtual bool SoundEnabled() { return false; }
    // Plays a sound file without waiting; false when it cannot (the caller beeps).
    virtual bool PlaySoundFile(const QString& path) {
        (void)path;
        return false;
    }
    // For value elements' tooltips: the session's addressing and the monotonic time.
    virtual TSessionAddressing Addressing() { return {}; }
    virtual std::int64_t NowMs() { return 0; }
};

}  // namespace orvane

// The main window as the screen elements see it: the selection, the editor's switches,
// the screen's bounds, undo records, the value input dialog and the buttons' clicks. The
// element widgets (TElementWidgets) live on the project screen's canvas and take the
// update cycle's element updates; deleting an element or clearing the project ends its
// value entry and drops its pending write.
#pragma once

#include "elements/ElementWidgets.h"
#include "elements/InputForm.h"
#include "elements/VisualElementHost.h"
#include "watches/MainWatchEditor.h"

#include <QPointer>
#include <functional>
#include <memory>

namespace orvane {

class TMainForm;

class TMainElementHost : public TVisualElementHost {
public:
    explicit TMainElementHost(TMainForm& form);
    ~TMainElementHost() override;

    // Plugs the element kinds into the project screen and the update cycle.
    void Install();
    TElementWidgets& Widgets() { return *widgets_; }
    TInputForm& InputForm() { return *inputForm_; }
    TMainWatchEditor& WatchEditor() { return watchEditor_; }
    // The element's model goes: its widget, its value entry and its pending write.
    void ElementDeleting(TWatchModel& element);

    // The maintenance windows plug in here (clear history, read the error log).
    std::function<void(TWatchModel& button)> ClearHistory;
    std::function<void(TWatchModel& button)> ReadErrorLog;

    // TVisualElementHost
    QList<TKSVisualElement*>& SelectedElements() override { return selected_; }
    void SetActiveControl(TKSVisualElement* element) override { activeControl_ = element; }
    // The selection changed: Cut, Copy and the format painter follow it.
    void UpdateSelectedObjectCoordInfo() override;
    TKSVisualElement* ActiveControl() const { return activeControl_; }
    bool EditOn() override;
    int UserLevel() override;
    int GridSize() override;
    bool SnapGrid() override;
    bool FormatPainting() override;
    void ApplyFormatPainter(TKSVisualElement& element) override;
    TScreenBounds ScreenBounds() override;
    int GetLastUndoGroup() override;
    void PopupMenuCommand(TPopupMenuKind menu, const QString& entry, bool checked,
                          TKSVisualElement& element) override;
    void ScrollToOrigin() override;
    void AddUndoRecord(int group, const QString& description, TWatchModel& element,
                       const QString& changed, const TSetData& record) override;
    void MarkModified() override;
    void RepaintObjects() override;
    TInputState InputState() override;
    bool ValuePending() override;
    void OpenValueInput(TWatchModel& element) override;
    void ButtonClicked(TWatchModel& element) override;
    TDisplayUnits Units() override;
    bool WorkingOnProject() override;
    QString ProjectDir() override;
    bool SoundEnabled() override;
    TSessionAddressing Addressing() override;
    std::int64_t NowMs() override;

private:
    TCodecContext CodecContext();
    void ValueEntered(TWatchModel& element, const QString& rawValue);

    TMainForm& form_;
    QList<TKSVisualElement*> selected_;
    qsizetype gatedSelectionSize_ = -1;  // the selection's size the commands were last gated for
    QPointer<TKSVisualElement> activeControl_;
    std::unique_ptr<TElementWidgets> widgets_;
    TInputForm* inputForm_ = nullptr;  // the window's child
    TMainWatchEditor watchEditor_{form_, *this};
};

}  // namespace orvane

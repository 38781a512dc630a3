// The main window's screen editor: the undo manager and its histories (tool buttons with
// drop-downs, menu entries, Ctrl+Z / Ctrl+Y, the undo window), Select all, the arrow keys
// and the coordinate fields. The rules are the core's (app/editing); this joins them to
// the window's selection, commands and fields.
#pragma once

#include "editing/ScreenEditor.h"
#include "editing/Undo.h"
#include "mainwindow/CommandGating.h"

#include <QObject>
#include <QPoint>
#include <optional>

class QKeyEvent;
class QLineEdit;
class QMouseEvent;
class QRubberBand;

namespace orvane {

class TFormUndo;
class TKSVisualElement;
class TMainForm;
class TUndoHistoryList;

class TMainFormEditing : public QObject, public TUndoHost {
public:
    explicit TMainFormEditing(TMainForm& form);
    ~TMainFormEditing() override;

    // The commands this makes available to the gating.
    static TCommandSet Commands();
    void Connect();

    TUndo& Undo() { return undo_; }
    TScreenEditor& Editor() { return editor_; }
    TFormUndo& FormUndo() { return *formUndo_; }
    TUndoHistoryList& ListBoxUndo() { return *listUndo_; }
    TUndoHistoryList& ListBoxRedo() { return *listRedo_; }

    // The arrow keys and Ctrl+Alt+F12 in the editor; true when taken.
    bool KeyPressed(const QKeyEvent& key);
    void SelectAllElements();
    void DeselectAllElements();
    void UpdateSelectedObjectCoordInfo();
    void UndoClick();
    void RedoClick();
    // The drop-down of the Undo (or Redo) button: the history under the button.
    void ShowHistory(bool redo);
    void ToggleUndoForm();
    // An entry of the element's object menu ("Align to/Left", "Pack together/Vertical",
    // "Move to foreground", "Locked", ...); `element` is the one pressed.
    void PopupCommand(const QString& entry, TKSVisualElement& element);
    void ChangeLock(TLockChange change);
    // The widgets take the stacking order (restoring: decorations at the back); outside the
    // editor decorations let clicks through. After loading, pasting, adding, undo and redo
    // and whenever the Move watches tool is toggled.
    void MoveAllPassiveElementsToBackground(bool restore = false);

    // The background of the screen: the rubber band, and hiding the histories.
    bool eventFilter(QObject* watched, QEvent* event) override;

    // TUndoHost
    bool EditorMode() override;
    void GroupApplied(const std::vector<TWatchModel*>& touched) override;
    void HistoriesChanged() override;

private:
    TWatchList SelectedModels() const;
    TWatchList SelectionOr(TKSVisualElement& element) const;
    bool TextEntryFocused() const;
    void EnterCoordinate(TCoordinate which, QLineEdit& field);
    void RefreshHistories();
    void InstallDropDown(TCommand command, const char* buttonName, const char* menuName, bool redo);
    void ResolveWatches(const std::vector<TWatchModel*>& touched);
    bool Arrange(const QString& entry, TKSVisualElement& element);
    bool AlignColons(TKSVisualElement& element);
    bool BandPress(const QMouseEvent& mouse);
    bool BackgroundMenuPress(const QMouseEvent& mouse);
    void BandRelease(QPoint end);

    TMainForm& form_;
    TUndo undo_;
    TScreenEditor editor_;
    TUndoHistoryList* listUndo_ = nullptr;
    TUndoHistoryList* listRedo_ = nullptr;
    TFormUndo* formUndo_ = nullptr;
    bool refreshPending_ = false;
    QRubberBand* band_ = nullptr;
    std::optional<QPoint> bandStart_;  // while the band is dragged, in canvas coordinates
};

}  // namespace orvane

/*
 * Joins the undo manager, the screen editor and the window's selection, commands, coordinate
 * fields and history lists. The constructor points the projects' undo target at its own manager,
 * and the destructor clears that pointer again. Connect then wires the form's actions, the
 * drop-downs of the tool buttons and the Return key of each coordinate field. As undo host it
 * applies the follow-up work after each undo or redo group, and it folds repeated history changes
 * into one refresh on the next event-loop pass. The coordinate fields and the watches list are
 * refreshed after every selection change, arrow move, undo and redo.
 */
#include "ui/MainFormEditing.h"

#include "devices/AddressResolution.h"
#include "editing/UndoForm.h"
#include "editing/UndoHistoryList.h"
#include "elements/VisualElement.h"
#include "platform/MessageBoxes.h"
#include "ui/MainElementHost.h"
#include "ui/MainForm.h"
#include "ui/MainFormWindows.h"
#include "watches/WatchTypes.h"

#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QRubberBand>
#include <QScrollBar>
#include <QSet>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

namespace orvane {
namespace {

using C = TCommand;

// The array index is cast straight to TCoordinate in Connect and matches the x, y, width, height
// order in UpdateSelectedObjectCoordInfo, so this order must stay the same as both.
const char* const kCoordinateFields[] = {"EditLeft", "EditTop", "EditWidth", "EditHeight"};

// Any key other than the four arrows gives nullopt, which makes KeyPressed return false and leave
// the key to others.
std::optional<TArrow> ArrowOf(int key) {
    switch (key) {
        case Qt::Key_Left:
            return TArrow::Left;
        case Qt::Key_Right:
            return TArrow::Right;
        case Qt::Key_Up:
            return TArrow::Up;
        case Qt::Key_Down:
            return TArrow::Down;
        default:
            return std::nullopt;
    }
}

}  // namespace

// editor_ is built from undo_, so undo_ must be declared before editor_ for it to be constructed
// first.
TMainFormEditing::TMainFormEditing(TMainForm& form)
    : form_(form), undo_(form.Projects().Elements(), *this), editor_(undo_, form.Projects().Elements()) {
    // The destructor resets this pointer to null, so it never outlives this object.
    form_.Projects().Undo.Target = &undo_;
    listUndo_ = new TUndoHistoryList(&form_);
    listUndo_->setObjectName(QStringLiteral("ListBoxUndo"));
    listRedo_ = new TUndoHistoryList(&form_);
    listRedo_->setObjectName(QStringLiteral("ListBoxRedo"));
    // A row click passes how many groups to step back; all of them are undone and then the screen
    // is repainted once.
    listUndo_->RowClicked = [this](int groups) {
        undo_.UndoGroups(groups);
        form_.RepaintObjects();
    };
    listRedo_->RowClicked = [this](int groups) {
        undo_.RedoGroups(groups);
        form_.RepaintObjects();
    };
    formUndo_ = new TFormUndo(&form_);
    // The band is a child of the canvas, so its geometry is in canvas coordinates, like
    // bandStart_.
    band_ = new QRubberBand(QRubberBand::Rectangle, &form_.Screen().Canvas());
    band_->setObjectName(QStringLiteral("RubberBand"));
    form_.Screen().Canvas().installEventFilter(this);
}

TMainFormEditing::~TMainFormEditing() {
    form_.Projects().Undo.Target = nullptr;
}

// One bit per command, indexed by the enum's value.
TCommandSet TMainFormEditing::Commands() {
    TCommandSet commands;
    for (C command : {C::Undo, C::Redo, C::SelectAll, C::ShowUndoForm, C::MoveWatches})
        commands.set(static_cast<std::size_t>(command));
    return commands;
}

// Needs the form's actions, tool bar and fields to exist already; any field or button that is not
// found is skipped.
void TMainFormEditing::Connect() {
    connect(&form_.Command(C::Undo), &QAction::triggered, this, [this] { UndoClick(); });
    connect(&form_.Command(C::Redo), &QAction::triggered, this, [this] { RedoClick(); });
    connect(&form_.Command(C::SelectAll), &QAction::triggered, this, [this] { SelectAllElements(); });
    connect(&form_.Command(C::ShowUndoForm), &QAction::triggered, this, [this] {
        formUndo_->show();
        formUndo_->raise();
    });
    // Both checking and unchecking the tool restack the widgets.
    connect(&form_.Command(C::MoveWatches), &QAction::toggled, this, [this] { MoveAllPassiveElementsToBackground(); });
    InstallDropDown(C::Undo, "ToolButtonUndo", "PopupMenuUndo", false);
    InstallDropDown(C::Redo, "ToolButtonRedo", "PopupMenuRedo", true);
    for (int i = 0; i < 4; ++i) {
        auto* field = form_.findChild<QLineEdit*>(QString::fromLatin1(kCoordinateFields[i]));
        if (field != nullptr)
            connect(field, &QLineEdit::returnPressed, this,
                    [this, i, field] { EnterCoordinate(static_cast<TCoordinate>(i), *field); });
    }
}

void TMainFormEditing::InstallDropDown(TCommand command, const char* buttonName, const char* menuName,
                                       bool redo) {
    auto* toolBar = form_.findChild<QToolBar*>(QStringLiteral("ToolBar"));
    auto* button = toolBar ? qobject_cast<QToolButton*>(toolBar->widgetForAction(&form_.Command(command))) : nullptr;
    if (button == nullptr)
        return;
    button->setObjectName(QString::fromLatin1(buttonName));
    button->setToolTip(redo ? QStringLiteral("Redo change (Ctrl+Y)") : QStringLiteral("Undo change (Ctrl+Z)"));
    auto* popup = new QMenu(button);
    popup->setObjectName(QString::fromLatin1(menuName));
    button->setMenu(popup);
    button->setPopupMode(QToolButton::MenuButtonPopup);
    // The menu never shows entries: its arrow opens the history list instead.
    connect(popup, &QMenu::aboutToShow, this, [this, popup, redo] {
        // The close is queued, so the empty menu closes right after it opens, and the history list
        // takes its place.
        QTimer::singleShot(0, popup, &QMenu::close);
        ShowHistory(redo);
    });
}

// Keeping the depth current here follows the preferences without a hook of their own.
bool TMainFormEditing::EditorMode() {
    // The depth is read from the settings each time the undo manager asks, so a changed preference
    // applies at once.
    undo_.SetUndoDepth(form_.Life().Settings.UndoDepth);
    return form_.EditorMode();
}

TWatchList TMainFormEditing::SelectedModels() const {
    TWatchList models;
    for (TKSVisualElement* element : form_.Elements().SelectedElements()) models << &element->Model();
    return models;
}

// Arrows belong to a field, list or selector that has the focus (the coordinate fields
// among them), not to the project screen.
bool TMainFormEditing::TextEntryFocused() const {
    const QWidget* focus = QApplication::focusWidget();
    const auto* area = qobject_cast<const QAbstractScrollArea*>(focus);
    return qobject_cast<const QLineEdit*>(focus) != nullptr || qobject_cast<const QComboBox*>(focus) != nullptr ||
           qobject_cast<const QAbstractSpinBox*>(focus) != nullptr || (area != nullptr && area != &form_.Screen());
}

bool TMainFormEditing::KeyPressed(const QKeyEvent& key) {
    if (!form_.EditorMode())
        return false;
    // Only Ctrl, Shift and Alt count; other modifiers such as Meta are masked away.
    const Qt::KeyboardModifiers modifiers = key.modifiers() & (Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier);
    if (key.key() == Qt::Key_F12 && modifiers == (Qt::ControlModifier | Qt::AltModifier)) {
        ToggleUndoForm();
        form_.ShowHideDebugForm();
        return true;
    }
    if (key.key() == Qt::Key_L && (modifiers & Qt::ControlModifier) && !(modifiers & Qt::AltModifier)) {
        // Ctrl+L locks and Ctrl+Shift+L unlocks; Ctrl+Alt+L is not an arrow either, so it returns
        // false below.
        ChangeLock(modifiers & Qt::ShiftModifier ? TLockChange::Unlock : TLockChange::Lock);
        return true;
    }
    const std::optional<TArrow> arrow = ArrowOf(key.key());
    // Arrows move only with no modifier or with Shift alone, so Ctrl+Left returns false.
    if (!arrow || TextEntryFocused() || form_.Elements().SelectedElements().isEmpty() ||
        (modifiers & ~Qt::ShiftModifier) != Qt::NoModifier)
        return false;
    const QSize size = form_.Screen().viewport()->size();
    const TGrid grid{form_.Life().Settings.GridSize, form_.Life().Settings.SnapGrid};
    // The key is taken even when Arrow changes nothing; the fields are refreshed only when it
    // reports a change.
    if (editor_.Arrow(SelectedModels(), *arrow, modifiers & Qt::ShiftModifier, key.isAutoRepeat(), grid,
                      form_.Elements().ScreenBounds(), size))
        UpdateSelectedObjectCoordInfo();
    return true;
}

// Passive elements are added first, then active ones, without clearing the selection; models
// without a widget and widgets already selected are skipped, so calling it twice adds nothing.
void TMainFormEditing::SelectAllElements() {
    QList<TKSVisualElement*>& selected = form_.Elements().SelectedElements();
    for (TWatchList* list : {&form_.PassiveElements(), &form_.ActiveElements()})
        for (TWatchModel* model : *list) {
            TKSVisualElement* element = form_.Elements().Widgets().Find(*model);
            if (element == nullptr || selected.contains(element))
                continue;
            selected.append(element);
            element->SetBorder(true);
        }
    UpdateSelectedObjectCoordInfo();
}

void TMainFormEditing::DeselectAllElements() {
    QList<TKSVisualElement*>& selected = form_.Elements().SelectedElements();
    // Borders go off before the list is cleared, while the widgets can still be reached through
    // it.
    for (TKSVisualElement* element : selected) element->SetBorder(false);
    selected.clear();
    UpdateSelectedObjectCoordInfo();
}

void TMainFormEditing::UpdateSelectedObjectCoordInfo() {
    const TRects rects = TScreenEditor::RectsOf(SelectedModels());
    const QRect summary = CoordinateSummary(rects);
    const int values[] = {summary.x(), summary.y(), summary.width(), summary.height()};
    for (int i = 0; i < 4; ++i) {
        auto* field = form_.findChild<QLineEdit*>(QString::fromLatin1(kCoordinateFields[i]));
        if (field == nullptr)
            continue;
        // With nothing selected the fields are disabled and blank, and the summary values are not
        // used.
        field->setEnabled(!rects.empty());
        field->setText(rects.empty() ? QString() : QString::number(values[i]));
    }
    // Every refresh of the selection also redraws the watches list.
    form_.UpdateWatchesList();
}

void TMainFormEditing::EnterCoordinate(TCoordinate which, QLineEdit& field) {
    const TScrollExtents extents = form_.Screen().Extents();
    const QWidget& canvas = form_.Screen().Canvas();
    // A zero or negative extent falls back to the canvas size: XRes 0 with a canvas 1024 wide
    // gives a width of 1024.
    const QSize resolution(extents.XRes > 0 ? extents.XRes : canvas.width(),
                           extents.YRes > 0 ? extents.YRes : canvas.height());
    QString message;
    // A failure with an empty message shows no box.
    if (editor_.EnterCoordinate(SelectedModels(), which, field.text(), resolution, message))
        UpdateSelectedObjectCoordInfo();
    else if (!message.isEmpty())
        MessageBoxes().ShowMessage(message, mtError, mbOK);
}

void TMainFormEditing::UndoClick() {
    undo_.DoUndo(undo_.GetLastGroup(QStringLiteral("Undo")));
    // Only the opposite history list is hidden; RefreshHistories redraws the lists when the
    // histories change.
    listRedo_->hide();
    form_.RepaintObjects();
    UpdateSelectedObjectCoordInfo();
}

void TMainFormEditing::RedoClick() {
    undo_.DoRedo(undo_.GetLastGroup(QStringLiteral("Redo")));
    listUndo_->hide();
    form_.RepaintObjects();
    UpdateSelectedObjectCoordInfo();
}

void TMainFormEditing::ShowHistory(bool redo) {
    // The other list is hidden first, so at most one history shows at a time.
    TUndoHistoryList& shown = redo ? *listRedo_ : *listUndo_;
    (redo ? listUndo_ : listRedo_)->hide();
    shown.Draw(undo_.History(redo));
    // An empty history draws nothing and shows nothing.
    if (shown.count() == 0)
        return;
    const auto* button = form_.findChild<QToolButton*>(
        QString::fromLatin1(redo ? "ToolButtonRedo" : "ToolButtonUndo"));
    // Without the button the list goes to the form's left edge; its top is the screen's top in
    // form coordinates.
    const int left = button != nullptr ? button->mapTo(&form_, QPoint(0, 0)).x() : 0;
    shown.move(left, form_.Screen().mapTo(&form_, QPoint(0, 0)).y());
    shown.raise();
    shown.show();
}

void TMainFormEditing::ToggleUndoForm() {
    formUndo_->setVisible(!formUndo_->isVisible());
    // The form is refilled only when it becomes visible.
    if (formUndo_->isVisible())
        formUndo_->Refill(undo_);
}

// One list-file load per device for the watches that need their addresses again.
void TMainFormEditing::ResolveWatches(const std::vector<TWatchModel*>& touched) {
    QSet<std::uint32_t> devices;
    for (TWatchModel* watch : touched) {
        // Watches whose address is already loaded, inactive types and devices already handled are
        // skipped: three such watches on bus address 5 lead to one reload.
        if (watch->AddressLoaded || !IsActiveWatchType(watch->DataRecord.WatchType) ||
            devices.contains(watch->DataRecord.BusAddress))
            continue;
        devices.insert(watch->DataRecord.BusAddress);
        ReloadAddressesForNewWatch(form_.Program().Devices(), *watch);
    }
}

// Runs as the undo host's callback; passive elements are restacked and the coordinate fields
// refreshed after the addresses and requests are rebuilt.
void TMainFormEditing::GroupApplied(const std::vector<TWatchModel*>& touched) {
    form_.ProjectModified();
    ResolveWatches(touched);
    form_.Fill_DLL_Requests();
    form_.Windows().ProjectLoaded();  // the logging list and the chart's selection box
    MoveAllPassiveElementsToBackground();
    UpdateSelectedObjectCoordInfo();
}

void TMainFormEditing::HistoriesChanged() {
    // Calls in the same event-loop turn share one queued refresh.
    if (refreshPending_)
        return;
    refreshPending_ = true;
    QTimer::singleShot(0, this, [this] {
        // The flag is cleared before the refresh, so a change made during it queues another one.
        refreshPending_ = false;
        RefreshHistories();
    });
}

void TMainFormEditing::RefreshHistories() {
    for (bool redo : {false, true}) {
        TUndoHistoryList& list = redo ? *listRedo_ : *listUndo_;
        list.Draw(undo_.History(redo));
    }
    formUndo_->Refill(undo_);
    // Commands are updated last, after both lists and the undo form hold the new histories.
    form_.UpdateCommands();
}

}  // namespace orvane

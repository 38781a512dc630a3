/*
 * Joins the main window's Cut, Copy, Paste and Delete commands and its format painter to the
 * editing routines: each handler collects the selected elements' models, the active elements and
 * the cursor, hands them to the copy, delete, paste-planning or painter code, then refreshes the
 * list, the screen and the command states. TSystemClipboard keeps the copied bytes on the system
 * clipboard under kClipboardMimeType, so Paste reads whatever last stored that type. Each changing
 * step numbers its undo entries one above the last group used. Connect must run before any command
 * acts. The Esc shortcut is enabled only while painter_ is painting.
 */
#include "ui/MainFormClipboard.h"

#include "devices/AddressResolution.h"
#include "elements/VisualElement.h"
#include "lang/LanguageText.h"
#include "platform/MessageBoxes.h"
#include "ui/FormatPainterOptionsForm.h"
#include "ui/MainElementHost.h"
#include "ui/MainForm.h"
#include "ui/MainFormEditing.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCursor>
#include <QMimeData>
#include <QShortcut>
#include <QToolButton>

namespace orvane {

using C = TCommand;

// QClipboard takes ownership of the QMimeData. This store always reports success.
bool TSystemClipboard::SetPayload(const QByteArray& bytes) {
    auto* data = new QMimeData;
    data->setData(kClipboardMimeType, bytes);
    QApplication::clipboard()->setMimeData(data);
    return true;
}

// Gives nullopt when the clipboard is empty or holds only other formats; PasteClick treats that as
// a read error.
std::optional<QByteArray> TSystemClipboard::Payload() {
    const QMimeData* data = QApplication::clipboard()->mimeData();
    if (data == nullptr || !data->hasFormat(kClipboardMimeType))
        return std::nullopt;
    return data->data(kClipboardMimeType);
}

TMainFormClipboard::TMainFormClipboard(TMainForm& form) : QObject(&form), form_(form) {}

void TMainFormClipboard::Connect() {
    connect(&form_.Command(C::Cut), &QAction::triggered, this, &TMainFormClipboard::CutClick);
    connect(&form_.Command(C::Copy), &QAction::triggered, this, [this] { CopyClick(); });
    connect(&form_.Command(C::Paste), &QAction::triggered, this, &TMainFormClipboard::PasteClick);
    connect(&form_.Command(C::FormatPainter), &QAction::toggled, this,
            &TMainFormClipboard::FormatPainterToggled);
    // Delete is not in the command table. It is added to the form so its shortcut works wherever
    // focus is in the window.
    deleteAction_ = new QAction(QStringLiteral("Delete"), &form_);
    deleteAction_->setObjectName(QStringLiteral("DeleteAction"));
    deleteAction_->setShortcut(QKeySequence::Delete);
    form_.addAction(deleteAction_);
    connect(deleteAction_, &QAction::triggered, this, &TMainFormClipboard::DeleteClick);
    // Esc starts disabled, and FormatPainterToggled turns it on only once painting has begun.
    // Activating it unchecks the painter, and that change runs FormatPainterToggled(false), which
    // turns Esc off again.
    escape_ = new QShortcut(QKeySequence(Qt::Key_Escape), &form_);
    escape_->setEnabled(false);
    connect(escape_, &QShortcut::activated, this,
            [this] { form_.Command(C::FormatPainter).setChecked(false); });
    // Paste follows the clipboard, whichever program filled it.
    connect(QApplication::clipboard(), &QClipboard::dataChanged, &form_, [this] { form_.UpdateCommands(); });
}

TWatchList TMainFormClipboard::SelectedModels() const {
    TWatchList models;
    for (TKSVisualElement* element : form_.Elements().SelectedElements()) models.append(&element->Model());
    return models;
}

// For example, if the last group is 7, every entry made by this action is filed under 8.
int TMainFormClipboard::NewUndoGroup() const {
    return form_.Elements().GetLastUndoGroup() + 1;
}

// Bundles a callback that marks the project modified and one that shows an error text in a modal
// box.
TReferenceHost TMainFormClipboard::ReferenceHost() const {
    return {{}, [this] { form_.ProjectModified(); }, [](const QString& text) { ShowErrorModal(text); }};
}

void TMainFormClipboard::DeleteClick() {
    if (!form_.EditorMode())
        return;
    const TWatchList selected = SelectedModels();
    // The selection is cleared after the delete because the selected elements are gone. The list
    // and the command states are then refreshed.
    DeleteSelectedObjects(selected, form_.Projects().Elements(), NewUndoGroup());
    DeselectAllElements(form_.Elements());
    form_.RefreshWatchList();
    form_.UpdateCommands();
}

bool TMainFormClipboard::CopyClick() {
    if (!form_.EditorMode())
        return false;
    // The command states are updated whether or not the copy succeeded, so Paste can become
    // enabled at once.
    const bool copied = CopySelection(SelectedModels(), form_.ActiveElements(), ReferenceHost(),
                                      form_.Screen().Scroll(), clipboard_);
    form_.UpdateCommands();
    return copied;
}

void TMainFormClipboard::CutClick() {
    // Nothing is deleted unless the whole copy is on the clipboard.
    if (CopyClick())
        DeleteClick();
}

// Cursor is set only when the mouse is inside the screen's viewport and not over a tool button
// that carries the Paste action; it is then given in canvas coordinates. Pasting from the tool
// button therefore leaves Cursor unset.
TPastePlacement TMainFormClipboard::Placement() const {
    TPastePlacement placement;
    placement.GridSize = form_.Elements().GridSize();
    placement.SnapGrid = form_.Elements().SnapGrid();
    const QPoint cursor = QCursor::pos();
    const auto* button = qobject_cast<QToolButton*>(QApplication::widgetAt(cursor));
    placement.OverPasteButton = button != nullptr && button->defaultAction() == &form_.Command(C::Paste);
    QWidget* viewport = form_.Screen().viewport();
    if (!placement.OverPasteButton && viewport->rect().contains(viewport->mapFromGlobal(cursor)))
        placement.Cursor = form_.Screen().Canvas().mapFromGlobal(cursor);
    return placement;
}

void TMainFormClipboard::PasteClick() {
    if (!form_.EditorMode())
        return;
    // The wait cursor is restored on the error path and after creation. In both cases this happens
    // before any message box opens.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The selection is cleared first, so afterwards only the pasted elements are selected.
    DeselectAllElements(form_.Elements());
    const auto bytes = clipboard_.Payload();
    // Each stage runs only if the one before it succeeded. A missing payload, an undecodable one
    // and a failed plan all end in the same read-error box.
    const auto payload = bytes ? DecodeClipboardPayload(*bytes) : std::nullopt;
    const auto plan = payload ? PlanPaste(*payload, {form_.Projects().Host().SharedLists, form_.ActiveElements(),
                                                     ReferenceHost()},
                                          Placement(), form_.Projects().Elements().GenerateWatchID())
                              : std::nullopt;
    if (!plan) {
        QApplication::restoreOverrideCursor();
        ShowErrorModal(GetLanguageText(QStringLiteral("Msg_ClipBoard_Error_Read")));
        return;
    }
    const TPasteResult result = CreatePastedWatches(*plan, form_.Projects().Elements(), NewUndoGroup());
    SelectPasted(result.Created);
    AfterPaste(result.Created);
    QApplication::restoreOverrideCursor();
    // Foreign formula references and failed creations are reported after the pasted elements are
    // in place, each in a box of its own.
    if (!plan->ForeignReferenceFields.isEmpty())
        ShowErrorModal(GetLanguageText(ErrorWatchFormulaText(plan->ForeignReferenceFields)));
    if (result.CreateFailed)
        ShowErrorModal(GetLanguageText(QStringLiteral("Msg_Error_Create_Watch")));
}

// Only models that received a widget are added to the selection and given a border.
void TMainFormClipboard::SelectPasted(const TWatchList& created) {
    for (TWatchModel* model : created) {
        if (TKSVisualElement* element = form_.Elements().Widgets().Find(*model)) {
            form_.Elements().SelectedElements().append(element);
            element->SetBorder(true);
        }
    }
}

// New watches resolve their addresses and join the requests, the devices they use are
// enabled, every formula reference is checked again and the screen is restacked.
void TMainFormClipboard::AfterPaste(const TWatchList& created) {
    for (TWatchModel* model : created) ReloadAddressesForNewWatch(form_.Program().Devices(), *model);
    form_.Projects().Host().EnableUsedDevices();
    CheckAndCorrectFormulaReferences(form_.ActiveElements(), ReferenceHost());
    form_.ProjectModified();
    form_.Fill_DLL_Requests();
    form_.RefreshWatchList();
    form_.Editing().MoveAllPassiveElementsToBackground();
    form_.RepaintObjects();
    form_.UpdateCommands();
}

// When AskPainterOptions is set it answers instead of the dialog. A cancelled dialog gives
// nullopt.
std::optional<TPainterOptions> TMainFormClipboard::OptionsFor(const TSetData& pattern) {
    const TPainterOptions offered = OfferedPainterOptions(pattern.WatchType);
    if (AskPainterOptions)
        return AskPainterOptions(offered);
    TFormatPainterOptionsForm dialog(offered, &form_);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.Checked();
}

void TMainFormClipboard::FormatPainterToggled(bool on) {
    // Any painting in progress is stopped on both on and off, so turning the painter on again
    // starts over with a fresh pattern.
    escape_->setEnabled(false);
    painter_.Stop();
    if (!on)
        return;
    // The pattern is the selected element; the last pressed one may be gone.
    const QList<TKSVisualElement*>& selected = form_.Elements().SelectedElements();
    // Exactly one selected element serves as the pattern. With none or several selected, or with
    // the options cancelled, the button is unchecked again, which re-enters here with on false.
    TKSVisualElement* pattern = selected.size() == 1 ? selected.first() : nullptr;
    const auto options = pattern ? OptionsFor(pattern->Model().DataRecord) : std::nullopt;
    if (!options) {
        form_.Command(C::FormatPainter).setChecked(false);
        return;
    }
    painter_.Start(pattern->Model().DataRecord, *options);
    escape_->setEnabled(true);
}

// Does nothing unless FormatPainterToggled has started painting. Each application gets a new undo
// group.
void TMainFormClipboard::ApplyFormatPainter(TKSVisualElement& element) {
    if (painter_.Painting())
        painter_.Apply(element.Model(), form_.Projects().Elements(), NewUndoGroup());
}

}  // namespace orvane

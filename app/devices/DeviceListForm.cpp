/*
 * Wraps TDeviceListEditorModel and its grid view in a modal dialog. Each button asks the model to
 * act and, when the model accepts, tells the grid model which rows changed. A show that the
 * program starts reloads the rows and enables the edit buttons by user level. Every way of closing
 * ends in done, which closes this dialog's own windows and lets the model fill the devices that
 * watches use.
 */
#include "devices/DeviceListForm.h"

#include "devices/CommandFramesForm.h"
#include "devices/DeviceListGridView.h"
#include "devices/FormParts.h"
#include "devices/WriteSettingsForm.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>
#include <tuple>

namespace orvane {

namespace {

// The hourglass while the projects folder is scanned.
class TWaitCursor {
public:
    // The override cursor is restored when the object is destroyed, even on an early return or an
    // exception.
    TWaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~TWaitCursor() { QApplication::restoreOverrideCursor(); }
    TWaitCursor(const TWaitCursor&) = delete;
    TWaitCursor& operator=(const TWaitCursor&) = delete;
};

}  // namespace

TDeviceListForm::TDeviceListForm(TDeviceListHost& host, QWidget* parent)
    : QDialog(parent), host_(host), model_(host), grid_(new TDeviceListGridView(model_, this)) {
    setObjectName(QStringLiteral("DeviceListForm"));
    setWindowTitle(QStringLiteral("Device List"));
    setSizeGripEnabled(true);
    resize(1080, 560);
    connect(grid_, &TDeviceListGridView::ListFileButtonClicked, this,
            &TDeviceListForm::ChooseListFile);
    connect(grid_, &TDeviceListGridView::ConfigureButtonClicked, this,
            &TDeviceListForm::ConfigureCommandFrames);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(grid_);
    layout->addLayout(MakeButtons());
}

QBoxLayout* TDeviceListForm::MakeButtons() {
    auto* buttons = new QHBoxLayout;
    // Each tuple is the caption, the object name and the slot of one edit button.
    for (auto [caption, name, clicked] :
         {std::tuple{"Delete row", "DeleteRowButton", &TDeviceListForm::DeleteRowClick},
          std::tuple{"Clear all rows", "ClearAllRowsButton", &TDeviceListForm::ClearAllRowsClick},
          std::tuple{"Deselect all devices", "DeselectAllDevicesButton",
                     &TDeviceListForm::DeselectAllDevicesClick},
          std::tuple{"Re-scan all projects", "RescanAllProjectsButton",
                     &TDeviceListForm::RescanAllProjectsClick},
          std::tuple{"Write settings", "WriteSettingsButton",
                     &TDeviceListForm::WriteSettingsClick}})
        AddButton(*buttons, QString::fromLatin1(caption), QString::fromLatin1(name), clicked);
    buttons->addStretch();
    AddButton(*buttons, QStringLiteral("Save + close"), QStringLiteral("SaveCloseButton"),
              &TDeviceListForm::SaveAndCloseClick);
    QPushButton* cancel =
        AddButton(*buttons, QStringLiteral("Cancel changes"), QStringLiteral("CancelChangesButton"),
                  &TDeviceListForm::CancelChangesClick);
    // AddButton puts every button into editButtons_; taking Cancel out keeps it enabled below
    // level 4.
    editButtons_.removeOne(cancel);  // leaving is always possible
    return buttons;
}

bool TDeviceListForm::Execute(TDeviceListHost& host, QWidget* parent) {
    TDeviceListForm form(host, parent);
    // True only when "Save + close" saved and accepted.
    return form.exec() == QDialog::Accepted;
}

QPushButton* TDeviceListForm::AddButton(QBoxLayout& row, const QString& caption,
                                        const QString& objectName,
                                        void (TDeviceListForm::*clicked)()) {
    QPushButton* button = AddNamedButton(row, caption, objectName, this);
    // With auto-default off, Enter does not press one of these buttons.
    button->setAutoDefault(false);
    connect(button, &QPushButton::clicked, this, clicked);
    editButtons_ << button;
    return button;
}

void TDeviceListForm::showEvent(QShowEvent* event) {
    // A spontaneous show comes from the window system, such as a restore; only a show the program
    // starts reloads the rows.
    if (!event->spontaneous())  // not when it comes back from the task bar: edits stay
        FormShow();
    QDialog::showEvent(event);
}

void TDeviceListForm::FormShow() {
    model_.FormShow();
    grid_->Reload();
    // Below level 4 every button except Cancel is disabled.
    for (QPushButton* button : editButtons_) button->setEnabled(model_.CanEdit());
}

void TDeviceListForm::ChooseListFile(int row) {
    if (model_.ChooseListFile(row))
        grid_->GridModel().RowChanged(row);
}

void TDeviceListForm::ConfigureCommandFrames(int row) {
    // Below level 4 no window opens.
    if (model_.CanEdit())
        TCommandFramesForm::ShowFor(host_, row, this);
}

void TDeviceListForm::DeleteRowClick() {
    // CurrentRow may be -1; DeleteRow refuses it and nothing repaints.
    if (model_.DeleteRow(grid_->CurrentRow()))
        grid_->GridModel().RowChanged(grid_->CurrentRow());
}

void TDeviceListForm::ClearAllRowsClick() {
    if (model_.ClearAllRows())
        grid_->GridModel().RowsChanged();
}

void TDeviceListForm::DeselectAllDevicesClick() {
    if (model_.DeselectAllDevices())
        grid_->GridModel().RowsChanged();
}

void TDeviceListForm::RescanAllProjectsClick() {
    bool rescanned = false;
    {
        TWaitCursor hourglass;
        rescanned = model_.RescanAllProjects();
    }
    if (rescanned)
        grid_->GridModel().RowsChanged();
}

void TDeviceListForm::WriteSettingsClick() {
    const int row = grid_->CurrentRow();
    if (!model_.CanEdit() || row < 0)
        return;
    // Only one write-settings window is open at a time; the previous one is closed first.
    if (writeSettings_)
        writeSettings_->close();
    writeSettings_ = TWriteSettingsForm::ShowFor(host_, row, this);
}

void TDeviceListForm::SaveAndCloseClick() {
    // Child windows close first, so a command-frame window left without OK stores nothing.
    CloseOwnWindows();
    // After a failed save the dialog stays open with its edits.
    if (model_.SaveAndClose())
        accept();
}

void TDeviceListForm::CancelChangesClick() {
    reject();
}

void TDeviceListForm::CloseOwnWindows() {
    // Only direct children that are top-level windows, such as the command-frame and
    // write-settings windows opened with this dialog as parent.
    for (QWidget* child : findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (child->isWindow())
            child->close();
}

void TDeviceListForm::done(int result) {
    CloseOwnWindows();
    // done runs for accept, reject and Esc alike, so the watch-based filling follows every close.
    model_.Closed();
    QDialog::done(result);
}

}  // namespace orvane

/*
 * Wraps TBusAddressDialogModel in a Qt dialog. Widget signals feed the model, and ShowModel copies
 * its text, selection and enabled flags back into the widgets. The drop-down is rebuilt after a
 * checksum check of all devices whenever the dialog is shown by the program and whenever the
 * drop-down opens. An event filter drops keys the model refuses, and "Ok" closes the dialog only
 * when the model accepts the address.
 */
#include "devices/BusAddressForm.h"

#include "devices/ChecksumCheck.h"
#include "devices/FormParts.h"

#include <QApplication>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>
#include <functional>

namespace orvane {

namespace {

constexpr int kFieldDigits = 5;  // the field takes 0-65535; "Ok" refuses above 255

// A drop-down that asks for its entries anew each time it opens.
class TRefreshingComboBox : public QComboBox {
public:
    TRefreshingComboBox(std::function<void()> beforeOpening, QWidget* parent)
        : QComboBox(parent), beforeOpening_(std::move(beforeOpening)) {}
    // Rebuilding before the popup lets devices confirmed since the last rebuild appear.
    void showPopup() override {
        beforeOpening_();
        QComboBox::showPopup();
    }

private:
    std::function<void()> beforeOpening_;
};

}  // namespace

TBusAddressForm::TBusAddressForm(TDeviceListHost& host, const QString& caption, QWidget* parent)
    : QDialog(parent),
      host_(host),
      model_(host.DeviceList()),
      devices_(new TRefreshingComboBox([this] { RebuildEntries(); }, this)),
      address_(new QLineEdit(this)),
      ok_(nullptr) {
    setObjectName(QStringLiteral("BusAddressForm"));
    setWindowTitle(caption);
    devices_->setObjectName(QStringLiteral("DeviceBox"));
    devices_->setMinimumWidth(260);
    connect(devices_, &QComboBox::activated, this, &TBusAddressForm::EntryChosen);
    address_->setObjectName(QStringLiteral("BusAddressEdit"));
    address_->setMaxLength(kFieldDigits);
    address_->installEventFilter(this);
    connect(address_, &QLineEdit::textEdited, this, &TBusAddressForm::AddressEdited);
    QHBoxLayout* buttons = StoreCancelRow(this, QStringLiteral("Ok"), QStringLiteral("OkButton"),
                                          &TBusAddressForm::OkClick);
    // Found by the object name given to StoreCancelRow, so the two names must match.
    ok_ = findChild<QPushButton*>(QStringLiteral("OkButton"));
    ok_->setDefault(true);

    auto* fields = new QFormLayout;
    fields->addRow(devices_);
    fields->addRow(QStringLiteral("Bus Address :"), address_);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addLayout(buttons);
    setMinimumWidth(340);
    ShowModel();
}

std::optional<int> TBusAddressForm::Execute(TDeviceListHost& host, const QString& caption,
                                            QWidget* parent) {
    TBusAddressForm form(host, caption, parent);
    if (form.exec() != QDialog::Accepted)
        return std::nullopt;
    return form.ChosenAddress();
}

void TBusAddressForm::showEvent(QShowEvent* event) {
    // Window-system shows, such as restoring from minimised, skip the rebuild and its checksum
    // check.
    if (!event->spontaneous())
        RebuildEntries();
    QDialog::showEvent(event);
}

void TBusAddressForm::RebuildEntries() {
    // The entries are the confirmed devices: confirm what can be confirmed first.
    DoChecksumCheckAllDevices(host_);
    model_.RefreshEntries();
    // Keeps clear and addItem from emitting the combo box's signals while the list is replaced.
    const QSignalBlocker quiet(devices_);
    devices_->clear();
    for (const TBusAddressEntry& entry : model_.Entries()) devices_->addItem(entry.Text);
    ShowModel();
}

void TBusAddressForm::EntryChosen(int index) {
    model_.SelectEntry(index);
    ShowModel();
}

void TBusAddressForm::AddressEdited(const QString& text) {
    model_.SetEditText(text);
    ShowModel();
}

void TBusAddressForm::ShowModel() {
    // Setting the text only when it differs avoids resetting the line edit while the user is
    // typing in it.
    if (address_->text() != model_.EditText())
        address_->setText(model_.EditText());
    // -1 leaves the combo box with no current item.
    devices_->setCurrentIndex(model_.SelectedEntry());
    address_->setEnabled(model_.EditEnabled());
    ok_->setEnabled(model_.OkEnabled());
}

bool TBusAddressForm::eventFilter(QObject* watched, QEvent* event) {
    if (watched == address_ && event->type() == QEvent::KeyPress) {
        const QString text = static_cast<QKeyEvent*>(event)->text();
        // Only the first character is tested; keys with no text, such as the arrows, pass through.
        if (!text.isEmpty() && !TBusAddressDialogModel::KeyAccepted(text.front())) {
            QApplication::beep();
            return true;  // dropped
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TBusAddressForm::OkClick() {
    // The field is normalised as typing would do, so an empty field is checked as "0".
    model_.SetEditText(address_->text());
    if (model_.Ok())
        accept();
    else
        ShowModel();
}

}  // namespace orvane

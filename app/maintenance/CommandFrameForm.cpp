/*
 * A dialog for sending any command frame to a chosen device. ShowFor refills the device drop-down
 * from a listing predicate each time it opens. DeviceEdited corrects the typed address as it is
 * typed. ScheduleClick turns the two drop-down texts into a code and an address through
 * ScheduleCommandFrame, calls the send callback and shows the resulting message.
 * SendCommandFrame1Click checks the session's refusals before opening the window.
 */
#include "maintenance/CommandFrameForm.h"

#include "devices/GlobalDeviceList.h"
#include "lang/LanguageText.h"
#include "lang/TranslateForm.h"
#include "platform/MessageBoxes.h"

#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace orvane {

namespace {

// Addresses have at most three digits (up to 255).
constexpr int kDeviceDigits = 3;

QLabel* NamedLabel(const QString& name, const QString& text) {
    auto* label = new QLabel(text);
    label->setObjectName(name);
    return label;
}

}  // namespace

TCommandFrameForm::TCommandFrameForm(std::function<bool(int, std::uint8_t)> send, QWidget* parent)
    : QDialog(parent), send_(std::move(send)), device_(new QComboBox(this)),
      command_(new QComboBox(this)), result_(new QLabel(this)) {
    setObjectName(QStringLiteral("CommandFrameForm"));
    setWindowTitle(QStringLiteral("Command Frame"));
    device_->setObjectName(QStringLiteral("cbDevice"));
    device_->setEditable(true);
    device_->lineEdit()->setMaxLength(kDeviceDigits);
    // textEdited fires only for typing, so the setEditText correction in DeviceEdited does not
    // re-trigger it.
    connect(device_->lineEdit(), &QLineEdit::textEdited, this, &TCommandFrameForm::DeviceEdited);
    command_->setObjectName(QStringLiteral("cbCommand"));
    // Item texts carry their code as "0x..", which CommandFrameCode parses back out.
    for (const TDeviceCommand& command : DeviceCommandTable()) command_->addItem(command.Text);
    result_->setObjectName(QStringLiteral("LabelResult"));
    MarkRuntimeText(*result_);
    auto* schedule = new QPushButton(QStringLiteral("Schedule Frame"), this);
    schedule->setObjectName(QStringLiteral("ButtonSend"));
    connect(schedule, &QPushButton::clicked, this, &TCommandFrameForm::ScheduleClick);
    auto* fields = new QFormLayout;
    fields->addRow(NamedLabel(QStringLiteral("LabelDevice"), QStringLiteral("Device:")), device_);
    fields->addRow(NamedLabel(QStringLiteral("LabelCommand"), QStringLiteral("Command:")), command_);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addWidget(schedule);
    layout->addWidget(result_);
    TranslateForm(*this);
}

void TCommandFrameForm::ShowFor(const std::function<bool(int)>& listed) {
    devices_ = CommandFrameDevices(listed);
    device_->clear();
    for (const int bus : devices_.Addresses) device_->addItem(QString::number(bus));
    // Preselected is negative when no device is listed, and the field is then left as cleared.
    if (devices_.Preselected >= 0)
        device_->setCurrentText(QString::number(devices_.Preselected));
    result_->setText(QStringLiteral("Select a device and command frame type, then press schedule frame."));
    show();
}

void TCommandFrameForm::DeviceEdited(const QString& text) {
    const QString shown = CommandFrameDeviceText(text, devices_);
    // The text is rewritten only when it needs correcting, so ordinary typing is left untouched.
    if (shown != text)
        device_->setEditText(shown);
}

void TCommandFrameForm::ScheduleClick() {
    result_->setText(ScheduleCommandFrame(device_->currentText(), command_->currentText(), send_));
}

void SendCommandFrame1Click(TCommandFrameForm& form, TBusSession& session,
                            const TGlobalDeviceList& globalDevices) {
    // The point-to-point protocol is refused here (echoAllowed is false), unlike the single
    // commands.
    const QString refusal = SessionInputRefusal(session, false);
    if (!refusal.isEmpty()) {
        ShowErrorModal(GetLanguageText(refusal));
        return;
    }
    // Hiding first makes a repeated call re-show a freshly filled window. The predicate is used
    // only inside ShowFor, so the captured reference does not outlive the call.
    form.hide();
    form.ShowFor([&globalDevices](int bus) { return globalDevices.Listed(bus); });
}

}  // namespace orvane

/*
 * Builds the test-mode dialog around a TTestModeController and maps its widgets onto it: spin
 * boxes set the device, byte count and repeat interval, the bit field feeds Outputs, and the
 * buttons call the controller's enable, repeat and disable steps. Two timers drive it: timer_
 * repeats the output frame at the chosen interval, and linkTimer_ calls CheckLink every second
 * from construction on. setupGui loads the target device and its resolved tag, and enables
 * Schedule only for a found tag.
 */
#include "maintenance/TestModeForm.h"

#include "lang/TranslateForm.h"

#include <QCloseEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QSpinBox>
#include <QTimer>
#include <QVBoxLayout>

namespace orvane {

namespace {

constexpr int kLinkCheckMs = 1'000;

QSpinBox* SpinBox(QWidget* parent, const QString& name, int low, int high, int step, int value) {
    auto* box = new QSpinBox(parent);
    box->setObjectName(name);
    box->setRange(low, high);
    box->setSingleStep(step);
    box->setValue(value);
    return box;
}

QPushButton* Button(QWidget* parent, const QString& name, const QString& text) {
    auto* button = new QPushButton(text, parent);
    button->setObjectName(name);
    return button;
}

QLabel* Label(QWidget* parent, const QString& name, const QString& text) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    return label;
}

}  // namespace

// Device address runs 1 to 254 with default 100, and the interval 500 to 10000 ms in 500 ms steps
// with default 3500; the sequence box allows 0 although EnableTestMode refuses it.
TTestModeForm::TTestModeForm(TTestModeLink link, QWidget* parent)
    : QDialog(parent), controller_(std::move(link)),
      device_(SpinBox(this, "sbDevAddr", 1, 254, 1, 100)),
      byteCount_(SpinBox(this, "sbNrOfBytes", 1, kMaxOutputBytes, 1, 1)),
      interval_(SpinBox(this, "sbOverrideTimeOut", 500, 10000, 500, 3500)),
      sequence_(SpinBox(this, "sbSeqNr", 0, 255, 1, kFirstSequenceNumber)),
      sequenceLabel_(Label(this, "labelSequence", {})), tagLabel_(Label(this, "LabelTestTagAddr", {})),
      outputs_(new QLineEdit(QStringLiteral("0000 0000"), this)),
      schedule_(Button(this, "ButtonSchedule", "Schedule Frame and start timer")),
      timerOnly_(Button(this, "ButtonTimerOnly", "Disable timer only")), timer_(new QTimer(this)),
      linkTimer_(new QTimer(this)) {
    setObjectName(QStringLiteral("TestModeForm"));
    setWindowTitle(QStringLiteral("Test mode - Writing output bytes"));
    outputs_->setObjectName(QStringLiteral("leOutputBytes"));
    // Only 0, 1 and blanks can be typed into the output bits.
    outputs_->setValidator(new QRegularExpressionValidator(QRegularExpression("[01 ]*"), outputs_));
    MarkRuntimeText(*sequenceLabel_);
    MarkRuntimeText(*tagLabel_);
    auto* enable = Button(this, "ButtonEnable", "Enable test mode");
    auto* disable = Button(this, "ButtonDisable", "Disable test mode and timer");
    timerOnly_->setEnabled(false);
    timer_->setInterval(interval_->value());
    // The link is checked every 1000 ms, whether or not test mode is on.
    linkTimer_->setInterval(kLinkCheckMs);
    connect(linkTimer_, &QTimer::timeout, this, &TTestModeForm::CheckLink);
    linkTimer_->start();

    connect(device_, &QSpinBox::valueChanged, this, [this](int value) { controller_.Device = value; });
    connect(byteCount_, &QSpinBox::valueChanged, this, [this](int count) {
        controller_.Outputs.SetByteCount(count);
        outputs_->setText(controller_.Outputs.Text());
    });
    // A new interval applies to the repeat timer at once, even while it runs.
    connect(interval_, &QSpinBox::valueChanged, timer_, qOverload<int>(&QTimer::setInterval));
    // Each keystroke reaches the controller; editingFinished then rewrites the field from
    // Outputs.Text().
    connect(outputs_, &QLineEdit::textEdited, this,
            [this](const QString& text) { controller_.Outputs.SetText(text); });
    connect(outputs_, &QLineEdit::editingFinished, this, &TTestModeForm::OutputsEdited);
    connect(enable, &QPushButton::clicked, this, [this] {
        controller_.EnableTestMode(sequence_->value());
        ShowSequence();
    });
    connect(schedule_, &QPushButton::clicked, this, [this] {
        // Takes the field's current text first, so the first frame uses it.
        OutputsEdited();
        // The timer and the Disable timer only button start only when the first frame was
        // accepted.
        if (controller_.StartRepeating()) {
            timer_->start();
            timerOnly_->setEnabled(true);
        }
        ShowSequence();
    });
    connect(timer_, &QTimer::timeout, this, [this] {
        controller_.RepeatTimerTimer();
        ShowSequence();
    });
    connect(timerOnly_, &QPushButton::clicked, this, [this] {
        // Stops the repeats but leaves test mode enabled on the device.
        controller_.DisableTimerOnly();
        TimerStopped();
    });
    connect(disable, &QPushButton::clicked, this, [this] {
        controller_.DisableTestMode();
        TimerStopped();
    });

    auto* description = new QLabel(
        QStringLiteral("With this feature, you can debug the output pins when test mode is enabled on the "
                       "device. Make sure that it is safe to toggle the output pins since there are no "
                       "safety features in place to prevent hazardous or damaging behavior. Use at your "
                       "own risk."),
        this);
    description->setObjectName(QStringLiteral("LabelDescription"));
    description->setWordWrap(true);
    auto* fields = new QFormLayout;
    fields->addRow(Label(this, "LabelDevAddr", "Device address:"), device_);
    fields->addRow(Label(this, "LabelNrOfBytes", "Nr of output bytes:"), byteCount_);
    fields->addRow(Label(this, "LabelOverride", "Override interval (ms):"), interval_);
    auto* sequenceRow = new QHBoxLayout;
    sequenceRow->addWidget(sequence_);
    sequenceRow->addWidget(sequenceLabel_);
    fields->addRow(Label(this, "LabelSeqNr", "Sequence number:"), sequenceRow);
    fields->addRow(Label(this, "LabelTag", "Output byte tag:"), tagLabel_);
    fields->addRow(Label(this, "LabelOutputs", "Output bits:"), outputs_);
    auto* buttons = new QGridLayout;
    buttons->addWidget(enable, 0, 0);
    buttons->addWidget(disable, 0, 1);
    buttons->addWidget(schedule_, 1, 0);
    buttons->addWidget(timerOnly_, 1, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(description);
    layout->addLayout(fields);
    layout->addLayout(buttons);
    TranslateForm(*this);
}

void TTestModeForm::setupGui(int device, const TTestModeTag& tag, const QString& tagText) {
    timer_->stop();
    timer_->setInterval(interval_->value());
    controller_.Tag = tag;
    tagLabel_->setText(tagText);
    schedule_->setEnabled(tag.Found);
    // setValue emits no change when the box already shows this device, so the controller is set
    // directly as well.
    device_->setValue(device);
    controller_.Device = device;
    // Only the box goes back to the first number; the controller's own sequence number is not
    // touched here.
    sequence_->setValue(kFirstSequenceNumber);
    ShowSequence();
}

void TTestModeForm::toggleBit(int p, bool state) {
    // Only an actual change rewrites the fields; setting the byte count box also fires its own
    // handler, which rewrites the text.
    if (controller_.Outputs.ToggleBit(p, state)) {
        byteCount_->setValue(controller_.Outputs.ByteCount());
        outputs_->setText(controller_.Outputs.Text());
    }
}

void TTestModeForm::CommunicationStopping() {
    controller_.CommunicationStopping();
    TimerStopped();
}

void TTestModeForm::CheckLink() {
    controller_.CheckLink();
    // When CheckLink reported a loss, the controller stopped repeating, so the form stops its
    // timer too.
    if (timer_->isActive() && !controller_.isTestModeActive())
        TimerStopped();
}

void TTestModeForm::closeEvent(QCloseEvent* event) {
    // Closing always disables first, so a device in test mode gets its 0x41 queued, or the
    // controller keeps it owed.
    controller_.DisableTestMode();
    TimerStopped();
    QDialog::closeEvent(event);
}

void TTestModeForm::ShowSequence() {
    // Two uppercase hex digits: 10 shows "0x0A".
    sequenceLabel_->setText(
        QStringLiteral("0x%1").arg(QStringLiteral("%1").arg(controller_.SequenceNumber(), 2, 16, QLatin1Char('0')).toUpper()));
}

void TTestModeForm::OutputsEdited() {
    controller_.Outputs.SetText(outputs_->text());
    outputs_->setText(controller_.Outputs.Text());
}

void TTestModeForm::TimerStopped() {
    timer_->stop();
    timerOnly_->setEnabled(false);
    // Puts the sequence box back to the first number, ready for the next enable.
    sequence_->setValue(kFirstSequenceNumber);
    ShowSequence();
}

}  // namespace orvane

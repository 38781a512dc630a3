/*
 * Builds the device search window's widgets and keeps them in step with the TSearchDevice model it
 * owns, which gets this form as its view. The user's actions go to the model: the button click, a
 * port chosen through activated, and the list about to drop down. The model calls SearchChanged
 * back, which copies its port list and texts onto the widgets. ShowPorts refills the combo box
 * only when the model's entries differ from those shown. Showing the window calls the model's
 * FormShow, and hiding it runs the closed callback.
 */
#include "bus/SearchDeviceForm.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace orvane {

namespace {

// Both extras are added to the widest item text's pixel width to give the drop-down list's minimum
// width.
constexpr int kPortBoxExtraWidth = 30;
constexpr int kDropDownExtraWidth = 10;
// The bar's range is 0-255, the same full scale that SearchProgressPosition returns.
constexpr int kProgressMaximum = 255;
// Used while the model reports a progress error; an empty style sheet gives the default chunk
// colour back.
const QString kErrorBarStyle = QStringLiteral("QProgressBar::chunk { background-color: #d42a2a; }");

}  // namespace

void TPortComboBox::showPopup() {
    // The signal is emitted before the base popup opens, so a directly connected handler that
    // relists the ports runs first.
    emit AboutToDropDown();
    QComboBox::showPopup();
}

// search_ is built in the initialiser list with this form as its view before any widget exists;
// SearchChanged at the end fills the widgets from its first state.
TSearchDeviceForm::TSearchDeviceForm(TBusSession& session, QWidget* parent, TTimerFactory timers)
    : QWidget(parent, Qt::Window), search_(session, *this, std::move(timers)) {
    setObjectName(QStringLiteral("SearchDeviceForm"));
    setWindowTitle(QStringLiteral("Search device(s)"));

    ComboFlatComPort = new TPortComboBox(this);
    ComboFlatComPort->setObjectName(QStringLiteral("ComboFlatComPort"));
    ComboFlatComPort->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    ButtonCancelStart = new QPushButton(QStringLiteral("Start"), this);
    ButtonCancelStart->setObjectName(QStringLiteral("ButtonCancelStart"));
    LabelDevicesFound = new QLabel(this);
    LabelDevicesFound->setObjectName(QStringLiteral("LabelDevicesFound"));
    LabelStatus = new QLabel(this);
    LabelStatus->setObjectName(QStringLiteral("LabelStatus"));
    LabelEstim = new QLabel(this);
    LabelEstim->setObjectName(QStringLiteral("LabelEstim"));
    ProgressBar = new QProgressBar(this);
    ProgressBar->setObjectName(QStringLiteral("ProgressBar"));
    ProgressBar->setRange(0, kProgressMaximum);
    ProgressBar->setTextVisible(false);
    // The window keeps its layout while the estimate and the count come and go.
    for (QLabel* label : {LabelEstim, LabelDevicesFound}) {
        QSizePolicy policy = label->sizePolicy();
        policy.setRetainSizeWhenHidden(true);
        label->setSizePolicy(policy);
    }

    auto* portRow = new QFormLayout;
    portRow->addRow(QStringLiteral("Selected port :"), ComboFlatComPort);
    auto* progress = new QGroupBox(QStringLiteral("Progress"), this);
    auto* progressLayout = new QVBoxLayout(progress);
    progressLayout->addWidget(LabelStatus);
    progressLayout->addWidget(ProgressBar);
    progressLayout->addWidget(LabelEstim);
    progressLayout->addWidget(LabelDevicesFound);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(portRow);
    layout->addWidget(progress);
    layout->addWidget(ButtonCancelStart, 0, Qt::AlignRight);
    setMinimumWidth(360);

    connect(ButtonCancelStart, &QPushButton::clicked, this,
            [this] { search_.ButtonCancelStartClick(); });
    connect(ComboFlatComPort, &QComboBox::activated, this,
            [this](int index) { search_.PortChosen(index); });
    connect(ComboFlatComPort, &TPortComboBox::AboutToDropDown, this,
            [this] { search_.PortBoxDropDown(); });
    // Runs after the connections are made, so the window opens with the model's current ports and
    // texts.
    SearchChanged();
}

TSearchDeviceForm::~TSearchDeviceForm() = default;

void TSearchDeviceForm::ShowWindow() {
    show();
    raise();
}

void TSearchDeviceForm::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // The base handler runs first, then the model is told the window is showing.
    search_.FormShow();
}

void TSearchDeviceForm::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    // The callback may be unset; then hiding does nothing more.
    if (onClosed_)
        onClosed_();
}

void TSearchDeviceForm::SearchChanged() {
    ShowPorts();
    ShowTexts();
}

// The box is filled from the model; the programmatic changes never count as the user's
// choice (only `activated` does).
void TSearchDeviceForm::ShowPorts() {
    const TPortList& ports = search_.Ports();
    // Count, text and tooltip are compared item by item; any difference clears and refills the
    // whole list.
    bool same = ComboFlatComPort->count() == ports.Count();
    for (int i = 0; same && i < ports.Count(); ++i)
        same = ComboFlatComPort->itemText(i) == ports.Items().at(i).Text &&
               ComboFlatComPort->itemData(i, Qt::ToolTipRole).toString() ==
                   ports.Items().at(i).ToolTip;
    if (!same) {
        ComboFlatComPort->clear();
        int widest = 0;
        for (const TPortItem& item : ports.Items()) {
            ComboFlatComPort->addItem(item.Text);
            ComboFlatComPort->setItemData(ComboFlatComPort->count() - 1, item.ToolTip,
                                          Qt::ToolTipRole);
            // Measured in the combo box's own font; for example, a widest entry of 120 px gives
            // the view a minimum width of 120 + 10 + 30 = 160 px.
            widest = std::max(widest, ComboFlatComPort->fontMetrics().horizontalAdvance(item.Text));
        }
        ComboFlatComPort->view()->setMinimumWidth(widest + kDropDownExtraWidth +
                                                  kPortBoxExtraWidth);
    }
    // The index is set only when it differs; an ItemIndex of -1 leaves no entry selected.
    if (ComboFlatComPort->currentIndex() != ports.ItemIndex())
        ComboFlatComPort->setCurrentIndex(ports.ItemIndex());
    const int index = ports.ItemIndex();
    // An index out of range, -1 included, gives an empty tooltip.
    ComboFlatComPort->setToolTip(
        index >= 0 && index < ports.Count() ? ports.Items().at(index).ToolTip : QString());
}

void TSearchDeviceForm::ShowTexts() {
    const TSearchTexts& texts = search_.Texts();
    ButtonCancelStart->setText(texts.ButtonCancelStart);
    // The button stays clickable while a search runs, even when ButtonEnabled is false.
    ButtonCancelStart->setEnabled(texts.ButtonEnabled || search_.searching);
    LabelStatus->setText(texts.LabelStatus);
    LabelEstim->setText(texts.LabelEstim);
    LabelEstim->setVisible(texts.LabelEstimVisible);
    LabelDevicesFound->setText(texts.LabelDevicesFound);
    LabelDevicesFound->setVisible(texts.LabelDevicesFoundVisible);
    ProgressBar->setValue(texts.ProgressPosition);
    ProgressBar->setStyleSheet(texts.ProgressError ? kErrorBarStyle : QString());
}

}  // namespace orvane

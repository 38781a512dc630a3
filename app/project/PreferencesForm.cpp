/*
 * Runs the Preferences dialog over a TPreferencesModel. The constructor opens the model with the
 * input, builds the six pages, copies the model's values into the controls, and only then connects
 * the live handlers, so filling the controls fires none of them. Protocol, resolution, background
 * colour, logo offset and chart limit go into the model, or into settings_ for preview, while the
 * dialog is open. Every other control is read back only on OK. OK validates through the model and
 * applies it to settings_ and log_, while Cancel lets the model restore them and re-sends the
 * colours to the host.
 */
#include "project/PreferencesForm.h"

#include "lang/TranslateForm.h"
#include "platform/FileDialogs.h"
#include "project/CentredWindow.h"
#include "project/ColorNames.h"
#include "ui/ColorDialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

namespace orvane {

namespace {

// Splits on newlines and drops every empty line, including a trailing one, so "a\n\nb\n" becomes
// ["a", "b"]; whitespace-only lines are kept.
QStringList MemoLines(const QPlainTextEdit& memo) {
    QStringList lines = memo.toPlainText().split(QLatin1Char('\n'));
    lines.removeAll(QString());
    return lines;
}

}  // namespace

PreferencesForm::PreferencesForm(TPreferencesModel& model, const TPreferencesInput& input,
                                 TIniSettings& settings, TLogSettings& log,
                                 TPreferencesFormHost host, QWidget* parent)
    : QDialog(parent), model_(model), settings_(settings), log_(log), host_(std::move(host)) {
    setObjectName(QStringLiteral("PreferencesForm"));
    setWindowTitle(QStringLiteral("Preferences"));
    // The model must be opened first, because ShowValues and ShowPages below read its Values and
    // Pages.
    model_.Open(input);

    Pages_ = new QTabWidget(this);
    Pages_->setObjectName(QStringLiteral("Pages"));
    PageCommunication_ = MakeCommunicationPage();
    PageRLBus_ = MakeRLBusPage();
    PageEditor_ = MakeEditorPage();
    PageProject_ = MakeProjectPage();
    PageParameterConfig_ = MakeParameterConfigPage();
    PageLogging_ = MakeLoggingPage();
    Pages_->addTab(PageCommunication_, QStringLiteral("Communication"));
    Pages_->addTab(PageRLBus_, QStringLiteral("RL-Bus"));
    Pages_->addTab(PageEditor_, QStringLiteral("Editor"));
    Pages_->addTab(PageProject_, QStringLiteral("Project"));
    Pages_->addTab(PageParameterConfig_, QStringLiteral("Parameter config"));
    Pages_->addTab(PageLogging_, QStringLiteral("Logging"));

    auto* buttons = new QDialogButtonBox(this);
    buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole)
        ->setObjectName(QStringLiteral("ButtonOk"));
    buttons->addButton(QStringLiteral("Cancel"), QDialogButtonBox::RejectRole)
        ->setObjectName(QStringLiteral("ButtonCancel"));
    connect(buttons, &QDialogButtonBox::accepted, this, &PreferencesForm::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &PreferencesForm::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Pages_);
    layout->addWidget(buttons);

    // Must precede ConnectLiveChanges: setting the offset, resolution and protocol controls here
    // would otherwise re-enter their handlers and push values to the host before the user has
    // touched anything.
    ShowValues();
    ConnectLiveChanges();
    ShowPages();
}

bool PreferencesForm::Execute(TPreferencesModel& model, const TPreferencesInput& input,
                              TIniSettings& settings, TLogSettings& log,
                              const TPreferencesFormHost& host, QWidget* parent) {
    PreferencesForm form(model, input, settings, log, host, parent);
    // The form lives on the stack, so it and all its child widgets are gone when Execute returns.
    CentreOnMonitor(form);
    return form.exec() == QDialog::Accepted;
}

void PreferencesForm::showEvent(QShowEvent* event) {
    // Runs on every show, before the base handler, so the captions are translated before the
    // dialog is painted.
    TranslateForm(*this);
    QDialog::showEvent(event);
}

void PreferencesForm::ConnectLiveChanges() {
    // toggled fires both when the echo button is checked and when it is unchecked, so switching to
    // either protocol runs ProtocolClick once.
    connect(RadioEchoProtocol_, &QRadioButton::toggled, this, &PreferencesForm::ProtocolClick);
    connect(SpinLogoOffset_, &QSpinBox::valueChanged, this, &PreferencesForm::LogoOffsetChange);
    // Each time the Communication tab becomes current, the port list is rebuilt, picking up ports
    // that appeared since the last refresh.
    connect(Pages_, &QTabWidget::currentChanged, this, [this] {
        if (Pages_->currentWidget() == PageCommunication_)
            RefreshPorts();
    });
    connect(ComboBoxResolution_, &QComboBox::currentTextChanged, this,
            [this](const QString& resolution) {
                // The resolution is written to the model here rather than in TakeValues, and
                // previewed at once when the host supplies ApplyResolution.
                model_.Values.Resolution = resolution;
                if (host_.ApplyResolution)
                    host_.ApplyResolution(resolution);
            });
}

void PreferencesForm::ShowValues() {
    const TPreferencesValues& v = model_.Values;
    // The port combo is still disabled from page construction, so this first refresh fills the
    // list without overwriting the stored PortName.
    RefreshPorts();
    EditBaudrate_->setText(QString::number(v.Baudrate));
    CheckBoxConnectTxToRx_->setChecked(v.ConnectTxToRx);
    (v.Protocol == 0 ? RadioEchoProtocol_ : RadioRLBus_)->setChecked(true);
    const QString busAddress = QString::number(v.MYA);
    if (ComboBoxBusAddress_->findText(busAddress) < 0)
        ComboBoxBusAddress_->addItem(busAddress);  // an address set in the file stays until changed
    ComboBoxBusAddress_->setCurrentText(busAddress);
    SpinSetDeviceAddr_->setValue(v.SetDeviceAddr);
    CheckBoxFastConnect_->setChecked(v.FastConnectEnabled);
    SpinActiveTime_->setValue(v.ActiveTime);
    SpinMaxFrameLength_->setValue(v.MaxFrameLength);
    SpinGridSize_->setValue(v.GridSize);
    CheckBoxSnapGrid_->setChecked(v.SnapGrid);
    CheckBoxShowGrid_->setChecked(v.ShowGrid);
    ShowFormColour();
    SpinLogoOffset_->setValue(v.LogoColorOffset);
    shownLogoOffset_ = SpinLogoOffset_->value();
    // A resolution not found in kResolutions gives index -1, which leaves the combo with no
    // selection.
    ComboBoxResolution_->setCurrentIndex(kResolutions.indexOf(v.Resolution));
    SpinSplashTime_->setValue(v.SplashTime);
    CheckBoxSound_->setChecked(v.SoundEnabled);
    SpinUndoDepth_->setValue(v.UndoDepth);
    // The stored project level is used directly as the combo index.
    ComboBoxProjectLevel_->setCurrentIndex(v.ProjectLevel);
    ComboBoxProjectLevel_->setEnabled(model_.ProjectLevelListAvailable());
    (v.TemperatureSetting == 1 ? RadioFahrenheit_ : RadioCelsius_)->setChecked(true);
    EditApplianceName_->setText(v.ApplianceName);
    EditProjectName_->setText(v.ProjectName);
    {
        // The slider's valueChanged is connected while the page is built, before this runs, so
        // without the blocker this call would run ChartTrackBarChange and overwrite the stored
        // limit with the slider's mapping of it.
        const QSignalBlocker quiet(TrackBarChartMemory_);  // the stored limit stays until moved
        TrackBarChartMemory_->setValue(v.ChartStoreLimit);
    }
    LabelChartMemory_->setText(ChartMemoryText(v.ChartStoreLimit));
    SpinProjectID_->setValue(v.ProjectID);
    MemoSkipParameterCheck_->setPlainText(v.SkipParameterCheck.join(QLatin1Char('\n')));
    MemoSkipParameterWrite_->setPlainText(v.SkipParameterWrite.join(QLatin1Char('\n')));
    ShowLoggingValues();
}

void PreferencesForm::ShowLoggingValues() {
    const TPreferencesValues& v = model_.Values;
    EditLogFile_->setText(v.LogFile);
    CheckBoxLimitLogging_->setChecked(v.LimitLogFile);
    SpinLogFileSize_->setValue(v.LogFileSize);
    SpinLogFiles_->setValue(v.LogNrofLogFiles);
    CheckBoxStopOnLimit_->setChecked(v.LogStopOnLimit);
    CheckBoxIntervalLogging_->setChecked(v.LogTimeOn);
    // Locking disables the check box but still shows its stored state, and TakeLoggingValues reads
    // that unchanged state back.
    CheckBoxIntervalLogging_->setEnabled(!v.IntervalLoggingLocked);
    SpinInterval_->setValue(v.IntervalValue);
    // The combo's item order has to match the TIntervalUnit values, because the index and the enum
    // are cast into each other here and in TakeLoggingValues.
    ComboBoxIntervalUnit_->setCurrentIndex(static_cast<int>(v.IntervalUnit));
    CheckBoxScheduled_->setChecked(v.LogScheduled);
    DateTimeScheduleStart_->setDateTime(v.ScheduleStart);
    SpinScheduleDuration_->setValue(v.ScheduleDuration);
}

// Reads back only the controls without live handlers; protocol, resolution, form colour and chart
// limit are already in the model by the time this runs.
void PreferencesForm::TakeValues() {
    TPreferencesValues& v = model_.Values;
    // A disabled port combo holds no real port, so the stored port name is then kept.
    if (ComboBoxPort_->isEnabled())
        v.PortName = ComboBoxPort_->currentText();
    v.Baudrate = EditBaudrate_->text().toInt();
    v.ConnectTxToRx = CheckBoxConnectTxToRx_->isChecked();
    v.MYA = ComboBoxBusAddress_->currentText().toInt();
    v.SetDeviceAddr = SpinSetDeviceAddr_->value();
    v.FastConnectEnabled = CheckBoxFastConnect_->isChecked();
    v.ActiveTime = SpinActiveTime_->value();
    v.MaxFrameLength = SpinMaxFrameLength_->value();
    v.GridSize = SpinGridSize_->value();
    v.SnapGrid = CheckBoxSnapGrid_->isChecked();
    v.ShowGrid = CheckBoxShowGrid_->isChecked();
    v.LogoColorOffset = SpinLogoOffset_->value();
    v.SplashTime = SpinSplashTime_->value();
    v.SoundEnabled = CheckBoxSound_->isChecked();
    v.UndoDepth = SpinUndoDepth_->value();
    v.ProjectLevel = ComboBoxProjectLevel_->currentIndex();
    v.TemperatureSetting = RadioFahrenheit_->isChecked() ? 1 : 0;
    v.ApplianceName = EditApplianceName_->text();
    v.ProjectName = EditProjectName_->text();
    v.ProjectID = SpinProjectID_->value();
    v.SkipParameterCheck = MemoLines(*MemoSkipParameterCheck_);
    v.SkipParameterWrite = MemoLines(*MemoSkipParameterWrite_);
    TakeLoggingValues();
}

void PreferencesForm::TakeLoggingValues() {
    TPreferencesValues& v = model_.Values;
    v.LogFile = EditLogFile_->text();
    v.LimitLogFile = CheckBoxLimitLogging_->isChecked();
    v.LogFileSize = SpinLogFileSize_->value();
    v.LogNrofLogFiles = SpinLogFiles_->value();
    v.LogStopOnLimit = CheckBoxStopOnLimit_->isChecked();
    v.LogTimeOn = CheckBoxIntervalLogging_->isChecked();
    v.IntervalValue = SpinInterval_->value();
    v.IntervalUnit = static_cast<TIntervalUnit>(ComboBoxIntervalUnit_->currentIndex());
    v.LogScheduled = CheckBoxScheduled_->isChecked();
    v.ScheduleStart = DateTimeScheduleStart_->dateTime();
    v.ScheduleDuration = SpinScheduleDuration_->value();
}

void PreferencesForm::ShowPages() {
    // Every tab is shown or hidden by whether the model's page list contains its kind.
    const QList<TPreferencesPage> pages = model_.Pages();
    const std::pair<TPreferencesPage, QWidget*> all[] = {
        {TPreferencesPage::Communication, PageCommunication_},
        {TPreferencesPage::RLBus, PageRLBus_},
        {TPreferencesPage::Editor, PageEditor_},
        {TPreferencesPage::Project, PageProject_},
        {TPreferencesPage::ParameterConfig, PageParameterConfig_},
        {TPreferencesPage::Logging, PageLogging_},
    };
    for (const auto& [kind, page] : all)
        Pages_->setTabVisible(Pages_->indexOf(page), pages.contains(kind));
    // If the current tab was just hidden, Communication is selected when allowed, otherwise
    // Logging.
    if (!Pages_->isTabVisible(Pages_->currentIndex()))
        Pages_->setCurrentWidget(
            pages.contains(TPreferencesPage::Communication) ? PageCommunication_ : PageLogging_);
}

void PreferencesForm::RefreshPorts() {
    // clear() below would lose the user's selection, so it is saved into the model first and
    // searched for again after the list is rebuilt.
    if (ComboBoxPort_->isEnabled())
        model_.Values.PortName = ComboBoxPort_->currentText();  // the choice survives the refresh
    const QStringList ports = host_.PortNames ? host_.PortNames() : QStringList{};
    ComboBoxPort_->clear();
    ComboBoxPort_->addItems(model_.PortListEntries(ports));
    // Enabled only while it lists real ports, so only a real port is ever taken.
    ComboBoxPort_->setEnabled(model_.PortListEnabled() && !ports.isEmpty());
    // MatchFixedString compares case-insensitively, so a stored name that differs only in letter
    // case still selects the listed port.
    const int shown = ComboBoxPort_->findText(model_.Values.PortName, Qt::MatchFixedString);
    if (shown >= 0)
        ComboBoxPort_->setCurrentIndex(shown);
}

void PreferencesForm::ProtocolClick() {
    // The protocol is stored as soon as it changes, so the port list and the page set below are
    // evaluated against the new value.
    model_.Values.Protocol = RadioEchoProtocol_->isChecked() ? 0 : 1;
    RefreshPorts();
    ShowPages();
}

void PreferencesForm::LogoOffsetChange(int value) {
    // LogoOffsetStep turns the raw spin value into the offset to use, given the previous one.
    const int stepped = LogoOffsetStep(shownLogoOffset_, value);
    shownLogoOffset_ = stepped;
    if (stepped != value) {
        // setValue re-enters this slot with the stepped value, and that nested call does the
        // applying, so the colours are not sent twice.
        SpinLogoOffset_->setValue(stepped);
        return;
    }
    // Preview goes through settings_, which ApplyColours reads; reject lets the model restore
    // settings_ and sends the colours again.
    settings_.LogoColorOffset = stepped;
    ApplyColours();
}

void PreferencesForm::FormColourClick() {
    // Uses the host's picker when one is supplied, otherwise the system colour dialog; an empty
    // result means the user cancelled and nothing changes.
    const std::optional<TColor> chosen = host_.PickColour
                                             ? host_.PickColour(settings_.FormColor)
                                             : ChooseSystemColor(settings_.FormColor, this);
    if (!chosen)
        return;
    // The colour goes into the model for OK and into settings_ for the live preview.
    model_.Values.FormColor = *chosen;
    settings_.FormColor = *chosen;
    ShowFormColour();
    ApplyColours();
}

void PreferencesForm::ShowFormColour() {
    // DrawnColor turns the stored colour into a concrete colour under this dialog's palette, whose
    // name() is written into the button's style sheet.
    PanelFormColor_->setStyleSheet(
        QStringLiteral("background-color: %1; border: 1px solid palette(dark);")
            .arg(DrawnColor(model_.Values.FormColor, palette()).name()));
}

void PreferencesForm::ApplyColours() {
    // Sends the values held in settings_, not the model, so it shows whatever the live handlers or
    // Cancel last left there.
    if (host_.ApplyColours)
        host_.ApplyColours(settings_.FormColor, settings_.LogoColorOffset);
}

void PreferencesForm::ChartTrackBarChange(int position) {
    // The slider position is mapped to a stored limit; the label and the model both take the
    // mapped value.
    const int limit = ChartStoreLimitForPosition(position);
    LabelChartMemory_->setText(ChartMemoryText(limit));
    model_.Values.ChartStoreLimit = limit;
}

void PreferencesForm::ButtonBrowseClick() {
    // Uses a "|"-separated list of filter pairs with csv as the default extension and the current
    // path as the start.
    TFileDialogRequest request{QStringLiteral("Log file"),
                               QStringLiteral("CSV files (*.csv)|*.csv|All files (*.*)|*.*"),
                               QStringLiteral("csv"), EditLogFile_->text()};
    // The field changes only when a file was chosen.
    if (const std::optional<QString> chosen = FileDialogs().SaveFile(request))
        EditLogFile_->setText(*chosen);
}

void PreferencesForm::accept() {
    // The controls are copied into the model first, so ButtonOkClick checks what is on screen.
    TakeValues();
    // The host may inject a clock; otherwise the system clock gives the time the model checks
    // against.
    const TClock& clock = host_.Clock ? *host_.Clock : SystemClock();
    const bool accepted = model_.ButtonOkClick(clock.WallNow());
    ShowLoggingValues();  // the interval floor may have changed the interval
    // When the model refuses, the dialog stays open and nothing is applied.
    if (!accepted)
        return;
    model_.ApplyTo(settings_, log_);
    QDialog::accept();
}

void PreferencesForm::reject() {
    // The model restores settings_ and log_, and ApplyColours then sends the restored colours to
    // the host so the live preview is undone.
    model_.Cancel(settings_, log_);
    ApplyColours();
    QDialog::reject();
}

}  // namespace orvane

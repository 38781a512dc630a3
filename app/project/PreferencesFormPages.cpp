// The six pages of the Preferences dialog: their controls, captions and ranges.
#include "project/PreferencesForm.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QSpinBox>
#include <QVBoxLayout>

namespace orvane {

namespace {

// Names a widget and returns the same pointer, so creating, naming and assigning fit in one
// expression.
template <typename Widget>
Widget* Named(Widget* widget, const char* name) {
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

// The spin's limits come from a TPreferencesRange, so the control cannot hold a value outside the
// model's range; an empty suffix shows the bare number.
QSpinBox* MakeSpin(QWidget* parent, const char* name, TPreferencesRange range,
                   const QString& suffix = {}) {
    auto* spin = Named(new QSpinBox(parent), name);
    spin->setRange(range.Min, range.Max);
    spin->setSuffix(suffix);
    spin->setMinimumWidth(110);
    return spin;
}

QCheckBox* MakeCheck(QWidget* parent, const char* name, const char* caption) {
    return Named(new QCheckBox(QString::fromLatin1(caption), parent), name);
}

QRadioButton* MakeRadio(QWidget* parent, const char* name, const char* caption) {
    return Named(new QRadioButton(QString::fromLatin1(caption), parent), name);
}

// QPushButton in a dialog is auto-default, so pressing Enter while a field has focus could trigger
// this button; turning that off leaves Enter to the dialog's default button.
QPushButton* MakeButton(QWidget* parent, const char* name, const char* caption) {
    auto* button = Named(new QPushButton(QString::fromLatin1(caption), parent), name);
    button->setAutoDefault(false);
    return button;
}

// Without wrapping, each line on screen is one newline-separated entry, matching how MemoLines
// splits the text.
QPlainTextEdit* MakeMemo(QWidget* parent, const char* name) {
    auto* memo = Named(new QPlainTextEdit(parent), name);
    memo->setLineWrapMode(QPlainTextEdit::NoWrap);
    return memo;
}

// A page or group with a form layout, rows added by the caller.
template <typename Widget>
Widget* WithForm(Widget* widget, QFormLayout*& form) {
    // Creates the form on the widget and hands it back through the reference, so the caller can
    // add rows while the widget is returned for chaining.
    form = new QFormLayout(widget);
    form->setFieldGrowthPolicy(QFormLayout::ExpandingFieldsGrow);  // number fields keep their width
    return widget;
}

// A plain page named for lookup, with its form layout passed out through form.
QWidget* MakePage(QWidget* parent, const char* name, QFormLayout*& form) {
    return WithForm(Named(new QWidget(parent), name), form);
}

// A group whose first row is the check box that switches it on.
QGroupBox* MakeCheckedGroup(QWidget* page, const char* name, QCheckBox*& check,
                            const char* checkName, const char* caption, QFormLayout*& form) {
    // The check box is a full-width first row; the caller adds the group's other rows to the same
    // form.
    auto* group = WithForm(Named(new QGroupBox(page), name), form);
    check = MakeCheck(group, checkName, caption);
    form->addRow(check);
    return group;
}

// Returns the field it was given, so the member can be assigned in the same statement that adds
// the row.
template <typename Widget>
Widget* AddRow(QFormLayout* form, const char* caption, Widget* field) {
    form->addRow(QString::fromLatin1(caption), field);
    return field;
}

// Zero margins let the nested row line up with the form's other fields, and the trailing stretch
// keeps the widgets at the left.
QWidget* InRow(QWidget* parent, std::initializer_list<QWidget*> widgets) {
    auto* row = new QWidget(parent);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    for (QWidget* widget : widgets) layout->addWidget(widget);
    layout->addStretch();
    return row;
}

}  // namespace

// Builds the port, baudrate, loopback and protocol controls plus the library label.
QWidget* PreferencesForm::MakeCommunicationPage() {
    QFormLayout* form = nullptr;
    QWidget* page = MakePage(this, "PageCommunication", form);
    ComboBoxPort_ = Named(new QComboBox(page), "ComboBoxPort");
    ComboBoxPort_->setMinimumContentsLength(16);
    // RefreshPorts enables the combo only while the model allows a port list and real ports exist.
    ComboBoxPort_->setEnabled(false);  // until it lists real ports
    QPushButton* refresh = MakeButton(page, "ButtonRefresh", "Refresh");
    // The Refresh button rebuilds the port list on demand, keeping the current choice through
    // RefreshPorts.
    connect(refresh, &QPushButton::clicked, this, &PreferencesForm::RefreshPorts);
    form->addRow(QStringLiteral("Port"), InRow(page, {ComboBoxPort_, refresh}));
    EditBaudrate_ = Named(new QLineEdit(page), "EditBaudrate");
    // The validator is a child of the edit, so it is deleted with it, and it keeps the text to
    // integers within the baudrate range.
    EditBaudrate_->setValidator(
        new QIntValidator(kBaudrateRange.Min, kBaudrateRange.Max, EditBaudrate_));
    form->addRow(QStringLiteral("Baudrate"), EditBaudrate_);
    CheckBoxConnectTxToRx_ = MakeCheck(page, "CheckBoxConnectTxToRx", "Internal connect Tx to Rx");
    form->addRow(CheckBoxConnectTxToRx_);

    auto* protocol = Named(new QGroupBox(QStringLiteral("Protocol"), page), "GroupProtocol");
    // Both radios share the group as parent, which makes them mutually exclusive.
    RadioEchoProtocol_ = MakeRadio(protocol, "RadioEchoProtocol", "Echo protocol");
    RadioRLBus_ = MakeRadio(protocol, "RadioRLBus", "RL-bus");
    auto* radios = new QVBoxLayout(protocol);
    radios->addWidget(RadioEchoProtocol_);
    radios->addWidget(RadioRLBus_);
    form->addRow(protocol);
    form->addRow(QStringLiteral("Bus library"),
                 Named(new QLabel(host_.BusLibraryVersion, page), "LabelLibraryVersion"));
    return page;
}

QWidget* PreferencesForm::MakeRLBusPage() {
    QFormLayout* form = nullptr;
    QWidget* page = MakePage(this, "PageRLBus", form);
    ComboBoxBusAddress_ = Named(new QComboBox(page), "ComboBoxBusAddress");
    // Offers the fixed bus addresses; ShowValues may add one more when the stored address is not
    // among them.
    ComboBoxBusAddress_->addItems(kBusAddresses);
    form->addRow(QStringLiteral("Bus address"), ComboBoxBusAddress_);
    SpinSetDeviceAddr_ = AddRow(form, "Settable device address",
                                MakeSpin(page, "SpinSetDeviceAddr", kDeviceAddressRange));
    CheckBoxFastConnect_ = MakeCheck(page, "CheckBoxFastConnect", "Enable FastConnect");
    auto* fastConnectOff = Named(
        new QLabel(QStringLiteral("FastConnect is off for this run"), page), "LabelFastConnectOff");
    fastConnectOff->setStyleSheet(QStringLiteral("color: red"));
    // The red note is shown only when the host reports FastConnect off for this run, next to the
    // check box.
    fastConnectOff->setVisible(host_.FastConnectOffThisRun);
    form->addRow(InRow(page, {CheckBoxFastConnect_, fastConnectOff}));
    SpinActiveTime_ =
        AddRow(form, "RL active time",
               MakeSpin(page, "SpinActiveTime", kActiveTimeRange, QStringLiteral(" × 100 ms")));
    SpinMaxFrameLength_ = AddRow(form, "Max Frame Lenght",
                                 MakeSpin(page, "SpinMaxFrameLength", kMaxFrameLengthRange));
    return page;
}

QWidget* PreferencesForm::MakeEditorPage() {
    QFormLayout* form = nullptr;
    QWidget* page = MakePage(this, "PageEditor", form);
    SpinGridSize_ = AddRow(form, "Grid size", MakeSpin(page, "SpinGridSize", kGridSizeRange));
    CheckBoxSnapGrid_ = MakeCheck(page, "CheckBoxSnapGrid", "Snap items to grid");
    CheckBoxShowGrid_ = MakeCheck(page, "CheckBoxShowGrid", "Show grid");
    form->addRow(InRow(page, {CheckBoxSnapGrid_, CheckBoxShowGrid_}));
    // A button with no caption serves as the colour swatch; ShowFormColour sets its background,
    // and a click opens the colour picker.
    PanelFormColor_ = MakeButton(page, "PanelFormColor", "");
    PanelFormColor_->setFixedSize(80, 24);
    connect(PanelFormColor_, &QPushButton::clicked, this, &PreferencesForm::FormColourClick);
    form->addRow(QStringLiteral("Background colour"), PanelFormColor_);
    // LogoOffsetChange rounds each change of this spin to an allowed step and previews the
    // colours.
    SpinLogoOffset_ =
        AddRow(form, "Logo Offset", MakeSpin(page, "SpinLogoOffset", kLogoOffsetRange));
    ComboBoxResolution_ = Named(new QComboBox(page), "ComboBoxResolution");
    // The combo lists exactly kResolutions, so an index from kResolutions.indexOf in ShowValues
    // picks the matching entry.
    ComboBoxResolution_->addItems(kResolutions);
    form->addRow(QStringLiteral("Resolution"), ComboBoxResolution_);
    SpinSplashTime_ =
        AddRow(form, "Splash time",
               MakeSpin(page, "SpinSplashTime", kSplashTimeRange, QStringLiteral(" s")));
    CheckBoxSound_ = MakeCheck(page, "CheckBoxSound", "Sound enable");
    form->addRow(CheckBoxSound_);
    SpinUndoDepth_ = AddRow(form, "Undo depth", MakeSpin(page, "SpinUndoDepth", kUndoDepthRange));
    return page;
}

QWidget* PreferencesForm::MakeProjectPage() {
    QFormLayout* form = nullptr;
    QWidget* page = MakePage(this, "PageProject", form);
    ComboBoxProjectLevel_ = Named(new QComboBox(page), "ComboBoxProjectLevel");
    // One entry per level from Min through Max inclusive, so the n-th entry shows Min plus n.
    for (int level = kProjectLevelRange.Min; level <= kProjectLevelRange.Max; ++level)
        ComboBoxProjectLevel_->addItem(QString::number(level));
    QPushButton* deviceList = MakeButton(page, "ButtonDeviceList", "Device List");
    // The host's device list is opened only when it supplied a function; otherwise the button does
    // nothing.
    connect(deviceList, &QPushButton::clicked, this, [this] {
        if (host_.OpenDeviceList)
            host_.OpenDeviceList();
    });
    form->addRow(QStringLiteral("Project level"), InRow(page, {ComboBoxProjectLevel_, deviceList}));

    auto* temperature =
        Named(new QGroupBox(QStringLiteral("Temperature"), page), "GroupTemperature");
    // Sharing the group as parent makes the two unit radios mutually exclusive.
    RadioCelsius_ = MakeRadio(temperature, "RadioCelsius", "Celsius");
    RadioFahrenheit_ = MakeRadio(temperature, "RadioFahrenheit", "Fahrenheit");
    auto* radios = new QHBoxLayout(temperature);
    radios->addWidget(RadioCelsius_);
    radios->addWidget(RadioFahrenheit_);
    radios->addStretch();
    form->addRow(temperature);
    EditApplianceName_ =
        AddRow(form, "Appliance Name", Named(new QLineEdit(page), "EditApplianceName"));
    EditProjectName_ = AddRow(form, "Project Name", Named(new QLineEdit(page), "EditProjectName"));

    auto* chart = Named(new QGroupBox(QStringLiteral("Chart memory"), page), "GroupChartMemory");
    TrackBarChartMemory_ = Named(new QSlider(Qt::Horizontal, chart), "TrackBarChartMemory");
    TrackBarChartMemory_->setRange(kChartStoreRange.Min, kChartStoreRange.Max);
    TrackBarChartMemory_->setSingleStep(kChartStoreStep);
    // PageUp and PageDown move twelve single steps, so with a step of 10 one page moves 120.
    TrackBarChartMemory_->setPageStep(kChartStoreStep * 12);
    LabelChartMemory_ = Named(new QLabel(chart), "LabelChartMemory");
    // This connection is live from construction onward, which is why ShowValues blocks the
    // slider's signals while setting it.
    connect(TrackBarChartMemory_, &QSlider::valueChanged, this,
            &PreferencesForm::ChartTrackBarChange);
    auto* chartLayout = new QVBoxLayout(chart);
    chartLayout->addWidget(TrackBarChartMemory_);
    chartLayout->addWidget(LabelChartMemory_);
    form->addRow(chart);
    SpinProjectID_ = AddRow(form, "ProjectID", MakeSpin(page, "SpinProjectID", kProjectIdRange));
    return page;
}

QWidget* PreferencesForm::MakeParameterConfigPage() {
    auto* page = Named(new QWidget(this), "PageParameterConfig");
    MemoSkipParameterCheck_ = MakeMemo(page, "MemoSkipParameterCheck");
    MemoSkipParameterWrite_ = MakeMemo(page, "MemoSkipParameterWrite");
    auto* layout = new QHBoxLayout(page);
    // Each pair puts its caption above its memo in a column, and the two columns sit side by side.
    for (auto [caption, memo] : {std::pair{"Skip parameter check", MemoSkipParameterCheck_},
                                 std::pair{"Skip parameter write", MemoSkipParameterWrite_}}) {
        auto* column = new QVBoxLayout;
        column->addWidget(new QLabel(QString::fromLatin1(caption), page));
        column->addWidget(memo);
        layout->addLayout(column);
    }
    return page;
}

QWidget* PreferencesForm::MakeLoggingPage() {
    auto* page = Named(new QWidget(this), "PageLogging");
    EditLogFile_ = Named(new QLineEdit(page), "EditLogFile");
    QPushButton* browse = MakeButton(page, "ButtonBrowse", "Browse");
    connect(browse, &QPushButton::clicked, this, &PreferencesForm::ButtonBrowseClick);
    auto* file = new QHBoxLayout;
    file->addWidget(new QLabel(QStringLiteral("Log file"), page));
    // Stretch factor 1 gives the path field all spare width, leaving the label and the Browse
    // button at their natural sizes.
    file->addWidget(EditLogFile_, 1);
    file->addWidget(browse);
    auto* layout = new QVBoxLayout(page);
    layout->addLayout(file);
    layout->addWidget(MakeLogLimitGroup(page));
    layout->addWidget(MakeIntervalGroup(page));
    layout->addWidget(MakeScheduleGroup(page));
    // The stretch keeps the three groups at the top of the page instead of spreading them out.
    layout->addStretch();
    return page;
}

QWidget* PreferencesForm::MakeLogLimitGroup(QWidget* page) {
    QFormLayout* form = nullptr;
    // The check box is stored through the reference into CheckBoxLimitLogging_, followed by the
    // size, count and stop rows.
    QGroupBox* group = MakeCheckedGroup(page, "GroupLogLimit", CheckBoxLimitLogging_,
                                        "CheckBoxLimitLogging", "Limit logging", form);
    SpinLogFileSize_ =
        AddRow(form, "File size limit",
               MakeSpin(group, "SpinLogFileSize", kLogFileSizeRange, QStringLiteral(" kB")));
    SpinLogFiles_ =
        AddRow(form, "Number of log files", MakeSpin(group, "SpinLogFiles", kLogFilesRange));
    CheckBoxStopOnLimit_ =
        MakeCheck(group, "CheckBoxStopOnLimit", "Stop logging when limit reached");
    form->addRow(CheckBoxStopOnLimit_);
    return group;
}

QWidget* PreferencesForm::MakeIntervalGroup(QWidget* page) {
    // A plain group with one horizontal row: check box, interval value and unit.
    auto* group = Named(new QGroupBox(page), "GroupInterval");
    CheckBoxIntervalLogging_ = MakeCheck(group, "CheckBoxIntervalLogging", "Interval logging");
    SpinInterval_ = MakeSpin(group, "SpinInterval", kIntervalRange);
    ComboBoxIntervalUnit_ = Named(new QComboBox(group), "ComboBoxIntervalUnit");
    // The unit texts' order decides which TIntervalUnit each index stands for when it is cast.
    ComboBoxIntervalUnit_->addItems(kIntervalUnitTexts);
    auto* layout = new QHBoxLayout(group);
    for (QWidget* control : std::initializer_list<QWidget*>{CheckBoxIntervalLogging_, SpinInterval_,
                                                            ComboBoxIntervalUnit_})
        layout->addWidget(control);
    layout->addStretch();
    return group;
}

QWidget* PreferencesForm::MakeScheduleGroup(QWidget* page) {
    QFormLayout* form = nullptr;
    QGroupBox* group = MakeCheckedGroup(page, "GroupSchedule", CheckBoxScheduled_,
                                        "CheckBoxScheduled", "Scheduled logging", form);
    DateTimeScheduleStart_ =
        AddRow(form, "Start", Named(new QDateTimeEdit(group), "DateTimeScheduleStart"));
    // Shows day, month, year and 24-hour time; the calendar popup allows picking the date from a
    // calendar.
    DateTimeScheduleStart_->setDisplayFormat(QStringLiteral("dd/MM/yyyy hh:mm:ss"));
    DateTimeScheduleStart_->setCalendarPopup(true);
    // The schedule length is entered in whole hours.
    SpinScheduleDuration_ = AddRow(form, "Duration",
                                   MakeSpin(group, "SpinScheduleDuration", kScheduleDurationRange,
                                            QStringLiteral(" hour(s)")));
    return group;
}

}  // namespace orvane

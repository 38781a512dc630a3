#include "ui/MainForm.h"

#include "bus/DebugForm.h"
#include "bus/MMPInfoForm.h"
#include "bus/MonitorForm.h"
#include "devices/BusOverviewForm.h"
#include "devices/DeviceListForm.h"
#include "lang/TranslateForm.h"
#include "platform/IniFile.h"
#include "platform/ProgramFolders.h"

#include <QAction>
#include <QCloseEvent>
#include <QComboBox>
#include <QMenuBar>
#include <QScrollArea>
#include <QTimer>
#include <QToolBar>

namespace orvane {

TMainForm::TMainForm(TMainFormOptions options, QWidget* parent) : QMainWindow(parent) {
    setObjectName(QStringLiteral("MainForm"));
    setWindowTitle(QStringLiteral("Orvane"));
    statusBar_ = new TMainStatusBar(this);
    setStatusBar(statusBar_);
    auto* screen = new QScrollArea(this);  // the project screen
    screen->setObjectName(QStringLiteral("ScrollBox"));
    setCentralWidget(screen);
    UpdateTimer_ = new QTimer(this);
    UpdateTimer_->setInterval(kUpdateIntervalMs);
    CreateActions();
    CreateMenus();
    CreateToolBar();

    program_ = std::make_unique<TProgramSession>(
        options.Files, *this, *this, std::move(options.Library), std::move(options.Seams));
    languages_ = std::make_unique<TLanguageSelection>(
        ChooseLanguageDir(ProgramFoldersFor(options.Files.DataDir).LanguageDir,
                          ProgramFoldersFor(options.Files.LibraryDir).LanguageDir),
        *this);
    searchForm_ = std::make_unique<TSearchDeviceForm>(Session(), this);
    monitor_ = new TMonitorForm(Session(), this);
    statistics_ = new TMMPInfo(Session(), this);
    monitor_->SetStatisticsWindow(statistics_);
    debugForm_ = new TDebugForm(this);
    searchForm_->SetOnClosed([this] { SearchWindowClosed(); });
    connect(UpdateTimer_, &QTimer::timeout, this, [this] { program_->UpdateTimerTimer(); });
    connect(statusBar_, &TMainStatusBar::PanelClicked, this, &TMainForm::StatusPanelClicked);
    SetStartStopEnabled(true);
    SetStatusHint(CommunicationStoppedHint());
    Session().Supervisor().UpdateStatusIndicator(false);
    resize(1240, 480);
}

TMainForm::~TMainForm() {
    Exit();
    delete monitor_;
    delete statistics_;
    delete debugForm_;
    searchForm_.reset();
}

void TMainForm::CreateActions() {
    StartAction_ = new QAction(QStringLiteral("Start"), this);
    StartAction_->setObjectName(QStringLiteral("StartAction"));
    StartAction_->setShortcut(Qt::Key_F9);
    StartAction_->setToolTip(QStringLiteral("Start communication"));
    StopAction_ = new QAction(QStringLiteral("Stop"), this);
    StopAction_->setObjectName(QStringLiteral("StopAction"));
    StopAction_->setShortcut(Qt::CTRL | Qt::Key_F2);
    StopAction_->setToolTip(QStringLiteral("Stop communication"));
    RestartAction_ = new QAction(QStringLiteral("Restart communication"), this);
    RestartAction_->setObjectName(QStringLiteral("RestartCommunicationAction"));
    DeviceListAction_ = new QAction(QStringLiteral("Show/Hide Device list"), this);
    DeviceListAction_->setObjectName(QStringLiteral("DeviceListAction"));
    DeviceListAction_->setShortcut(Qt::CTRL | Qt::Key_D);
    connect(StartAction_, &QAction::triggered, this, &TMainForm::StartClick);
    connect(StopAction_, &QAction::triggered, this, &TMainForm::StopClick);
    connect(RestartAction_, &QAction::triggered, this, &TMainForm::RestartCommunicationClick);
    connect(DeviceListAction_, &QAction::triggered, this, &TMainForm::ShowHideDeviceList);
    EditDeviceListAction_ = new QAction(QStringLiteral("Device List..."), this);
    EditDeviceListAction_->setObjectName(QStringLiteral("EditDeviceListAction"));
    connect(EditDeviceListAction_, &QAction::triggered, this, &TMainForm::EditDeviceList);
}

void TMainForm::CreateMenus() {
    QMenu* options = menuBar()->addMenu(QStringLiteral("Options"));
    QMenu* communication = options->addMenu(QStringLiteral("Communication"));
    communication->addAction(StartAction_);
    communication->addAction(StopAction_);
    options->addAction(EditDeviceListAction_);
    QMenu* tools = menuBar()->addMenu(QStringLiteral("Tools"));
    tools->addAction(DeviceListAction_);
    AddCommand(*tools, QStringLiteral("Communication Monitor"), QStringLiteral("CommunicationMonitorAction"),
               QKeySequence(Qt::CTRL | Qt::Key_M), &TMainForm::ShowCommunicationMonitor);
    AddCommand(*tools, QStringLiteral("Show MMP statistics"), QStringLiteral("MMPStatisticsAction"),
               QKeySequence(), &TMainForm::ShowMMPStatistics);
    AddCommand(*tools, QStringLiteral("Show DebugForm"), QStringLiteral("DebugFormAction"),
               QKeySequence(), &TMainForm::ShowHideDebugForm);
    menuBar()->addMenu(QStringLiteral("Advanced"))->addAction(RestartAction_);
}

void TMainForm::AddCommand(QMenu& menu, const QString& caption, const QString& name,
                           const QKeySequence& shortcut, void (TMainForm::*slot)()) {
    QAction* action = menu.addAction(caption);
    action->setObjectName(name);
    action->setShortcut(shortcut);
    connect(action, &QAction::triggered, this, slot);
}

void TMainForm::CreateToolBar() {
    QToolBar* tools = addToolBar(QStringLiteral("Tools"));
    toolBar_ = tools;
    tools->setObjectName(QStringLiteral("ToolBar"));
    tools->setMovable(false);
    StartAction_->setIcon(style()->standardIcon(QStyle::SP_MediaPlay));
    StopAction_->setIcon(style()->standardIcon(QStyle::SP_MediaStop));
    tools->addAction(StartAction_);
    tools->addAction(StopAction_);
    tools->addSeparator();
    cbSelectableDeviceAddress_ = new QComboBox(tools);
    cbSelectableDeviceAddress_->setObjectName(QStringLiteral("cbSelectableDeviceAddress"));
    cbSelectableDeviceAddress_->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    cbSelectableDeviceAddress_->setToolTip(QStringLiteral("Selectable device address"));
    cbSelectableDeviceAddress_->setEnabled(false);  // until a watch reads from it
    tools->addWidget(cbSelectableDeviceAddress_);
    connect(cbSelectableDeviceAddress_, &QComboBox::activated, this, [this](int index) {
        Session().DeviceAddress().cbSelectableDeviceAddressChange(
            cbSelectableDeviceAddress_->itemText(index));
    });
}

void TMainForm::Start() {
    const TIniFile ini(ProgramIniFile(program_->Files().DataDir));
    languages_->SelectLanguage(
        ini.ReadString(QStringLiteral("General"), QStringLiteral("Language"), QString::fromLatin1(kDefaultLanguage)));
    program_->LoadSettings();
    searchForm_->Search().GetAvailablePorts();
    program_->Comm().SetDeviceAddr = TSelectableDeviceAddress::kDefaultAddress;
    UpdateToolBars();
    searchForm_->ShowWindow();
    searchForm_->Search().StartStop(true);
}

void TMainForm::TranslateMainWindow() {
    const QString caption = windowTitle();
    TranslateForm(*this);
    setWindowTitle(caption);
}

void TMainForm::Exit() {
    UpdateTimer_->stop();
    program_->Exit();
}

void TMainForm::closeEvent(QCloseEvent* event) {
    searchForm_->close();
    Exit();
    event->accept();
}

void TMainForm::StartClick() {
    searchForm_->Search().StartStop(true);
}

void TMainForm::StopClick() {
    searchForm_->Search().StartStop(false);
}

void TMainForm::RestartCommunicationClick() {
    Session().RestartCommunication(QStringLiteral("main menu"));
}

// The device list window comes with the device-list editor.
// The overview sits above the status bar's second panel, at the window's left edge.
void TMainForm::ShowHideDeviceList() {
    if (overview_ == nullptr) {
        overviewSource_ = std::make_unique<TSessionOverviewSource>(Session());
        overview_ = TBusOverviewForm::CreateWindow(program_->Devices(), *overviewSource_, this);
    }
    overview_->ToggleAt(statusBar_->mapToGlobal(QPoint(0, 0)));
}

void TMainForm::EditDeviceList() {
    TDeviceListForm::Execute(program_->Devices(), this);
}

void TMainForm::ShowCommunicationMonitor() {
    monitor_->show();
    monitor_->raise();
}

void TMainForm::ShowMMPStatistics() {
    ShowStatisticsBelowToolBar(*statistics_, *this, toolBar_->geometry().bottom());
}

void TMainForm::ShowHideDebugForm() {
    debugForm_->setVisible(!debugForm_->isVisible());
}

void TMainForm::ShowStatisticsNews(const TBusStatisticsNews& news) {
    statistics_->ShowNews(news);
}

void TMainForm::DevicesDiscoveredOrLost() {
    if (overview_ != nullptr && overview_->isVisible())
        overview_->Refresh();
}

void TMainForm::StatusPanelClicked(int index) {
    if (index == 1)
        ShowHideDeviceList();
}

void TMainForm::SetUpdateTimerEnabled(bool enabled) {
    if (enabled)
        UpdateTimer_->start();
    else
        UpdateTimer_->stop();
}

void TMainForm::SetStartStopEnabled(bool startEnabled) {
    StartAction_->setEnabled(startEnabled);
    StopAction_->setEnabled(!startEnabled);
}

void TMainForm::ShowStatusPanels(const TStatusPanels& panels) {
    statusBar_->ShowSessionPanels(panels);
}

void TMainForm::SetStatusHint(const QString& hint) {
    statusBar_->SetHint(hint);
}

void TMainForm::RedrawIndicator(const TStatusIndicatorView& view) {
    statusBar_->Indicator().Show(view);
    statusBar_->SetHint(view.Hint);
}

void TMainForm::ReloadAddresses(const QString& reason) {
    program_->ReloadSelectableAddresses(reason);
}

void TMainForm::UpdateToolBars() {
    ShowDeviceAddressBox();
}

void TMainForm::ApplyComSets(const QString& comSets) {
    searchForm_->Search().ApplyComSets(comSets);
}

void TMainForm::ShowDeviceAddressBox() {
    const TDeviceAddressBox box = Session().DeviceAddress().UpdateCbSelectableDeviceAddress();
    cbSelectableDeviceAddress_->clear();
    cbSelectableDeviceAddress_->addItems(box.Items);
    cbSelectableDeviceAddress_->setCurrentIndex(box.ItemIndex);
    cbSelectableDeviceAddress_->setEnabled(box.Enabled);
}

}  // namespace orvane

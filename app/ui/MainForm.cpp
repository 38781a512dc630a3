/*
 * Builds and runs the program's main window. The constructor makes the status bar, the two timers,
 * the screen, the commands and the tool bar first. It then makes the session, start-up, project
 * flow, polling bus, update cycle and editing helpers, each from ones made before it, and wires
 * them together before any start-up step runs. Start either hands start-up to the life cycle or,
 * without one, loads the language and settings and starts the device search itself. Closing and
 * destruction both end through Exit. Most other methods forward a command or a session report to
 * the helper that owns it.
 */
#include "ui/MainForm.h"
#include "ui/WatchesListForm.h"
#include "ui/MainFormClipboard.h"

#include "bus/DebugForm.h"
#include "bus/MMPInfoForm.h"
#include "bus/MonitorForm.h"
#include "devices/BusOverviewForm.h"
#include "devices/DeviceListForm.h"
#include "lang/TranslateForm.h"
#include "platform/IniFile.h"
#include "platform/ProgramFolders.h"
#include "ui/MainElementHost.h"
#include "ui/MainFormEditing.h"
#include "ui/MainFormPollingHost.h"
#include "ui/MainFormStartUpHost.h"
#include "ui/MainFormWindows.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>

namespace orvane {

TMainForm::TMainForm(TMainFormOptions options, std::optional<TStartUpEnvironment> lifeCycle,
                     QWidget* parent)
    : QMainWindow(parent) {
    setObjectName(QStringLiteral("MainForm"));
    setWindowTitle(QStringLiteral("Orvane"));
    setAcceptDrops(true);
    // Made before CreateScreen, which puts the coordinate panel into this status bar.
    statusBar_ = new TMainStatusBar(this);
    setStatusBar(statusBar_);
    UpdateTimer_ = new QTimer(this);
    UpdateTimer_->setInterval(kUpdateIntervalMs);
    // Single shot: each start gives one delayed project load, 200 ms later.
    LoadProjectTimer_ = new QTimer(this);
    LoadProjectTimer_->setInterval(kLoadProjectDelayMs);
    LoadProjectTimer_->setSingleShot(true);
    // The screen must exist before the project flow and the element handlers below, which take or
    // use it.
    CreateScreen();
    CreateCommands();
    CreateToolBar();

    // Whether a life cycle was given decides the start, close and destroy paths later on.
    runStartUp_ = lifeCycle.has_value();
    TStartUpEnvironment environment = lifeCycle.value_or(TStartUpEnvironment{});
    // When the environment names no program folder, the folders come from the data folder of the
    // options.
    if (environment.Folders.ProgramDir.isEmpty())
        environment.Folders = ProgramFoldersFor(options.Files.DataDir);
    // Start-up comes before the project flow, which reads its user and project folder.
    lifeHost_ = std::make_unique<TMainFormStartUpHost>(*this);
    startUp_ = std::make_unique<TStartUp>(*lifeHost_, environment);
    // Only Library and Seams are moved out of the options, so options.Files stays usable for the
    // language folder below.
    program_ = std::make_unique<TProgramSession>(
        options.Files, *this, *this, std::move(options.Library), std::move(options.Seams));
    projects_ = std::make_unique<TProjectFlow>(program_->Devices(), startUp_->User, *screen_, *this,
                                               startUp_->Folders().ProjectDir);
    projects_->SkipInteraction = startUp_->Switches.SkipInteraction;
    pollingHost_ = std::make_unique<TMainFormPollingHost>(*this);
    pollingBus_ = std::make_unique<TSessionPollingBus>(Session());
    windows_ = std::make_unique<TMainFormWindows>(*this);
    // The watches list is one of the polling sinks, so it must exist before the update cycle.
    watchesList_ = CreateWatchesList();
    // The cycle needs the polling bus, the polling host and the window helpers' chart and log
    // sinks, all made above.
    cycle_ = std::make_unique<TUpdateCycle>(
        *pollingBus_, *pollingHost_, program_->Devices().DeviceList(), ActiveElements(),
        PassiveElements(), Session().Clock(),
        TPollingSinks{pollingHost_.get(), watchesList_, windows_->ChartSink(), windows_->LogSink()});
    // An element that goes takes its widget, its input dialog and its pending write with it.
    elementHost_ = std::make_unique<TMainElementHost>(*this);
    elementHost_->Install();
    editing_ = std::make_unique<TMainFormEditing>(*this);
    // The handler checks elementHost_, because the destructor resets it while the screen still
    // exists.
    screen_->OnElementDeleting = [this](TWatchModel& element) {
        if (elementHost_)
            elementHost_->ElementDeleting(element);
    };
    screen_->SetPickLists(&ActiveElements(), &PassiveElements());
    screen_->OnModified = [this] { ProjectModified(); };
    screen_->UserLevel = [this] { return startUp_->User.UserLevel; };
    projects_->Host().ResolutionChanged = [this] { CalcResolution(); };
    languages_ = std::make_unique<TLanguageSelection>(
        LanguageDirFor(options.Files.DataDir, options.Files.LibraryDir), *this);
    searchForm_ = std::make_unique<TSearchDeviceForm>(Session(), this);
    monitor_ = new TMonitorForm(Session(), this);
    statistics_ = new TMMPInfo(Session(), this);
    monitor_->SetStatisticsWindow(statistics_);
    debugForm_ = new TDebugForm(this);
    searchForm_->SetOnClosed([this] { SearchWindowClosed(); });
    // Each tick, every 100 ms while the timer runs, goes to the program session.
    connect(UpdateTimer_, &QTimer::timeout, this, [this] { program_->UpdateTimerTimer(); });
    connect(LoadProjectTimer_, &QTimer::timeout, this, &TMainForm::LoadProjectTimerTimer);
    connect(statusBar_, &TMainStatusBar::PanelClicked, this, &TMainForm::StatusPanelClicked);
    ConnectCommands();
    editing_->Connect();
    clipboard_ = new TMainFormClipboard(*this);
    clipboard_->Connect();
    windows_->Connect();
    // An application-wide filter; the destructor removes it before anything else is torn down.
    qApp->installEventFilter(this);
    if (runStartUp_)
        startUp_->FormCreate();
    SetStartStopEnabled(true);
    SetStatusHint(CommunicationStoppedHint());
    Session().Supervisor().UpdateStatusIndicator(false);
    CalcResolution();
    UpdateEditorMode();
    resize(1240, 600);
}

// Unique members are destroyed after this body in reverse order of declaration, so program_,
// declared first, goes last. The session's windows are deleted here by hand so that they go before
// it, and the element host goes before the cycle.
TMainForm::~TMainForm() {
    // Removed first, so that no event reaches a window that is half torn down.
    qApp->removeEventFilter(this);
    // Exit also runs from closeEvent, so on a normal close it runs a second time here.
    Exit();
    if (runStartUp_)
        startUp_->FormDestroy();
    // The elements are cleared and the sink detached before the element host and cycle that refer
    // to them go.
    projects_->Elements().Clear();
    SetElementSink(nullptr);
    elementHost_.reset();
    cycle_.reset();
    windows_.reset();
    delete monitor_;
    delete statistics_;
    delete debugForm_;
    searchForm_.reset();
}

void TMainForm::CreateScreen() {
    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // A note above the screen, hidden until updating pauses.
    pausedNote_ = new QLabel(
        QStringLiteral("Note: Updating of the project screen is pauzed due to other operations. "), central);
    pausedNote_->setObjectName(QStringLiteral("PausedNote"));
    pausedNote_->setStyleSheet(QStringLiteral("background: #FFFFE1; padding: 1px 4px;"));
    pausedNote_->hide();
    screen_ = new TProjectScreen(central);
    layout->addWidget(pausedNote_);
    // Stretch 1: the screen takes all height the note leaves.
    layout->addWidget(screen_, 1);
    setCentralWidget(central);
    coordinatePanel_ = new QWidget(statusBar_);
    coordinatePanel_->setObjectName(QStringLiteral("CoordinatePanel"));
    auto* fields = new QHBoxLayout(coordinatePanel_);
    fields->setContentsMargins(2, 0, 2, 0);
    // One name per coordinate field, in the same order as coordinates_, which also has four
    // entries.
    const std::array<const char*, 4> names{"EditLeft", "EditTop", "EditWidth", "EditHeight"};
    for (std::size_t i = 0; i < coordinates_.size(); ++i) {
        coordinates_[i] = new QLineEdit(coordinatePanel_);
        coordinates_[i]->setObjectName(QString::fromLatin1(names[i]));
        coordinates_[i]->setFixedWidth(44);
        fields->addWidget(coordinates_[i]);
    }
    // The panel goes in at position 3 of the status bar's widgets.
    statusBar_->insertWidget(3, coordinatePanel_);
}

// With a life cycle, start-up takes over entirely; without one, the window loads its language and
// settings and starts the device search itself.
void TMainForm::Start(const QString& projectFile) {
    if (runStartUp_) {
        startUp_->FormShow();
        startUp_->StartUp();
    } else {
        // The language comes from the program's ini file and falls back to kDefaultLanguage when
        // no entry is present.
        const TIniFile ini(ProgramIniFile(program_->Files().DataDir));
        languages_->SelectLanguage(ini.ReadString(QStringLiteral("General"), QStringLiteral("Language"),
                                                  QString::fromLatin1(kDefaultLanguage)));
        program_->LoadSettings();
        searchForm_->Search().GetAvailablePorts();
        program_->Comm().SetDeviceAddr = TSelectableDeviceAddress::kDefaultAddress;
        UpdateToolBars();
        searchForm_->ShowWindow();
        searchForm_->Search().StartStop(true);
    }
    // A file named on the command line replaces the last project, once the program runs
    // (its boxes then take part in the program's end).
    if (!projectFile.isEmpty())
        QTimer::singleShot(0, this, [this, projectFile] { OpenCommandLineProject(projectFile); });
}

// Stops any pending delayed load, so the command-line project is not replaced by the selector's
// entry.
void TMainForm::OpenCommandLineProject(const QString& projectFile) {
    LoadProjectTimer_->stop();
    ClearSelectorSelection();
    projects_->OpenProject(projectFile);
    UpdateCommands();
}

void TMainForm::ProgramEnd() {
    if (runStartUp_)
        startUp_->ProgramEnd();
}

// A refused query ignores the event and the window stays open. The life cycle's query runs when
// there is one; otherwise only the changed-project question is asked.
void TMainForm::closeEvent(QCloseEvent* event) {
    if (runStartUp_) {
        if (!startUp_->FormCloseQuery()) {
            event->ignore();
            return;
        }
        startUp_->FormClose();
    } else if (!projects_->AskProjectChanged()) {
        event->ignore();
        return;
    }
    // Only an accepted close reaches this point: the search window closes and communication ends.
    searchForm_->close();
    Exit();
    event->accept();
}

void TMainForm::SetElementSink(TElementSink* sink) {
    pollingHost_->SetElementSink(sink);
}

// The cycle lives between the session and the window's end: the session may report
// before and after it.
void TMainForm::ResetWatchCommunicationState() {
    if (cycle_)
        cycle_->ResetWatchCommunicationState();
}

void TMainForm::Fill_DLL_Requests() {
    if (cycle_)
        cycle_->Fill_DLL_Requests(QStringLiteral("main window"));
}

void TMainForm::UpdateWatches() {
    if (cycle_)
        cycle_->UpdateTimerTimer();
}

// The update cycle's requests stop while the project changes.
void TMainForm::StopRequests() {
    if (pollingBus_)
        pollingBus_->ClearRequests(true);
}

void TMainForm::RestartProgram(const QString& initiator) {
    startUp_->RestartOrvane(initiator);
}

// Panel 0 opens the communication preferences, 1 toggles the device list, the last one opens the
// monitor; any other panel does nothing.
void TMainForm::StatusPanelClicked(int index) {
    if (index == 0)
        CommunicationPreferencesClick();
    else if (index == 1)
        ShowHideDeviceList();
    else if (index == TMainStatusBar::kPanelCount - 1)
        ShowCommunicationMonitor();
}

void TMainForm::TranslateMainWindow() {
    // The caption is kept and restored because translating the form would otherwise replace it.
    const QString caption = windowTitle();
    TranslateForm(*this);
    setWindowTitle(caption);
}

void TMainForm::Exit() {
    UpdateTimer_->stop();
    program_->Exit();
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
    // The overview and its source are made on first use and then kept; later calls only toggle it.
    if (overview_ == nullptr) {
        overviewSource_ = std::make_unique<TSessionOverviewSource>(Session());
        overview_ = TBusOverviewForm::CreateWindow(program_->Devices(), *overviewSource_, this);
    }
    // Shown at the status bar's top-left corner, mapped to screen coordinates.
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
    // The statistics window is placed below the bottom edge of the tool bar.
    ShowStatisticsBelowToolBar(*statistics_, *this, toolBar_->geometry().bottom());
}

void TMainForm::ShowHideDebugForm() {
    debugForm_->setVisible(!debugForm_->isVisible());
}

void TMainForm::ShowStatisticsNews(const TBusStatisticsNews& news) {
    statistics_->ShowNews(news);
}

void TMainForm::DevicesDiscoveredOrLost() {
    // Refreshes only an overview that exists and is shown.
    if (overview_ != nullptr && overview_->isVisible())
        overview_->Refresh();
}

void TMainForm::ShowStatusPanels(const TStatusPanels& panels) {
    statusBar_->ShowSessionPanels(panels);
}

void TMainForm::SetStatusHint(const QString& hint) {
    statusBar_->SetHint(hint);
}

void TMainForm::RedrawIndicator(const TStatusIndicatorView& view) {
    statusBar_->Indicator().Show(view);
    // The indicator's hint replaces the status bar's hint.
    statusBar_->SetHint(view.Hint);
}

void TMainForm::ReloadAddresses(const QString& reason) {
    program_->ReloadSelectableAddresses(reason);
}

void TMainForm::ApplyComSets(const QString& comSets) {
    searchForm_->Search().ApplyComSets(comSets);
}

void TMainForm::ShowDeviceAddressBox() {
    // The box is rebuilt on each call: the old items go, then the items, the chosen index and the
    // enabled state come from the session.
    const TDeviceAddressBox box = Session().DeviceAddress().UpdateCbSelectableDeviceAddress();
    cbSelectableDeviceAddress_->clear();
    cbSelectableDeviceAddress_->addItems(box.Items);
    cbSelectableDeviceAddress_->setCurrentIndex(box.ItemIndex);
    cbSelectableDeviceAddress_->setEnabled(box.Enabled);
}

}  // namespace orvane

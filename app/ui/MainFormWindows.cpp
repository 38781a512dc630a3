/*
 * Owns the main window's chart, data logging and maintenance windows and wires their menu
 * commands. The constructor starts the trace writer thread, builds the data log on it and creates
 * the chart with hooks back into the form. Connect then attaches each command action to its window
 * or readout command. The readout, matrix and command frame windows are created on first use and
 * parented to the form. The class also serves as host to the data log and maintenance code,
 * answering with project settings, device checksums, folders and the update timer.
 */
#include "ui/MainFormWindows.h"

#include "devices/BusAddressForm.h"
#include "lang/LanguageMenu.h"
#include "logging/ChartForm.h"
#include "maintenance/BoilerMatrixForm.h"
#include "maintenance/CommandFrameForm.h"
#include "maintenance/ErrorLogForm.h"
#include "maintenance/HistoryForm.h"
#include "maintenance/MaintenanceMenu.h"
#include "maintenance/MemoryReadoutForm.h"
#include "maintenance/ReadoutCommands.h"
#include "project/DiskLogger.h"
#include "ui/MainElementHost.h"
#include "ui/MainForm.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QInputDialog>
#include <QMenuBar>
#include <QTimer>

namespace orvane {

namespace {

using C = TCommand;

}  // namespace

// The trace file name is derived from the ini file name, so each ini file gets its own trace.
TMainFormWindows::TMainFormWindows(TMainForm& form)
    : form_(form),
      writer_(std::make_unique<TDiskLoggerThread>(
          TraceFileNameFor(form.Life().Folders().IniFileName))) {
    // The writer thread is started before the data log that writes through it is created.
    writer_->Start();
    // The static_cast picks this object's TDataLogHost base for the data log.
    dataLog_ = std::make_unique<TDataLog>(static_cast<TDataLogHost&>(*this), *writer_,
                                          form.Session().Clock());
    // The hooks let the chart reach the form, project and cycle without depending on them
    // directly.
    TChartFormHooks hooks;
    hooks.LoggingOn = [this] { return LoggingOn(); };
    hooks.StopCommunication = [this] { form_.StopClick(); };
    hooks.ProjectFile = [this] { return form_.Projects().ProjectFile; };
    hooks.ScreenshotsDir = [this] { return form_.Life().Folders().ScreenshotsDir; };
    // Chart settings go into the project's host first and then into the project file, when one is
    // open and exists.
    hooks.SaveChartSettings = [this](const TChartSettings& settings, const QString& reason) {
        form_.Projects().Host().ChartSettings() = settings;
        SaveProjectSettings(reason);
    };
    hooks.StartLogging = [this] { dataLog_->StartLogging(); };
    hooks.StopLogging = [this] { dataLog_->StopLogging(); };
    hooks.FastGraphicUpdateOn = [this] { return form_.Cycle().FastGraphicUpdate(); };
    // Changing fast graphic update rebuilds the bus requests for the new cycle and refreshes the
    // caption mark.
    hooks.SetFastGraphicUpdate = [this](bool on) {
        form_.Cycle().SetFastGraphicUpdate(on);
        form_.Fill_DLL_Requests();
        ShowFastGraphicUpdate();
    };
    hooks.WindowStateChanged = [this] { ShowFastGraphicUpdate(); };
    chart_ = new TChartForm(chartData_, std::move(hooks), &form);
    // The Qt::Window flag makes the chart a top-level window even though the form is its parent.
    chart_->setWindowFlag(Qt::Window);
    // The chart is shown before the CSV is loaded into it.
    form.OpenLogFileInChart = [this](const QString& logFile) {
        chart_->show();
        chart_->LoadExternalCSV(logFile);
    };
}

TMainFormWindows::~TMainFormWindows() {
    // The data log holds a reference to the writer, so it is destroyed before the writer thread is
    // stopped.
    dataLog_.reset();
    writer_->Stop();
}

TCommandSet TMainFormWindows::Commands() {
    // Each command handled here sets the bit at its enum value, so the result marks exactly these
    // 19 commands.
    TCommandSet commands;
    for (TCommand command :
         {C::ShowHideChart, C::LoadLogFile, C::StartLogging, C::StopLogging, C::ReadParameterset,
          C::WriteParameterset, C::ClearHistory, C::ResetLockout, C::RebootDevice,
          C::RestoreDefault, C::SendCommandFrame, C::DumpFlash, C::ReadDataLog, C::ReadErrorLog,
          C::ConfigureClearHistory, C::CreateMatrix, C::TestmodeOutputBytes, C::Screenshot, C::ExportCsv})
        commands.set(static_cast<std::size_t>(command));
    return commands;
}

void TMainFormWindows::Connect() {
    // The language menu is added last, after all command connections.
    ConnectChartAndLog();
    ConnectCapture();
    ConnectMaintenance();
    AddLanguageMenu();
}

void TMainFormWindows::ConnectChartAndLog() {
    QObject::connect(&form_.Command(C::ShowHideChart), &QAction::triggered, &form_,
                     [this] { ShowHideChart(); });
    QObject::connect(&form_.Command(C::LoadLogFile), &QAction::triggered, &form_, [this] {
        chart_->show();
        chart_->OpenLogfileClick();
    });
    QObject::connect(&form_.Command(C::StartLogging), &QAction::triggered, &form_,
                     [this] { dataLog_->StartLogging(); });
    QObject::connect(&form_.Command(C::StopLogging), &QAction::triggered, &form_,
                     [this] { dataLog_->StopLogging(); });
}

void TMainFormWindows::ConnectMaintenance() {
    // A new TMaintenanceMenu is built on each trigger, so each action works with the session and
    // device lists as they are at that moment.
    const auto menu = [this] {
        return TMaintenanceMenu{&form_, form_.Session(), form_.Program().Devices(),
                                static_cast<TMaintenanceHost&>(*this), QStringLiteral("Orvane")};
    };
    const auto on = [this](TCommand command, std::function<void()> run) {
        QObject::connect(&form_.Command(command), &QAction::triggered, &form_, std::move(run));
    };
    on(C::ReadParameterset, [menu] { menu().ReadParameterSet(); });
    on(C::WriteParameterset, [this, menu] {
        // The skip lists are read from the ini settings at click time, not when connecting.
        const TIniSettings& settings = form_.Life().Settings;
        menu().WriteParameterSet(settings.SkipParamaterWriteList, settings.SkipParamaterCheckList);
    });
    on(C::ResetLockout, [menu] { menu().SingleCommand(TSingleCommand::ResetLockout); });
    on(C::RebootDevice, [menu] { menu().SingleCommand(TSingleCommand::Reboot); });
    on(C::RestoreDefault, [menu] { menu().SingleCommand(TSingleCommand::RestoreDefault); });
    const auto clearHistory = [this, menu] {
        // Clearing uses the user level together with the project's history level and list, and it
        // is given a callback that hides the chart.
        const THistorySettings& history = form_.Projects().Host().History();
        menu().ClearHistory(form_.Life().User.UserLevel, history.HistoryLevel, history.HistoryList,
                            [this] { chart_->hide(); });
    };
    on(C::ClearHistory, clearHistory);
    // A "clear history button" on the project screen does what the menu entry does.
    form_.Elements().ClearHistory = [clearHistory](TWatchModel&) { clearHistory(); };
    on(C::SendCommandFrame, [this] { SendCommandFrame(); });
    on(C::TestmodeOutputBytes, [this] { TestmodeOutputBytes(); });
    ConnectReadout();
}

TFormMemoryReadoutGui& TMainFormWindows::ReadoutWindow() {
    // Created once and reused. Closing it resumes the update timer, and each error-log request
    // opens a new modal viewer that is gone when it returns.
    if (readout_ == nullptr) {
        readout_ = new TFormMemoryReadoutGui(form_.Session(), form_.Program().Files().LibraryDir, &form_);
        readout_->OnClosed = [this] { ResumeUpdate(); };
        readout_->ShowErrorLog = [this](const QString& file, bool deleteFile) {
            TErrorLog viewer(&form_);
            viewer.ShowLogModal(file, deleteFile);
        };
    }
    return *readout_;
}

void TMainFormWindows::ConnectReadout() {
    const auto run = [this](TReadoutCommand command) {
        // A fresh context is built for each command. Its address picker ignores its bool argument
        // and uses the bus address dialog over the program's devices.
        TReadoutContext context{form_.Session(), form_.Program().Devices().DeviceList(),
                                static_cast<TMaintenanceHost&>(*this), ReadoutWindow(),
                                [this](const QString& caption, bool) {
                                    return TBusAddressForm::Execute(form_.Program().Devices(),
                                                                    caption, &form_);
                                },
                                LogFileDir(), QDir::homePath()};
        RunReadoutCommand(context, command);
    };
    const auto on = [this](TCommand command, std::function<void()> action) {
        QObject::connect(&form_.Command(command), &QAction::triggered, &form_, std::move(action));
    };
    on(C::DumpFlash, [run] { run(TReadoutCommand::DumpFlash); });
    on(C::ReadDataLog, [run] { run(TReadoutCommand::DataLog); });
    on(C::ReadErrorLog, [run] { run(TReadoutCommand::ErrorLog); });
    // The error log button on the project screen runs its own readout command, not the menu's
    // ErrorLog one.
    form_.Elements().ReadErrorLog = [run](TWatchModel&) { run(TReadoutCommand::ErrorLogButton); };
    on(C::ConfigureClearHistory, [this] { CreateHistoryListMainMenuClick(); });
    on(C::CreateMatrix, [this] { CreateMatrixClick(); });
}

void TMainFormWindows::CreateHistoryListMainMenuClick() {
    // The dialog is built on the stack and run modally each time. Its changes are saved through
    // SaveProjectSettings with the caller's name.
    THistoryForm history(form_.Projects().Host().History(),
                         [this](const QString& caller) { SaveProjectSettings(caller); }, &form_);
    history.exec();
}

void TMainFormWindows::CreateMatrixClick() {
    // A visible matrix window is closed. Otherwise it is created once and run modally.
    if (matrix_ != nullptr && matrix_->isVisible()) {
        matrix_->close();
        return;
    }
    if (matrix_ == nullptr)
        matrix_ = new TBoilerMatrixForm(
            form_.Projects().Host().MatrixList(), form_.Program().Devices().DeviceList(),
            [this](const QString& caller) { SaveProjectSettings(caller); },
            form_.Life().Folders().ProjectDir, &form_);
    matrix_->exec();
}

void TMainFormWindows::SendCommandFrame() {
    if (commandFrame_ == nullptr) {
        TKSCommunication& comm = form_.Session().Comm();
        // Created once. Its sender captures the communication by reference and sends a frame with
        // no payload (null data, length 0).
        commandFrame_ = new TCommandFrameForm(
            [&comm](int device, std::uint8_t code) {
                return comm.sendCommandFrame(device, code, nullptr, 0);
            },
            &form_);
    }
    SendCommandFrame1Click(*commandFrame_, form_.Session(),
                           form_.Program().Devices().GlobalDeviceList());
}

void TMainFormWindows::AddLanguageMenu() {
    QMenuBar& bar = *form_.menuBar();
    QAction* help = nullptr;
    // Every top-level "&Help" entry is checked, and the last match is kept.
    for (QAction* entry : bar.actions())
        if (entry->text() == QStringLiteral("&Help"))
            help = entry;
    auto* menu = new QMenu(QStringLiteral("Language"), &bar);
    menu->setObjectName(QStringLiteral("LanguageMenu"));
    // The language menu goes before Help. When no Help entry is found, help is null and Qt appends
    // the menu at the end.
    bar.insertMenu(help, menu);
    languageMenu_ = new TLanguageMenu(*menu, form_.Languages(), form_.Languages().LanguageDir());
}

void TMainFormWindows::CheckLanguage(const QString& name) {
    // Requests made before AddLanguageMenu has run are ignored.
    if (languageMenu_ != nullptr)
        languageMenu_->Check(name);
}

void TMainFormWindows::ShowHideChart() {
    // The series list is refilled only when the chart is about to appear, using the active
    // elements and the current display units.
    if (!chart_->isVisible())
        chart_->FillSelectionBox(LiveChartSeries(form_.ActiveElements(), form_.Units()));
    ToggleChartWindow(*chart_);
    // The visibility is read after the toggle, so chartData_ matches the window.
    chartData_.WindowVisible = chart_->isVisible();
    form_.UpdateCommands();
}

void TMainFormWindows::ShowChart() {
    // Does nothing when the chart is already visible, so an open chart keeps its current
    // selection.
    if (chart_->isVisible())
        return;
    chart_->FillSelectionBox(LiveChartSeries(form_.ActiveElements(), form_.Units()));
    chart_->show();
    chartData_.WindowVisible = true;
    form_.UpdateCommands();
}

bool TMainFormWindows::ResumeLoggingAfterRestart() {
    // When the data log does not resume, nothing else changes. Otherwise fast graphic update is
    // taken from the project's log settings, the cycle is marked as the first after a restart, and
    // the requests and caption are refreshed.
    if (!dataLog_->ResumeAfterRestart())
        return false;
    form_.Cycle().SetFastGraphicUpdate(LogSettings().AutoRestartFastGraphicUpdate);
    form_.Cycle().FirstTimeAfterRestart = true;
    form_.Fill_DLL_Requests();
    ShowFastGraphicUpdate();
    return true;
}

void TMainFormWindows::ProjectLoaded() {
    dataLog_->UpdateLogLegend(form_.ActiveElements());
    chart_->FillSelectionBox(LiveChartSeries(form_.ActiveElements(), form_.Units()));
}

void TMainFormWindows::ShowFastGraphicUpdate() {
    // The caption carries the fast graphic update mark only while the chart is maximised and fast
    // update is on.
    form_.setWindowTitle(
        FastGraphicCaption(form_.windowTitle(), chart_->ChartIsMaximized() && form_.Cycle().FastGraphicUpdate()));
}

void TMainFormWindows::LogChoiceChanged(bool unlockedChanged) {
    ProjectLoaded();
    // The data log is told of new settings only when the unlocked choice changed and logging is
    // running.
    if (unlockedChanged && LoggingOn())
        dataLog_->LogSettingsChanged();
}

bool TMainFormWindows::ChartVisible() const {
    return chart_->isVisible();
}

bool TMainFormWindows::ReadoutVisible() const {
    return readout_ != nullptr && readout_->isVisible();
}

bool TMainFormWindows::LoggingOn() const {
    return dataLog_->LoggingOn();
}

TLogSettings& TMainFormWindows::LogSettings() {
    return form_.Projects().Host().LogSettings();
}

QList<TLogDevice> TMainFormWindows::LogDevices() {
    QList<TLogDevice> devices;
    TSessionDeviceListHost& lists = form_.Program().Devices();
    const int pc = form_.Session().Comm().mmpMYA;
    // Only addresses with a non-zero checksum are listed, so an address with checksum 0 is
    // skipped. The last field marks the address equal to the communication's mmpMYA.
    for (int address = 0; address < ksBusAddrInternal; ++address) {
        const std::uint32_t checksum = lists.DeviceChecksum(address);
        if (checksum != 0)
            devices.append(
                {address, lists.DeviceList()[address].DeviceName, checksum, address == pc});
    }
    return devices;
}

QString TMainFormWindows::ProgramVersion() {
    return QApplication::applicationVersion();
}

void TMainFormWindows::SaveProjectSettings(const QString& reason) {
    const QString file = form_.Projects().ProjectFile;
    // The file is written only when a project is open and its path is an existing regular file.
    // Otherwise the settings stay in memory only.
    if (form_.Projects().ProjectOpen() && QFileInfo(file).isFile())
        form_.Projects().Xml().XMLWriteProjectSettings(file, reason, false);
}

std::optional<QString> TMainFormWindows::AskComment(const QString& proposal) {
    bool ok = false;
    const QString text = QInputDialog::getText(&form_, QStringLiteral("Orvane"),
                                               QStringLiteral("Enter comment for this logfile"),
                                               QLineEdit::Normal, proposal, &ok);
    // Cancelling gives nullopt. Confirming an empty field gives an empty string, not nullopt.
    return ok ? std::optional<QString>(text) : std::nullopt;
}

void TMainFormWindows::LoggingChanged() {
    // The logging icons show active while logging runs or is scheduled.
    chart_->RefreshLoggingIcons(LoggingOn() || LogSettings().LogScheduled);
    form_.UpdateCommands();
}

QString TMainFormWindows::LogFileDir() {
    return form_.Life().Folders().LogFileDir;
}

void TMainFormWindows::PauseUpdate() {
    form_.UpdateTimer().stop();
}

void TMainFormWindows::ResumeUpdate() {
    // The timer restarts only while connected, so closing the readout window while disconnected
    // leaves updates stopped.
    if (form_.Session().Comm().Connected)
        form_.UpdateTimer().start();
}

void TMainFormWindows::RebuildCacheRequests() {
    form_.Fill_DLL_Requests();
}

bool TMainFormWindows::EditorMode() {
    return form_.EditorMode();
}

// The main window's side: forwarding to its windows.

bool TMainForm::MemoryReadoutOpen() {
    // False until the window helper exists or while the readout window is hidden.
    return windows_ != nullptr && windows_->ReadoutVisible();
}

// Every indicator tick: the logging schedule while the communication runs, the log file
// in the status bar, the logging buttons and the caption's fast graphic update mark.
void TMainForm::RefreshLoggingIcons() {
    TDataLog& log = windows_->DataLog();
    // The logging schedule is checked only while the communication is connected.
    if (Session().Comm().Connected)
        log.CheckSchedule();
    const QString file = log.StatusText();
    // Panel 2 shows "No log file" when the project names no log file, and the data log's status
    // text otherwise.
    statusBar_->Panel(2).setText(Projects().Host().LogSettings().LogFile.isEmpty() ? QStringLiteral("No log file") : file);
    windows_->Chart().RefreshLoggingIcons(windows_->LoggingOn() || Projects().Host().LogSettings().LogScheduled);
    windows_->ShowFastGraphicUpdate();
    UpdateCommands();
}

bool TMainForm::LogFileWriting() {
    // False until the window helper exists.
    return windows_ && windows_->LoggingOn();
}

void TMainForm::CheckLanguageEntry(const QString& name) {
    if (windows_)
        windows_->CheckLanguage(name);
}

TDisplayUnits TMainForm::Units() const {
    const TIniSettings& settings = startUp_->Settings;
    // The display units come from the ini settings in the order temperature, pressure, flow.
    return {settings.TemperatureSetting, settings.PressureSetting, settings.FlowSetting};
}

}  // namespace orvane

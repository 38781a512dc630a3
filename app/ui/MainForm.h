// The main window: the program's session (bus, device lists), the menu tree and tool bar
// gated by one rule (mainwindow/CommandGating), the project screen, the project selector
// and the project flows (mainwindow/ProjectFlow), the status bar with the indicator and
// the coordinate panel, the keyboard map, the timers of the session, and the device
// search window. It shows and forwards; the logic is the core's. Hooks that later windows
// fill (chart, logging, maintenance, editor) are named here and do nothing yet.
#pragma once

#include "bus/ProgramHooks.h"
#include "bus/ProgramSession.h"
#include "bus/SearchDeviceForm.h"
#include "bus/SessionOverviewSource.h"
#include "lang/LanguageSelection.h"
#include "mainwindow/CommandGating.h"
#include "mainwindow/ProjectFlow.h"
#include "polling/PollingBus.h"
#include "polling/UpdateCycle.h"
#include "project/StartUp.h"
#include "ui/MainStatusBar.h"
#include "ui/ProjectScreen.h"

#include <QImage>
#include <QMainWindow>
#include <array>
#include <functional>
#include <memory>
#include <optional>

class QAction;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QTimer;
class QToolBar;
class QPrinter;
class QToolButton;

namespace orvane {

// The image scaled to the page width, a page per slice of its height; false when there
// is nothing to print or the printer fails.
bool PrintProjectImage(const QImage& image, QPrinter& printer);

class TBusOverviewForm;
class TWatchesListForm;
class TDebugForm;
class TMainElementHost;
class TMainFormEditing;
class TMainFormClipboard;
class TMainFormPollingHost;
class TMainFormWindows;
class TMainFormStartUpHost;
class TMMPInfo;
class TMonitorForm;

struct TMainFormOptions {
    TProgramFiles Files;
    std::unique_ptr<TBusLibrarySource> Library;  // tests: instead of the shared library
    TSessionSeams Seams;                         // tests: clock and timers
};

class TMainForm : public QMainWindow,
                  public TBusSessionHost,
                  public TProgramHooks,
                  public TLanguageHost,
                  public TProjectWindow {
    Q_OBJECT
public:
    static constexpr int kUpdateIntervalMs = 100;
    static constexpr int kLoadProjectDelayMs = 200;

    // `lifeCycle`: the program's life cycle runs (settings, login, project list, last
    // project, closing, restart), as main() asks; without it the window starts plainly
    // (window tests).
    explicit TMainForm(TMainFormOptions options,
                       std::optional<TStartUpEnvironment> lifeCycle = std::nullopt,
                       QWidget* parent = nullptr);
    ~TMainForm() override;

    // Start-up: with the life cycle on, the settings, user, project list and the last
    // project (or `projectFile`); then ports, the selectable address 100, and the search
    // window shows and searches.
    void Start(const QString& projectFile = QString());
    // Exit: communication stopped, device list saved, library unloaded (also on closing).
    void Exit();
    // After the message loop: a requested restart starts the program again.
    void ProgramEnd();
    // A project named on the command line opens instead of the last one.
    void OpenCommandLineProject(const QString& projectFile);

    TProgramSession& Program() { return *program_; }
    TBusSession& Session() { return program_->Session(); }
    TSearchDeviceForm& SearchForm() { return *searchForm_; }
    TMainStatusBar& Bar() { return *statusBar_; }
    QTimer& UpdateTimer() { return *UpdateTimer_; }
    QTimer& LoadProjectTimer() { return *LoadProjectTimer_; }
    TWatchList& ActiveElements() { return program_->Devices().Active; }
    TWatchList& PassiveElements() { return program_->Devices().Passive; }
    TProjectScreen& Screen() { return *screen_; }
    TProjectFlow& Projects() { return *projects_; }
    TStartUp& Life() { return *startUp_; }
    TUpdateCycle& Cycle() { return *cycle_; }
    // The chart, the data log, the maintenance commands and the Language menu.
    TMainFormWindows& Windows() { return *windows_; }
    TDisplayUnits Units() const;
    // The element kinds' sink for the update cycle (nullptr: placeholders show values).
    void SetElementSink(TElementSink* sink);
    // The screen elements' side of the window: their widgets and the value input dialog.
    TMainElementHost& Elements() { return *elementHost_; }
    // The screen editor: undo and redo, selection, arrow keys, coordinate fields.
    TMainFormEditing& Editing() { return *editing_; }
    // Delete, Cut, Copy, Paste and the format painter.
    TMainFormClipboard& Clipboard() { return *clipboard_; }
    QComboBox& ProjectSelector() { return *cbProjects_; }
    QAction& Command(TCommand command) { return *actions_[static_cast<std::size_t>(command)]; }
    QLabel& PausedNote() { return *pausedNote_; }
    QWidget& CoordinatePanel() { return *coordinatePanel_; }

    // The commands.
    void StartClick();
    void StopClick();
    void RestartCommunicationClick();
    void ShowHideDeviceList();
    void EditDeviceList();
    void ShowCommunicationMonitor();
    void ShowMMPStatistics();
    void ShowHideDebugForm();
    void NewClick();
    void OpenClick();
    void SaveClick();
    void SaveAsClick();
    void ExitClick();
    void RestartOrvaneClick();
    void LoginClick();
    void EditUsersClick();
    void EditProjectLevelsClick();
    void PreferencesClick();
    void CommunicationPreferencesClick();
    void AboutClick();
    void LegalNoticesClick();
    void ChangeLogClick();
    void SetUnit(TCommand unit);
    TMonitorForm& Monitor() { return *monitor_; }
    TMMPInfo& Statistics() { return *statistics_; }
    TDebugForm& DebugForm() { return *debugForm_; }
    // The small window of the devices on the bus, made on first use (nullptr before).
    TBusOverviewForm* Overview() const { return overview_; }

    // The gating of every command for the program's state now, and applying it.
    TGatingState GatingState() const;
    void UpdateCommands();
    void UpdateEditorMode();
    // Fits elements into the project's size (asking a level-4 user) and gates buttons.
    void CheckButtonLevels(int userLevel);
    // The user's level changed: every element recolours and is gated and shown anew.
    void UpdateWatchesColors();
    // The watches list window: toggled by its command, refreshed while shown.
    void ShowHideWatchesList();
    void UpdateWatchesList();
    TWatchesListForm& WatchesList() { return *watchesList_; }
    // Print: the project image with its information block (tests may set ProjectImage;
    // when the image cannot be made, the screen as drawn) on the printer the user picks.
    void PrintClick();
    std::function<QImage()> ProjectImage;
    QImage ProjectImageToPrint();
    void CalcResolution();
    // Loads the selector entry `index` as if chosen with the mouse.
    void SelectProjectEntry(int index);
    void LoadProjectTimerTimer();
    // Files dropped on the window: the first, when it is a CSV file, goes to the chart.
    void FilesDropped(const QStringList& files);
    // The chart window opens a log file (the chart plugs in here).
    std::function<void(const QString& logFile)> OpenLogFileInChart;

    // TBusSessionHost
    void RefreshWatchList() override {}
    void ResetWatchCommunicationState() override;
    void SetUpdateTimerEnabled(bool enabled) override;
    void SetStartStopEnabled(bool startEnabled) override;
    void ShowStatusPanels(const TStatusPanels& panels) override;
    void SetStatusHint(const QString& hint) override;
    void RedrawIndicator(const TStatusIndicatorView& view) override;
    void LeaveChartExternalLogMode() override {}
    void RefreshLoggingIcons() override;
    bool LogFileWriting() override;
    void RunScheduledLoggingCheck() override {}
    bool WorkingOnProject() override { return projects_ && projects_->WorkingOnProject; }
    bool EditorMode() override { return startUp_->User.EditorMode; }
    bool MemoryReadoutOpen() override;
    void RestartProgram(const QString& initiator) override;
    void ShowStatisticsNews(const TBusStatisticsNews& news) override;
    void DevicesDiscoveredOrLost() override;  // the bus overview refreshes its rows
    bool CheckAllDevices() override { return program_->CheckAllDevices(); }
    void ReloadAddresses(const QString& reason) override;

    // TLanguageHost
    void CheckLanguageEntry(const QString& name) override;
    void ReprocessElements() override {}
    void TranslateMainWindow() override;
    TLanguageSelection& Languages() { return *languages_; }

    // TProgramHooks
    void Fill_DLL_Requests() override;
    void GetProjectFiles() override;
    void UpdateToolBars() override;
    void ProjectModified() override;
    void ApplyComSets(const QString& comSets) override;
    std::vector<TProjectDevice> XMLReadDeviceListSettings(const QString&) override { return {}; }
    void WriteProjectSettings() override {}
    void RedrawWatch(const TWatchModel&) override {}
    void UpdateWatches() override;
    // The search window closed: the open project's device list settings are read again
    // (XMLReadDeviceListSettings) once projects open.
    void SearchWindowClosed() {}

    // TProjectWindow
    void ScrollToOrigin() override;
    void SetScreenVisible(bool visible) override;
    void RepaintObjects() override;
    void CheckButtonLevels() override { CheckButtonLevels(startUp_->User.UserLevel); }
    void StopRequests() override;
    void ClearSelectorSelection() override;
    void RebuildProjectList() override { GetProjectFiles(); }
    void OpenProjectPreferences() override { PreferencesClick(); }
    void ProjectLoaded() override;
    void AddProgress(const QString& text) override;

protected:
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    friend class TMainFormStartUpHost;

    void CreateCommands();
    void ConnectCommands();
    QMenu& MenuFor(const TCommandInfo& info);
    void CreateToolBar();
    void CreateScreen();
    void ShowDeviceAddressBox();
    void StatusPanelClicked(int index);
    bool HandleShellKey(const QKeyEvent& key);
    void ApplyCommandStates(const TCommandStates& states);
    void ShowChangeLogOncePerVersion();
    void ShowPausedNote();
    void ResumeLoggingAfterRestart();
    std::vector<QRect> ElementRects() const;
    void FillSelector(const QStringList& texts, int selectedIndex);
    void SelectLoadedEntry();
    bool KeyboardMapActive() const;
    TWatchesListForm* CreateWatchesList();
    void PlaceWatchesListOnce();
    void WatchesListRowChosen(const TWatchModel& model);

    std::unique_ptr<TProgramSession> program_;
    std::unique_ptr<TLanguageSelection> languages_;
    std::unique_ptr<TSearchDeviceForm> searchForm_;
    std::unique_ptr<TMainFormStartUpHost> lifeHost_;
    std::unique_ptr<TStartUp> startUp_;
    std::unique_ptr<TProjectFlow> projects_;
    std::unique_ptr<TMainFormPollingHost> pollingHost_;
    std::unique_ptr<TSessionPollingBus> pollingBus_;
    std::unique_ptr<TMainFormWindows> windows_;
    std::unique_ptr<TUpdateCycle> cycle_;
    std::unique_ptr<TMainElementHost> elementHost_;  // its widgets go before the cycle
    std::unique_ptr<TMainFormEditing> editing_;
    TMainFormClipboard* clipboard_ = nullptr;        // the window's child
    bool runStartUp_ = false;
    TMainStatusBar* statusBar_ = nullptr;
    TProjectScreen* screen_ = nullptr;
    QTimer* UpdateTimer_ = nullptr;
    QTimer* LoadProjectTimer_ = nullptr;
    std::array<QAction*, kCommandCount> actions_{};
    QAction* OpenToolAction_ = nullptr;  // Open in the tool bar: editor mode only
    QList<QMenu*> menus_;
    std::unique_ptr<TSessionOverviewSource> overviewSource_;
    TBusOverviewForm* overview_ = nullptr;
    QToolBar* toolBar_ = nullptr;
    TWatchesListForm* watchesList_ = nullptr;  // the window's child
    bool watchesListPlaced_ = false;
    // The session's windows: made after the session, deleted before it.
    TMonitorForm* monitor_ = nullptr;
    TMMPInfo* statistics_ = nullptr;
    TDebugForm* debugForm_ = nullptr;
    QComboBox* cbSelectableDeviceAddress_ = nullptr;
    QComboBox* cbProjects_ = nullptr;
    QToolButton* userButton_ = nullptr;
    QLabel* versionLabel_ = nullptr;
    QLabel* pausedNote_ = nullptr;
    QWidget* coordinatePanel_ = nullptr;
    std::array<QLineEdit*, 4> coordinates_{};
    bool oldEditorMode_ = false;
    bool canStart_ = true;  // communication can start (it is not running)
    bool clearingSelector_ = false;
};

}  // namespace orvane

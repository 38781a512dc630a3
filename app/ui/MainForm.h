// The main window: the program's session (bus, device lists), the status bar with the
// indicator, the communication commands, the selectable device address, the timers of
// the session, and the device search window. It shows and forwards; the logic is the
// core's. Hooks that later windows fill (watch list, chart, logging, projects) are named
// here and do nothing yet.
#pragma once

#include "bus/ProgramHooks.h"
#include "bus/ProgramSession.h"
#include "bus/SearchDeviceForm.h"
#include "bus/SessionOverviewSource.h"
#include "lang/LanguageSelection.h"
#include "ui/MainStatusBar.h"

#include <QMainWindow>
#include <memory>

class QAction;
class QComboBox;
class QKeySequence;
class QMenu;
class QTimer;
class QToolBar;

namespace orvane {

class TBusOverviewForm;
class TDebugForm;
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
                  public TLanguageHost {
    Q_OBJECT
public:
    static constexpr int kUpdateIntervalMs = 100;

    explicit TMainForm(TMainFormOptions options, QWidget* parent = nullptr);
    ~TMainForm() override;

    // Start-up: communication settings and global device list, ports, the selectable
    // address 100, then the search window shows and searches.
    void Start();
    // Exit: communication stopped, device list saved, library unloaded (also on closing).
    void Exit();

    TProgramSession& Program() { return *program_; }
    TBusSession& Session() { return program_->Session(); }
    TSearchDeviceForm& SearchForm() { return *searchForm_; }
    TMainStatusBar& Bar() { return *statusBar_; }
    QTimer& UpdateTimer() { return *UpdateTimer_; }
    TWatchList& ActiveElements() { return program_->Devices().Active; }
    TWatchList& PassiveElements() { return program_->Devices().Passive; }

    // The commands.
    void StartClick();
    void StopClick();
    void RestartCommunicationClick();
    void ShowHideDeviceList();
    void EditDeviceList();
    void ShowCommunicationMonitor();
    void ShowMMPStatistics();
    void ShowHideDebugForm();
    TMonitorForm& Monitor() { return *monitor_; }
    TMMPInfo& Statistics() { return *statistics_; }
    TDebugForm& DebugForm() { return *debugForm_; }
    // The small window of the devices on the bus, made on first use (nullptr before).
    TBusOverviewForm* Overview() const { return overview_; }

    // TBusSessionHost
    void RefreshWatchList() override {}
    void ResetWatchCommunicationState() override {}
    void SetUpdateTimerEnabled(bool enabled) override;
    void SetStartStopEnabled(bool startEnabled) override;
    void ShowStatusPanels(const TStatusPanels& panels) override;
    void SetStatusHint(const QString& hint) override;
    void RedrawIndicator(const TStatusIndicatorView& view) override;
    void LeaveChartExternalLogMode() override {}
    void RefreshLoggingIcons() override {}
    bool LogFileWriting() override { return false; }
    void RunScheduledLoggingCheck() override {}
    bool WorkingOnProject() override { return false; }
    bool EditorMode() override { return false; }
    bool MemoryReadoutOpen() override { return false; }
    void RestartProgram(const QString&) override {}
    void ShowStatisticsNews(const TBusStatisticsNews& news) override;
    void DevicesDiscoveredOrLost() override;  // the bus overview refreshes its rows
    bool CheckAllDevices() override { return program_->CheckAllDevices(); }
    void ReloadAddresses(const QString& reason) override;

    // TLanguageHost (the "Language" menu and the screen's elements come with projects)
    void CheckLanguageEntry(const QString&) override {}
    void ReprocessElements() override {}
    void TranslateMainWindow() override;
    TLanguageSelection& Languages() { return *languages_; }

    // TProgramHooks
    void Fill_DLL_Requests() override {}
    void GetProjectFiles() override {}
    void UpdateToolBars() override;
    void ProjectModified() override {}
    void ApplyComSets(const QString& comSets) override;
    std::vector<TProjectDevice> XMLReadDeviceListSettings(const QString&) override { return {}; }
    void WriteProjectSettings() override {}
    void RedrawWatch(const TWatchModel&) override {}
    void UpdateWatches() override {}
    // The search window closed: the open project's device list settings are read again
    // (XMLReadDeviceListSettings) once projects open.
    void SearchWindowClosed() {}

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void CreateActions();
    void CreateMenus();
    void CreateToolBar();
    void AddCommand(QMenu& menu, const QString& caption, const QString& name,
                    const QKeySequence& shortcut, void (TMainForm::*slot)());
    void ShowDeviceAddressBox();
    void StatusPanelClicked(int index);

    std::unique_ptr<TProgramSession> program_;
    std::unique_ptr<TLanguageSelection> languages_;
    std::unique_ptr<TSearchDeviceForm> searchForm_;
    TMainStatusBar* statusBar_ = nullptr;
    QTimer* UpdateTimer_ = nullptr;
    QAction* StartAction_ = nullptr;
    QAction* StopAction_ = nullptr;
    QAction* RestartAction_ = nullptr;
    QAction* DeviceListAction_ = nullptr;
    QAction* EditDeviceListAction_ = nullptr;
    std::unique_ptr<TSessionOverviewSource> overviewSource_;
    TBusOverviewForm* overview_ = nullptr;
    QToolBar* toolBar_ = nullptr;
    // The session's windows: made after the session, deleted before it.
    TMonitorForm* monitor_ = nullptr;
    TMMPInfo* statistics_ = nullptr;
    TDebugForm* debugForm_ = nullptr;
    QComboBox* cbSelectableDeviceAddress_ = nullptr;
};

}  // namespace orvane

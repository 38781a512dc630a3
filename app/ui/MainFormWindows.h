// The windows and services the main window's commands open besides the project: the chart
// window over the update cycle's chart data, the data log and its writer thread, the
// maintenance commands (parameter sets, device commands, clear history, command frames),
// and the Language menu. The main window makes one and forwards to it.
#pragma once

#include "logging/ChartData.h"
#include "logging/DataLog.h"
#include "maintenance/MaintenanceHost.h"
#include "mainwindow/CommandGating.h"

#include <QImage>
#include <QPointer>
#include <memory>

namespace orvane {

class TChartForm;
class TBoilerMatrixForm;
class TCommandFrameForm;
class TTestModeForm;
class TFormMemoryReadoutGui;
class TDiskLoggerThread;
class TLanguageMenu;
class TMainForm;

class TMainFormWindows : private TDataLogHost, private TMaintenanceHost {
public:
    explicit TMainFormWindows(TMainForm& form);
    ~TMainFormWindows() override;
    TMainFormWindows(const TMainFormWindows&) = delete;
    TMainFormWindows& operator=(const TMainFormWindows&) = delete;

    // The update cycle's sinks.
    TChartSink* ChartSink() { return &chartData_; }
    TLogSink* LogSink() { return dataLog_.get(); }

    // Connects the commands whose windows live here; adds the Language menu before "&Help".
    void Connect();
    static TCommandSet Commands();

    // A project was opened or cleared: the chart's series and the logged watches.
    void ProjectLoaded();
    // The logged watches changed by a command: the legend and the chart follow, and a
    // running log asks once for a new file or an overwrite when an unlocked watch changed.
    void LogChoiceChanged(bool unlockedChanged);
    // " [FASTGRAPHICUPDATE]" in the main window's caption while the maximised chart
    // window has fast graphic update on.
    void ShowFastGraphicUpdate();
    // The project screen with its information block (null when too large; the error is
    // shown), for the screenshot and for printing.
    QImage GetProjectBmp();
    bool LoggingOn() const;
    bool ChartVisible() const;
    bool ReadoutVisible() const;
    void CheckLanguage(const QString& name);
    // The test-mode window: whether its repeat timer runs, and a written output bit.
    bool TestModeActive() const;
    void ToggleTestModeBit(int bit, bool on);
    TChartForm& Chart() { return *chart_; }
    TDataLog& DataLog() { return *dataLog_; }
    // The chart window shown with the project's series (reopened at start).
    void ShowChart();
    // A settings-only write of the open project (its log settings kept at closing).
    void StoreLogSettings(const QString& reason) { SaveProjectSettings(reason); }
    // After a restart that had logging on: logging and fast graphic update continue as
    // the project's settings hold them; false when logging could not continue.
    bool ResumeLoggingAfterRestart();

private:
    // TDataLogHost
    TLogSettings& LogSettings() override;
    QList<TLogDevice> LogDevices() override;
    QString ProgramVersion() override;
    void SaveProjectSettings(const QString& reason) override;
    std::optional<QString> AskComment(const QString& proposal) override;
    void LoggingChanged() override;
    QString LogFileDir() override;
    // TMaintenanceHost
    void PauseUpdate() override;
    void ResumeUpdate() override;
    void RebuildCacheRequests() override;
    bool EditorMode() override;

    void ConnectChartAndLog();
    void ConnectCapture();
    void ConnectMaintenance();
    void AddLanguageMenu();
    void ShowHideChart();
    void SendCommandFrame();
    void TestmodeOutputBytes();
    void ConnectReadout();
    void CreateMatrixClick();
    void CreateHistoryListMainMenuClick();
    TFormMemoryReadoutGui& ReadoutWindow();

    TMainForm& form_;
    TChartData chartData_;
    std::unique_ptr<TDiskLoggerThread> writer_;
    std::unique_ptr<TDataLog> dataLog_;
    TChartForm* chart_ = nullptr;  // owned by the main window
    TCommandFrameForm* commandFrame_ = nullptr;  // made on first use, owned likewise
    TFormMemoryReadoutGui* readout_ = nullptr;    // likewise
    TBoilerMatrixForm* matrix_ = nullptr;         // likewise
    TTestModeForm* testMode_ = nullptr;           // likewise
    TLanguageMenu* languageMenu_ = nullptr;
};

}  // namespace orvane

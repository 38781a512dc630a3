// How the program comes up and goes down, as the main window's life-cycle handlers run
// it: FormCreate, FormShow (once, when the window first appears), StartUp, and on the
// way out FormCloseQuery, FormClose, FormDestroy and the end of the program. The steps
// that need the window itself are asked of TMainWindowHost; the order, the settings, the
// user, the project list and the restart are kept here.
#pragma once

#include "platform/PlacementStore.h"
#include "platform/ProgramFolders.h"
#include "project/IniSettings.h"
#include "project/Login.h"
#include "project/ProjectList.h"
#include "project/StartUpPlacement.h"
#include "project/StartUpSwitches.h"

#include <QString>
#include <QStringList>

namespace orvane {

struct TChartWindowState {
    bool Visible = false;
    int WindowState = 0;  // 0 normal, 1 minimised, 2 maximised
};

// What the main window does for the life-cycle steps. Every method is one step the
// logic cannot do without the window; each runs on the GUI thread.
class TMainWindowHost : public TLoginHost, public TProjectListHost {
public:
    // FormCreate.
    virtual void ApplyLeft(int left) = 0;
    virtual QString ProgramVersion() const = 0;     // four numbers joined by points
    virtual QString BusLibraryVersion() const = 0;  // the bus library's version text
    virtual void SetVersionLabel(const QString& text) = 0;
    virtual void RegisterClipboardFormat() = 0;
    virtual void CreateLongLivedObjects() = 0;

    // FormShow.
    // Clear the device table and the global device list, read "devicelist.ini" (failures
    // ignored), mark the global list unchanged, reset the boiler matrix table.
    virtual void ResetDeviceTables() = 0;
    virtual void CreateUndoManager() = 0;
    // Select and load the language file (Part of reading the INI file).
    virtual void ApplyLanguage(const QString& languageName) = 0;
    virtual void GetLanguageFiles() = 0;
    virtual void LoadLogo() = 0;
    virtual void RepaintLogo() = 0;
    // Editing off, project level 0.
    virtual void ResetEditing() = 0;
    // Attach the main menu, place the status panel, accept dropped files.
    virtual void AttachMenuAndStatusPanel() = 0;
    // Hide the task-bar button and set the application title.
    virtual void SetApplicationTitle(const QString& title) = 0;
    virtual TWindowPlacement CurrentPlacement() const = 0;  // State 1 whenever minimised
    virtual QRect MonitorOf(const TWindowPlacement& placement) const = 0;
    // Place the window; tool bar buttons 30 × 25, status tool bar buttons 19 high.
    virtual void ApplyPlacement(const TWindowPlacement& placement) = 0;
    virtual void ClearProject() = 0;
    // The port list, refreshed.
    virtual QStringList PortNames() = 0;
    virtual void SetSessionDeviceAddress(int address) = 0;
    // Translate the window, keeping its caption.
    virtual void TranslateMainWindow() = 0;
    // Repaint the elements, window colour FormColor, unit menu checks from the settings.
    virtual void ApplyLook(const TIniSettings& settings) = 0;
    virtual void StartDeviceSearch() = 0;
    // The ParentDir of every device table entry whose list file was found.
    virtual QStringList DeviceListFileParentDirs() const = 0;

    // StartUp.
    virtual bool ChartWindowVisible() const = 0;
    virtual void ShowChartWindow() = 0;
    virtual void MaximizeChartWindow() = 0;

    // Closing.
    virtual bool LoggingOn() const = 0;
    virtual bool FastGraphicUpdateOn() const = 0;
    // A settings-only write of the open project, so its log settings are kept; nothing
    // when no project was loaded or saved in full.
    virtual void StoreLogSettings() = 0;
    virtual bool ProjectModified() const = 0;
    virtual bool SaveProject() = 0;
    // Close the debug, monitor and chart windows; the chart's state before closing.
    virtual TChartWindowState CloseSubWindows() = 0;
    virtual void StopCommunication() = 0;
    virtual bool MainWindowMinimised() const = 0;
    virtual void FreeLongLivedObjects() = 0;
    // Ask the window to close (it runs FormCloseQuery); true when it closed.
    virtual bool CloseMainWindow() = 0;
    // The end of the program.
    virtual void ReleaseBusLibrary() = 0;
};

// What the start-up is given.
struct TStartUpEnvironment {
    TProgramFolders Folders;
    QString ProgramFile;    // the executable, for a restart
    QStringList Arguments;  // without the program's own name
    TPlacementStore* Placement = nullptr;
    int LogicalDpi = 96;
};

// The splash window closes at once when SplashTime is 0, in editor mode, and for the
// system user "Orvane"; else after SplashTime seconds.
int SplashCloseDelayMs(int splashTime, bool editorMode, const QString& systemUserName);
QString SplashVersionText(const QString& programVersion);

class TStartUp {
public:
    TStartUp(TMainWindowHost& host, TStartUpEnvironment environment);

    void FormCreate();
    // The first showing only: a change of language re-translates (LanguageChanged) and
    // keeps the user, devices, matrix, undo history and the open project.
    void FormShow();
    void LanguageChanged(const QString& languageName);
    void StartUp();
    bool FormCloseQuery();
    void FormClose();
    void FormDestroy();
    // Restart: closes the main window; when it closed, the program is started again at
    // the end (ProgramEnd). False when the window stayed open.
    bool RestartOrvane(const QString& initiator);
    // After the message loop: releases the bus library and starts the restart.
    void ProgramEnd();

    // GetProjectFiles with the current user, mode and devices.
    bool GetProjectFiles();

    const TProgramFolders& Folders() const { return environment_.Folders; }
    QString MacAddressText() const;

    TIniSettings Settings;
    TCurrentUser User;
    TStartSwitches Switches;
    bool SkipInteraction = false;
    bool AutoRestartLogOn = false;
    bool AutoRestartFastGraphicUpdate = false;
    bool RestartRequested = false;
    bool FirstStartUp = false;
    QString SoftwareVersion;
    TMyFile LoadedProject;
    TMyFile LoadedProjectPrev;
    TProjectList ProjectList;
    TProjectListState ProjectListState;

private:
    void EvaluateSuperUserSwitch();
    void FirstShow();
    void AutomaticLogon();
    void PlaceMainWindow();
    void LookUpConfiguredPort();
    void WritePlacement();
    TLoginContext LoginContext(bool saveCredentials);

    TMainWindowHost& host_;
    TStartUpEnvironment environment_;
    QStringList restartArguments_;
    bool shown_ = false;
};

}  // namespace orvane

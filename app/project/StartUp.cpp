/*
 * Runs the main window's start and shutdown sequence and keeps the state it needs: settings,
 * current user, switches, the loaded project, the project list and the restart flags. FormCreate
 * must run before FormShow, because it prepares the INI file that FormShow then reads. FormShow
 * does its work only once and ends in FirstShow, which logs on, places the window, restores the
 * last project and builds the project list. On the way out, FormCloseQuery decides whether closing
 * may go ahead, FormClose and FormDestroy save state, and ProgramEnd launches a restart that
 * RestartOrvane has requested. Every step that needs the window goes through host_, so this class
 * holds only the order and the state.
 */
#include "project/StartUp.h"

#include "lang/LanguageText.h"
#include "platform/DebugTrace.h"
#include "platform/MessageBoxes.h"
#include "platform/RestartLauncher.h"
#include "platform/SystemInfo.h"
#include "project/ProjectLevelsIni.h"
#include "project/Users.h"

#include <QFileInfo>

namespace orvane {

// Returns milliseconds. Any of a non-positive time, editor mode or the one system user name
// (compared without regard to case) gives 0. Otherwise the seconds are scaled, so 3 gives 3000.
int SplashCloseDelayMs(int splashTime, bool editorMode, const QString& systemUserName) {
    if (splashTime <= 0 || editorMode || systemUserName.compare(u"Orvane", Qt::CaseInsensitive) == 0)
        return 0;
    return splashTime * 1000;
}

QString SplashVersionText(const QString& programVersion) {
    return QStringLiteral("Version ") + programVersion + QStringLiteral("  |  ");
}

// Switches is declared before environment_, so it is built from the parameter before std::move
// empties that parameter into environment_. If the two declarations swapped places, the switches
// would be parsed from a moved-from list.
TStartUp::TStartUp(TMainWindowHost& host, TStartUpEnvironment environment)
    : Switches(ParseStartSwitches(environment.Arguments)), host_(host), environment_(std::move(environment)) {}

// A non-empty ForceMAC from the settings overrides the system's address. This text is used for the
// window title and for the auto-logon MAC check.
QString TStartUp::MacAddressText() const {
    return Settings.ForceMAC.isEmpty() ? SystemInfo().MacAddressText() : Settings.ForceMAC;
}

// Gathers what CheckLogin needs: the host, the current user, the INI path, the effective MAC text
// and the DNS domain.
TLoginContext TStartUp::LoginContext(bool saveCredentials) {
    return TLoginContext{host_, User, environment_.Folders.IniFileName, MacAddressText(),
                         SystemInfo().DnsDomain(), saveCredentials};
}

void TStartUp::FormCreate() {
    // The stored left edge is applied only when the store exists, holds a key, and ReadLeft
    // returns a value.
    if (environment_.Placement && environment_.Placement->KeyExists())
        if (const auto left = environment_.Placement->ReadLeft())
            host_.ApplyLeft(*left);
    host_.SetVersionLabel(QStringLiteral("  V") + host_.ProgramVersion() + QStringLiteral(" - ") +
                          host_.BusLibraryVersion());
    SkipInteraction = false;
    // True only when a restart passed the resume-logging switch on. Every other auto-restart flag
    // starts false here.
    AutoRestartLogOn = HasResumeLoggingSwitch(environment_.Arguments);  // the project's settings hold the rest
    AutoRestartFastGraphicUpdate = false;
    RestartRequested = false;
    host_.RegisterClipboardFormat();
    // This runs on the INI file before FormShow reads it with ReadIniFile.
    UpdateIni_EncryptProjectLevelInfo(environment_.Folders.IniFileName);
    host_.CreateLongLivedObjects();
    SoftwareVersion = host_.ProgramVersion();
}

void TStartUp::FormShow() {
    // A second showing returns at once, so the user, the devices, the undo history and the project
    // are not reset.
    if (shown_)
        return;
    shown_ = true;
    FirstStartUp = true;
    host_.ResetDeviceTables();
    host_.CreateUndoManager();
    // The user and the auto-logon values are cleared before the INI file is read, so that
    // AutomaticLogon uses only what ReadIniFile filled in.
    User = TCurrentUser{};
    Settings.AutoLogon = TAutoLogonValues{};
    ReadIniFile(environment_.Folders.IniFileName, Settings, environment_.LogicalDpi);
    // The language name comes from the settings just read, so this call must come after
    // ReadIniFile.
    host_.ApplyLanguage(Settings.LanguageName);
    host_.GetLanguageFiles();
    host_.LoadLogo();
    host_.ResetEditing();
    host_.UpdateToolBars();
    host_.UpdateEditorMode();
    host_.AttachMenuAndStatusPanel();
    // This must run before FirstShow, because GetProjectFiles there takes the editor mode and user
    // level that this call may set.
    EvaluateSuperUserSwitch();
    // FirstStartUp stays true only while FirstShow runs.
    FirstShow();
    FirstStartUp = false;
    host_.TranslateMainWindow();
    host_.ApplyLook(Settings);
    host_.StartDeviceSearch();
}

void TStartUp::LanguageChanged(const QString& languageName) {
    Settings.LanguageName = languageName;
    host_.ApplyLanguage(languageName);
    host_.GetLanguageFiles();
    host_.TranslateMainWindow();
    host_.UpdateToolBars();
}

void TStartUp::EvaluateSuperUserSwitch() {
    // Both conditions are needed: the superuser switch on the command line and a DNS domain that
    // IsMakersDomain accepts. Otherwise the user is left unchanged.
    if (!Switches.SuperUser || !IsMakersDomain(SystemInfo().DnsDomain()))
        return;
    User.EditorMode = true;
    User.UserName = kSuperUserName;
    User.UserLevel = kServiceUserLevel;
}

void TStartUp::FirstShow() {
    host_.SetApplicationTitle(QStringLiteral("Korvel Orvane \nMAC ") + MacAddressText());
    // The logon happens before GetProjectFiles, so the project list is built for the user who is
    // logged on.
    AutomaticLogon();
    PlaceMainWindow();
    host_.RepaintLogo();
    host_.ClearProject();
    LoadedProject = TMyFile{};
    // The project file is rebuilt from the base name that FormClose saved. For example, "Plant"
    // becomes "Plant.xml" in the stored parent folder.
    LoadedProject.FileName = Settings.LastProjectFromINI + QStringLiteral(".xml");
    LoadedProject.ParentDirName = Settings.LastProjectPathFromINI;
    GetProjectFiles();
    LookUpConfiguredPort();
    // The device address is set to 100 on every start, whatever the INI file held, and the session
    // gets the same value.
    Settings.SetDeviceAddr = 100;
    host_.SetSessionDeviceAddress(Settings.SetDeviceAddr);
}

void TStartUp::AutomaticLogon() {
    const TAutoLogonValues& logon = Settings.AutoLogon;
    // Skipped when either stored credential is empty, or when the current user name, lowercased,
    // is already the service user name.
    if (logon.UserName.isEmpty() || logon.Password.isEmpty() || User.UserName.toLower() == kServiceUserName)
        return;
    // Stored credentials are used only on the machine whose MAC text they were saved with.
    if (logon.MAC != MacAddressText())
        return;
    // Passing false means the credentials are not saved again. The logo is reloaded only after a
    // successful login.
    TLoginContext context = LoginContext(false);
    if (CheckLogin(logon.UserName, logon.Password, false, context))
        host_.LoadLogo();
}

void TStartUp::PlaceMainWindow() {
    TWindowPlacement placement = host_.CurrentPlacement();
    if (environment_.Placement)
        placement = PlacementForStart(*environment_.Placement, placement);
    host_.ApplyPlacement(ClampToMonitor(placement, host_.MonitorOf(placement)));
}

void TStartUp::LookUpConfiguredPort() {
    const QStringList ports = host_.PortNames();
    for (const QString& port : ports)
        if (port.left(8).trimmed().compare(Settings.ComPortName, Qt::CaseInsensitive) == 0)
            return;
    // When the configured port is not listed, the first listed port takes its place. An empty list
    // leaves the setting unchanged.
    if (!ports.isEmpty())
        Settings.ComPortName = ports.first().left(8).trimmed();
}

bool TStartUp::GetProjectFiles() {
    TProjectListRequest request;
    request.EditorMode = User.EditorMode;
    request.ProgramDir = environment_.Folders.ProgramDir;
    request.DeviceParentDirs = host_.DeviceListFileParentDirs();
    request.UserLevel = User.UserLevel;
    request.LoadedProject = LoadedProject;
    // The free function fills ProjectListState and ProjectList from the request, and its result is
    // returned unchanged.
    return orvane::GetProjectFiles(request, ProjectListState, host_, ProjectList);
}

void TStartUp::StartUp() {
    // The chart is shown first, and maximizing is checked only after that, so a chart that was
    // both visible and maximized comes back maximized.
    if (Settings.ChartState && !host_.ChartWindowVisible())
        host_.ShowChartWindow();
    if (Settings.ChartMaximized && host_.ChartWindowVisible())
        host_.MaximizeChartWindow();
}

bool TStartUp::FormCloseQuery() {
    // The logging and graphic-update states are captured here while they are still live.
    // RestartOrvane and ProgramEnd rely on them.
    AutoRestartLogOn = host_.LoggingOn();
    AutoRestartFastGraphicUpdate = host_.FastGraphicUpdateOn();
    if (AutoRestartLogOn)
        host_.StoreLogSettings();
    bool canClose = true;
    if (host_.ProjectModified()) {
        // With SkipInteraction set, the question counts as answered Yes, so the project is saved
        // without asking.
        const int answer = SkipInteraction ? mrYes
                                           : MessageBoxes().ShowMessageModal(
                                                 GetLanguageText(QStringLiteral("Msg_Project_Changed")),
                                                 mtConfirmation, mbYes | mbNo | mbCancel);
        // Yes closes only if SaveProject succeeds, No closes without saving, and Cancel (or any
        // other answer) keeps the window open.
        canClose = answer == mrYes ? host_.SaveProject() : answer == mrNo;
    }
    if (canClose && (AutoRestartLogOn || RestartRequested)) {
        // From here on the rest of the shutdown asks nothing more.
        SkipInteraction = true;  // closing asks nothing more (logging stops unasked)
    } else if (!canClose) {
        // A refused close clears both flags, so a later manual close asks again and does not
        // restart.
        SkipInteraction = false;
        RestartRequested = false;
    }
    return canClose;
}

void TStartUp::WritePlacement() {
    if (environment_.Placement)
        environment_.Placement->Write(host_.CurrentPlacement());
}

void TStartUp::FormClose() {
    WritePlacement();
    // The chart's state is taken while the sub-windows close, and WriteIniFile below stores it.
    const TChartWindowState chart = host_.CloseSubWindows();
    host_.StopCommunication();
    // Only a loaded project updates the stored name, as its base name without extension. For
    // example, "/p/Plant.xml" is stored as "Plant" with its parent folder.
    if (!LoadedProject.FileName.isEmpty()) {
        Settings.LastProjectFromINI = QFileInfo(LoadedProject.FileName).completeBaseName();
        Settings.LastProjectPathFromINI = LoadedProject.ParentDirName;
    }
    WriteIniFile(environment_.Folders.IniFileName, Settings, chart.Visible, chart.WindowState,
                 host_.MainWindowMinimised());
    host_.SaveGlobalDeviceList();
}

void TStartUp::FormDestroy() {
    // The placement is written here as well as in FormClose, so it is stored also on a path that
    // reaches destruction without FormClose.
    WritePlacement();
    host_.FreeLongLivedObjects();
}

bool TStartUp::RestartOrvane(const QString& initiator) {
    DebugTrace(QStringLiteral("RestartOrvane [") + initiator + u']');
    // The arguments are built now, from the current editor mode and logging state, because the
    // window and its logging are gone by the time ProgramEnd launches.
    restartArguments_ = RestartArguments(environment_.Arguments, User.EditorMode, host_.LoggingOn());
    // This is set before closing because FormCloseQuery reads it to suppress further questions
    // during the shutdown.
    RestartRequested = true;
    if (host_.CloseMainWindow())
        return true;
    // The window stayed open, so both flags are reset and the program carries on as before.
    RestartRequested = false;
    SkipInteraction = false;
    return false;
}

void TStartUp::ProgramEnd() {
    // The bus library is released first, and then the program starts again, only when a restart
    // was requested. A failed launch is only traced.
    host_.ReleaseBusLibrary();
    if (RestartRequested && !RestartLauncher().Launch(environment_.ProgramFile, restartArguments_))
        DebugTrace(QStringLiteral("RestartOrvane: cannot start ") + environment_.ProgramFile);
}

}  // namespace orvane

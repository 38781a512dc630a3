// The main window's commands: the menu tree and tool bar made from the command table,
// the gating applied whenever a menu opens or the state changes, the keyboard map, and
// the handlers of the commands that open windows.
#include "ui/MainForm.h"
#include "ui/WatchesListForm.h"
#include "ui/MainFormEditing.h"
#include "ui/MainElementHost.h"
#include "ui/MainFormWindows.h"

#include "bus/DebugForm.h"
#include "bus/MonitorForm.h"
#include "editing/Clipboard.h"
#include "mainwindow/ShellInput.h"
#include "platform/IniFile.h"
#include "platform/MessageBoxes.h"
#include "platform/SystemInfo.h"
#include "project/IniSettings.h"
#include "project/LoginForm.h"
#include "project/PreferencesForm.h"
#include "project/ProjectLevelEditForm.h"
#include "project/SplashForm.h"
#include "project/UserForm.h"
#include "project/UsersService.h"
#include "ui/MainFormStartUpHost.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDialog>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMenuBar>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace orvane {

namespace {

using C = TCommand;

// Prefixes "Menu" to the path's letters and digits, so "Edit/Paste special" becomes
// "MenuEditPastespecial". Paths that differ only in other characters share a name, and MenuFor
// then reuses the same menu.
QString MenuObjectName(const QString& path) {
    QString name = QStringLiteral("Menu");
    for (const QChar c : path)
        if (c.isLetterOrNumber())
            name.append(c);
    return name;
}

// A fixed text in a window of its own, freed when closed.
void ShowTextWindow(QWidget* parent, const QString& objectName, const QString& title, const QString& text) {
    auto* window = new QDialog(parent);
    window->setObjectName(objectName);
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->setWindowTitle(title);
    auto* layout = new QVBoxLayout(window);
    auto* view = new QPlainTextEdit(text, window);
    view->setReadOnly(true);
    layout->addWidget(view);
    window->resize(520, 260);
    // The window is modeless and show returns at once, so each call opens a new window.
    window->show();
}

const char kLegalNotices[] =
    "This application is only intended for controlled monitoring and debugging purposes. Do not use "
    "this application inside a permanent setup as it may affect the performance of the connected "
    "appliances.\n"
    "Orvane is provided as is, without warranty of any kind.\n"
    "Controller firmware, list files and projects remain the property of their owners.";

const char kChangeLog[] =
    "Orvane\n"
    "- Main window: project screen, project selector, command gating by mode, level and devices.\n"
    "- Projects: XML project files with backups and atomic writes; legacy .ppf projects open.\n"
    "- Bus: device search, communication monitor and statistics.";

// What a login changes in the main window.
class TMainLoginWindow : public TLoginWindowHost {
public:
    explicit TMainLoginWindow(TMainForm& form) : form_(form) {}
    // After a login the project level is checked and the project file list is reloaded. Then the
    // button levels, the editor mode and the watch colours are recomputed for the new user.
    void AfterLogin() override {
        form_.Projects().Host().CheckProjectLevel();
        form_.GetProjectFiles();
        form_.CheckButtonLevels();
        form_.UpdateEditorMode();
        form_.UpdateWatchesColors();
    }

private:
    TMainForm& form_;
};

}  // namespace

// Creates one QAction per command table entry, owned by the form and stored in actions_ at the
// entry's Id, which Command reads. Entries whose Menu text is empty get an action but no menu
// place.
void TMainForm::CreateCommands() {
    for (const TCommandInfo& info : CommandTable()) {
        auto* action = new QAction(QString::fromUtf8(info.Caption), this);
        action->setObjectName(QString::fromLatin1(info.Name));
        // An empty shortcut text gives an empty key sequence, meaning no shortcut.
        action->setShortcut(QKeySequence(QString::fromLatin1(info.Shortcut)));
        action->setCheckable(info.Checkable);
        actions_[static_cast<std::size_t>(info.Id)] = action;
        if (*info.Menu != '\0')
            MenuFor(info).addAction(action);
    }
    Command(C::Start).setToolTip(QStringLiteral("Start communication"));
    Command(C::Stop).setToolTip(QStringLiteral("Stop communication"));
    // The tool bar's Open button is a separate action that copies Open's caption.
    // ApplyCommandStates can therefore show it by ToolVisible while the menu entry follows
    // Visible.
    OpenToolAction_ = new QAction(Command(C::Open).text(), this);
    OpenToolAction_->setObjectName(QStringLiteral("OpenToolAction"));
}

// The menu of an entry, made on first use: top-level menus, then their sub-menus.
QMenu& TMainForm::MenuFor(const TCommandInfo& info) {
    // Menus are found again by object name among the form's children. Only a newly made top-level
    // menu is recorded in menus_ (used for hiding empty menus) and wired to refresh the command
    // states each time it opens. For example, Menu "View" with SubMenu "Units/Flow" gives
    // MenuView, then MenuViewUnits, then MenuViewUnitsFlow.
    QString path = QString::fromLatin1(info.Menu);
    QMenu* menu = findChild<QMenu*>(MenuObjectName(path));
    if (menu == nullptr) {
        menu = menuBar()->addMenu(path);
        menu->setObjectName(MenuObjectName(path));
        menus_.append(menu);
        connect(menu, &QMenu::aboutToShow, this, &TMainForm::UpdateCommands);
    }
    // Empty parts are skipped, so a blank SubMenu returns the top-level menu itself.
    for (const QString& part : QString::fromLatin1(info.SubMenu).split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        path += QLatin1Char('/') + part;
        QMenu* sub = findChild<QMenu*>(MenuObjectName(path));
        if (sub == nullptr) {
            sub = menu->addMenu(part);
            sub->setObjectName(MenuObjectName(path));
        }
        menu = sub;
    }
    return *menu;
}

void TMainForm::ConnectCommands() {
    // Each command in this table triggers a parameterless handler of the form; commands left out
    // are connected elsewhere or gated only.
    const std::vector<std::pair<TCommand, void (TMainForm::*)()>> handlers{
        {C::New, &TMainForm::NewClick},
        {C::Open, &TMainForm::OpenClick},
        {C::Save, &TMainForm::SaveClick},
        {C::SaveAs, &TMainForm::SaveAsClick},
        {C::Exit, &TMainForm::ExitClick},
        {C::Start, &TMainForm::StartClick},
        {C::Stop, &TMainForm::StopClick},
        {C::CommunicationPreferences, &TMainForm::CommunicationPreferencesClick},
        {C::Preferences, &TMainForm::PreferencesClick},
        {C::EditDeviceList, &TMainForm::EditDeviceList},
        {C::CommunicationMonitor, &TMainForm::ShowCommunicationMonitor},
        {C::DeviceList, &TMainForm::ShowHideDeviceList},
        {C::EditProjectLevels, &TMainForm::EditProjectLevelsClick},
        {C::RestartCommunication, &TMainForm::RestartCommunicationClick},
        {C::RestartOrvane, &TMainForm::RestartOrvaneClick},
        {C::MMPStatistics, &TMainForm::ShowMMPStatistics},
        {C::ShowDebugForm, &TMainForm::ShowHideDebugForm},
        {C::LoginUser, &TMainForm::LoginClick},
        {C::EditUsers, &TMainForm::EditUsersClick},
        {C::LegalNotices, &TMainForm::LegalNoticesClick},
        {C::ChangeLog, &TMainForm::ChangeLogClick},
        {C::About, &TMainForm::AboutClick},
        {C::ShowWatchesList, &TMainForm::ShowHideWatchesList},
        {C::Print, &TMainForm::PrintClick},
    };
    for (const auto& [command, handler] : handlers)
        connect(&Command(command), &QAction::triggered, this, handler);
    connect(OpenToolAction_, &QAction::triggered, this, &TMainForm::OpenClick);
    // The six unit commands share SetUnit; the lambda captures which command fired.
    for (TCommand unit : {C::Celsius, C::Fahrenheit, C::Bar, C::Psi, C::LitrePerMinute, C::GallonPerMinute})
        connect(&Command(unit), &QAction::triggered, this, [this, unit] { SetUnit(unit); });
}

void TMainForm::CreateToolBar() {
    toolBar_ = addToolBar(QStringLiteral("Tools"));
    toolBar_->setObjectName(QStringLiteral("ToolBar"));
    toolBar_->setMovable(false);
    QStyle& look = *style();
    // Icons come from the current style. Because they are set on the shared actions, the same
    // icons appear in the menus.
    const std::vector<std::pair<TCommand, QStyle::StandardPixmap>> icons{
        {C::New, QStyle::SP_FileIcon},
        {C::Save, QStyle::SP_DialogSaveButton},
        {C::Print, QStyle::SP_ComputerIcon},
        {C::Screenshot, QStyle::SP_DesktopIcon},
        {C::ExportCsv, QStyle::SP_FileDialogContentsView},
        {C::Preferences, QStyle::SP_FileDialogDetailedView},
        {C::Start, QStyle::SP_MediaPlay},
        {C::Stop, QStyle::SP_MediaStop},
        {C::ResetLockout, QStyle::SP_BrowserReload},
        {C::ShowHideChart, QStyle::SP_FileDialogInfoView},
        {C::LoadLogFile, QStyle::SP_DirOpenIcon},
        {C::StartLogging, QStyle::SP_DialogYesButton},
        {C::StopLogging, QStyle::SP_DialogNoButton},
        {C::MoveWatches, QStyle::SP_TitleBarNormalButton},
        {C::Cut, QStyle::SP_TrashIcon},
        {C::Copy, QStyle::SP_FileLinkIcon},
        {C::Paste, QStyle::SP_DialogApplyButton},
        {C::FormatPainter, QStyle::SP_DialogResetButton},
        {C::Undo, QStyle::SP_ArrowBack},
        {C::Redo, QStyle::SP_ArrowForward},
        {C::ChangeListFiles, QStyle::SP_DirIcon},
        {C::ShowWatchesList, QStyle::SP_FileDialogListView},
    };
    for (const auto& [command, icon] : icons)
        Command(command).setIcon(look.standardIcon(icon));
    OpenToolAction_->setIcon(look.standardIcon(QStyle::SP_DialogOpenButton));
    toolBar_->setIconSize(QSize(20, 20));
    // New comes first, then the separate Open tool action in place of Open's own action, then the
    // file commands.
    for (TCommand command : {C::New})
        toolBar_->addAction(&Command(command));
    toolBar_->addAction(OpenToolAction_);
    for (TCommand command : {C::Save, C::Print, C::Screenshot, C::ExportCsv, C::Preferences})
        toolBar_->addAction(&Command(command));
    toolBar_->addSeparator();
    for (TCommand command : {C::Start, C::Stop, C::ResetLockout, C::ShowHideChart, C::LoadLogFile,
                             C::StartLogging, C::StopLogging})
        toolBar_->addAction(&Command(command));
    toolBar_->addSeparator();
    // The project selector holds at most 32 visible entries and sits between the logging buttons
    // and the editing buttons.
    cbProjects_ = new QComboBox(toolBar_);
    cbProjects_->setObjectName(QStringLiteral("cbProjects"));
    cbProjects_->setFixedWidth(201);
    cbProjects_->setMaxVisibleItems(32);
    cbProjects_->setToolTip(QStringLiteral("Select project file"));
    toolBar_->addWidget(cbProjects_);
    // While clearingSelector_ is set, index changes from refilling the list load nothing.
    // Otherwise the load is deferred to LoadProjectTimer_ rather than run inside the signal.
    connect(cbProjects_, &QComboBox::currentIndexChanged, this, [this] {
        if (clearingSelector_)
            return;
        startUp_->LoadedProject.Path.clear();  // the same entry loads again
        LoadProjectTimer_->start();
    });
    cbSelectableDeviceAddress_ = new QComboBox(toolBar_);
    cbSelectableDeviceAddress_->setObjectName(QStringLiteral("cbSelectableDeviceAddress"));
    cbSelectableDeviceAddress_->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    cbSelectableDeviceAddress_->setToolTip(QStringLiteral("Selectable device address"));
    cbSelectableDeviceAddress_->setEnabled(false);  // until a watch reads from it
    toolBar_->addWidget(cbSelectableDeviceAddress_);
    // activated fires only on a user's choice, not on programmatic changes. The chosen item's text
    // is passed on to the session's device address.
    connect(cbSelectableDeviceAddress_, &QComboBox::activated, this, [this](int index) {
        Session().DeviceAddress().cbSelectableDeviceAddressChange(cbSelectableDeviceAddress_->itemText(index));
    });
    for (TCommand command : {C::MoveWatches, C::Cut, C::Copy, C::Paste, C::FormatPainter, C::Undo, C::Redo,
                             C::ChangeListFiles, C::ShowWatchesList})
        toolBar_->addAction(&Command(command));
    userButton_ = new QToolButton(toolBar_);
    userButton_->setObjectName(QStringLiteral("UserButton"));
    userButton_->setToolButtonStyle(Qt::ToolButtonTextOnly);
    toolBar_->addWidget(userButton_);
    connect(userButton_, &QToolButton::clicked, this, &TMainForm::LoginClick);
    versionLabel_ = new QLabel(toolBar_);
    versionLabel_->setObjectName(QStringLiteral("VersionLabel"));
    toolBar_->addWidget(versionLabel_);
}

// Takes a snapshot of everything GateCommands decides on. Connected is simply the opposite of
// canStart_. Commands of the editing and windows helpers count as available only once those
// helpers exist, while ShowWatchesList and Print always do.
TGatingState TMainForm::GatingState() const {
    TGatingState state;
    state.EditorMode = startUp_->User.EditorMode;
    state.UserLevel = startUp_->User.UserLevel;
    state.CanStartCommunication = canStart_;
    state.Connected = !canStart_;
    state.MakerDomain = IsMakersDomain(SystemInfo().DnsDomain());
    const QMimeData* clipboard = QApplication::clipboard()->mimeData();
    // This uses the same format test as TSystemClipboard::Payload, so Paste gating matches what a
    // paste can read.
    state.ClipboardHoldsElements = clipboard != nullptr && clipboard->hasFormat(kClipboardMimeType);
    state.SelectedCount = elementHost_ ? static_cast<int>(elementHost_->SelectedElements().size()) : 0;
    state.MoveWatchesDown = actions_[static_cast<std::size_t>(C::MoveWatches)]->isChecked();
    state.FormatPainting = actions_[static_cast<std::size_t>(C::FormatPainter)]->isChecked();
    state.ProjectOpen = projects_->ProjectOpen();
    state.WorkingOnProject = projects_->WorkingOnProject;
    state.TemperatureSetting = startUp_->Settings.TemperatureSetting;
    state.PressureSetting = startUp_->Settings.PressureSetting;
    state.FlowSetting = startUp_->Settings.FlowSetting;
    if (editing_) {
        state.Available |= TMainFormEditing::Commands();
        state.CanUndo = !editing_->Undo().UndoList().empty();
        state.CanRedo = !editing_->Undo().RedoList().empty();
    }
    state.Available.set(static_cast<std::size_t>(C::ShowWatchesList));
    state.Available.set(static_cast<std::size_t>(C::Print));
    state.WatchesListVisible = watchesList_ != nullptr && watchesList_->isVisible();
    if (windows_) {
        state.Available |= TMainFormWindows::Commands();
        state.Logging = windows_->LoggingOn();
        state.LoggingScheduled = projects_->Host().LogSettings().LogScheduled;
        state.ChartVisible = windows_->ChartVisible();
    }
    TDeviceTable& devices = program_->Devices().DeviceList();
    // Device abilities are ORed over all kDeviceCount records. A single device with a data log
    // section start above 0 is enough to set DataLog.
    for (int n = 0; n < kDeviceCount; ++n) {
        const TDeviceRecord& device = devices[n];
        state.Devices.DataLog |= device.NVS_Datalog_Section_begin > 0;
        state.Devices.ErrorLog |= device.NVS_Errorlog_Section_begin > 0;
        state.Devices.ResetLockout |= device.CMDFrameSupport_ResetLockout;
        state.Devices.Reboot |= device.CMDFrameSupport_Reboot;
        state.Devices.RestoreDefault |= device.CMDFrameSupport_RestoreDefault;
    }
    return state;
}

// Runs when a top-level menu opens and after each change of state, recomputing every command from
// scratch.
void TMainForm::UpdateCommands() {
    ApplyCommandStates(GateCommands(GatingState()));
}

void TMainForm::ApplyCommandStates(const TCommandStates& states) {
    for (const TCommandInfo& info : CommandTable()) {
        const TCommandState& state = StateOf(states, info.Id);
        QAction& action = Command(info.Id);
        action.setVisible(state.Visible);
        action.setEnabled(state.Enabled);
        // Checked is applied only to checkable actions; the others are left untouched.
        if (info.Checkable)
            action.setChecked(state.Checked);
    }
    OpenToolAction_->setVisible(StateOf(states, C::Open).ToolVisible);
    OpenToolAction_->setEnabled(StateOf(states, C::Open).Enabled);
    // A menu whose entries are all hidden (Edit and Advanced in run mode) goes too.
    for (QMenu* menu : std::as_const(menus_)) {
        bool anyVisible = false;
        for (const QAction* action : menu->actions())
            anyVisible = anyVisible || action->isVisible();
        menu->menuAction()->setVisible(anyVisible);
    }
}

// Scrolls to the origin, shows the coordinate panel only in editor mode and passes the mode to the
// screen's look before regating. The change log may appear only in editor mode, during runStartUp_
// and with the window visible.
void TMainForm::UpdateEditorMode() {
    const bool editor = startUp_->User.EditorMode;
    ScrollToOrigin();
    coordinatePanel_->setVisible(editor);
    TProjectScreen::TLook look = screen_->Look();
    look.EditorMode = editor;
    screen_->SetLook(look);
    oldEditorMode_ = editor;
    UpdateCommands();
    if (editor && runStartUp_ && isVisible())
        ShowChangeLogOncePerVersion();
}

// The editor's first start of a version shows what changed; the INI file remembers the
// version last shown.
void TMainForm::ShowChangeLogOncePerVersion() {
    // For example, if the INI holds the previous version and the application reports a new one,
    // the new version is written first and the log is shown only if that write succeeds. A failed
    // write means it is tried again on the next start.
    const QString iniFile = startUp_->Folders().IniFileName;
    const QString version = QApplication::applicationVersion();
    const QString section = QStringLiteral("General"), key = QStringLiteral("ChangeLogShown");
    if (TIniFile(iniFile).ReadString(section, key, QString()) == version)
        return;
    if (UpdateIniFile(iniFile, [&](TIniFile& ini) { ini.WriteString(section, key, version); }))
        ChangeLogClick();
}

void TMainForm::UpdateToolBars() {
    const TCurrentUser& user = startUp_->User;
    userButton_->setText(QStringLiteral("User : ") + user.UserName + QStringLiteral(" - ") +
                         QString::number(user.UserLevel));
    ShowDeviceAddressBox();
    UpdateCommands();
}

// canStart_ feeds both Connected and CanStartCommunication in GatingState, and the paused note.
void TMainForm::SetStartStopEnabled(bool startEnabled) {
    canStart_ = startEnabled;
    UpdateCommands();
    ShowPausedNote();
}

void TMainForm::SetUpdateTimerEnabled(bool enabled) {
    if (enabled)
        UpdateTimer_->start();
    else
        UpdateTimer_->stop();
    ShowPausedNote();
}

// While connected, a held screen update is noted above the screen.
void TMainForm::ShowPausedNote() {
    // For example, when connected (canStart_ false) with UpdateTimer_ stopped, the note is shown.
    // Once the timer runs, or communication is stopped, it is hidden.
    pausedNote_->setVisible(!canStart_ && !UpdateTimer_->isActive());
}

// The keyboard map is off while any modal dialog is open or a project operation is running. It is
// on only when the form or no window is active.
bool TMainForm::KeyboardMapActive() const {
    if (QApplication::activeModalWidget() != nullptr || projects_->WorkingOnProject)
        return false;
    const QWidget* active = QApplication::activeWindow();
    return active == nullptr || active == this;
}

// A key press in a widget of this window goes first to the editing key handler and then to the
// shell keys. If either consumes it, it goes no further.
bool TMainForm::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress && KeyboardMapActive()) {
        auto* widget = qobject_cast<QWidget*>(watched);
        const auto& key = static_cast<QKeyEvent&>(*event);
        if (widget != nullptr && widget->window() == this && (editing_->KeyPressed(key) || HandleShellKey(key)))
            return true;
    }
    return QMainWindow::eventFilter(watched, event);
}

// Only Ctrl, Shift and Alt count, so keypad or meta flags do not block a match.
bool TMainForm::HandleShellKey(const QKeyEvent& key) {
    const Qt::KeyboardModifiers modifiers =
        key.modifiers() & (Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier);
    // For example, F3 alone asks FunctionKeyEntry for entry 3 given the selector's item count. F1
    // to F8 are consumed even when no entry results.
    if (modifiers == Qt::NoModifier && key.key() >= Qt::Key_F1 && key.key() <= Qt::Key_F8) {
        if (const auto entry = FunctionKeyEntry(key.key() - Qt::Key_F1 + 1, cbProjects_->count()))
            SelectProjectEntry(*entry);
        return true;
    }
    if (modifiers == Qt::ControlModifier && key.key() == Qt::Key_F1) {
        cbProjects_->showPopup();
        return true;
    }
    if (modifiers == Qt::NoModifier && key.key() == Qt::Key_F10) {
        RepaintObjects();
        return true;
    }
    // Esc unchecks the format painter if it is on, and otherwise Move Watches. It falls through to
    // false, so the key is not consumed.
    if (modifiers == Qt::NoModifier && key.key() == Qt::Key_Escape) {
        QAction& tool = Command(C::FormatPainter).isChecked() ? Command(C::FormatPainter) : Command(C::MoveWatches);
        tool.setChecked(false);
    }
    return false;
}

void TMainForm::dragEnterEvent(QDragEnterEvent* event) {
    // Only drags that carry URLs are accepted. dropEvent then keeps just the local files among
    // them.
    if (event->mimeData()->hasUrls())
        event->acceptProposedAction();
}

void TMainForm::dropEvent(QDropEvent* event) {
    QStringList files;
    for (const QUrl& url : event->mimeData()->urls())
        if (url.isLocalFile())
            files.append(url.toLocalFile());
    FilesDropped(files);
    event->acceptProposedAction();
}

// A refusal text takes precedence and is shown as information. A chosen file is opened in the
// chart only when OpenLogFileInChart is set.
void TMainForm::FilesDropped(const QStringList& files) {
    const TDropChoice choice = ChooseDroppedFile(files);
    if (!choice.Refusal.isEmpty())
        MessageBoxes().ShowMessage(choice.Refusal, mtInformation, mbOK);
    else if (!choice.File.isEmpty() && OpenLogFileInChart)
        OpenLogFileInChart(choice.File);
}

void TMainForm::NewClick() {
    projects_->NewProject();
    UpdateCommands();
}

void TMainForm::OpenClick() {
    // The window is disabled while the open dialog and the load run, which blocks input to it; it
    // is re-enabled afterwards whatever the outcome.
    setEnabled(false);
    projects_->OpenProjectByDialog();
    setEnabled(true);
    UpdateCommands();
}

void TMainForm::SaveClick() {
    projects_->SaveProject();
    UpdateCommands();
}

void TMainForm::SaveAsClick() {
    projects_->SaveProjectAs();
    UpdateCommands();
}

void TMainForm::ExitClick() {
    close();
}

void TMainForm::RestartOrvaneClick() {
    startUp_->RestartOrvane(QStringLiteral("Restart Orvane menu"));
}

// The login runs with the current user's settings and this window's AfterLogin steps. The tool
// bars are refreshed afterwards whether or not the login changed anything.
void TMainForm::LoginClick() {
    TLoginContext context{*lifeHost_,         startUp_->User,       startUp_->Folders().IniFileName,
                          startUp_->MacAddressText(), SystemInfo().DnsDomain(), false};
    TMainLoginWindow window(*this);
    LoginForm::Execute(context, window, this);
    UpdateToolBars();
}

void TMainForm::EditUsersClick() {
    UserForm::Execute(startUp_->Folders().IniFileName, startUp_->User.UserLevel, this);
}

void TMainForm::EditProjectLevelsClick() {
    TMainProjectHost& host = projects_->Host();
    TOpenProjectLevel open{projects_->ProjectFile, host.Level, host.ID};
    // The host's level and ID change only when the form reports acceptance, using the values it
    // wrote back into open.
    if (ProjectLevelEditForm::Execute(startUp_->ProjectList.ProjectsFiles, open, this))
        host.SetProjectLevelAndID(open.ProjectLevel, open.ProjectID);
}

// Opens the same preferences dialog, then repaints the screen's objects.
void TMainForm::CommunicationPreferencesClick() {
    PreferencesClick();
    RepaintObjects();
}

// Nothing is written when the dialog is cancelled. On acceptance the level and ID are applied and
// the INI file is written. Project settings are written only for an open project that is not
// "Untitled", and then the look is applied.
void TMainForm::PreferencesClick() {
    TMainProjectHost& host = projects_->Host();
    TIniSettings& settings = startUp_->Settings;
    TPreferencesInput input(settings, host.Log);
    input.Protocol = program_->Comm().CommunicationProtocol;
    input.MaxFrameLength = program_->Comm().MaxFrameLength;
    input.ProjectLevel = host.Level;
    input.ProjectID = host.ID;
    input.Resolution = host.ScreenResolution;
    input.EditorMode = startUp_->User.EditorMode;
    input.Now = QDateTime::currentDateTime();
    TPreferencesFormHost window;
    window.PortNames = [this] { return lifeHost_->PortNames(); };
    window.OpenDeviceList = [this] { EditDeviceList(); };
    window.ApplyResolution = [&host](const QString& resolution) { host.SetResolution(resolution); };
    TPreferencesModel model;
    if (!PreferencesForm::Execute(model, input, settings, host.Log, window, this))
        return;
    host.SetProjectLevelAndID(model.Values.ProjectLevel, model.Values.ProjectID);
    WriteIniFile(startUp_->Folders().IniFileName, settings, false, 0, isMinimized());
    if (projects_->ProjectOpen() && projects_->ProjectFile != QStringLiteral("Untitled"))
        projects_->Xml().XMLWriteProjectSettings(projects_->ProjectFile, QStringLiteral("Preferences"), false);
    lifeHost_->ApplyLook(settings);
}

// Each group stores 0 for Celsius, bar or litres per minute and 1 for the other choice; any other
// command falls to the flow branch. For example, Psi sets PressureSetting to 1, and the regating
// then updates the checked unit entries.
void TMainForm::SetUnit(TCommand unit) {
    TIniSettings& settings = startUp_->Settings;
    if (unit == C::Celsius || unit == C::Fahrenheit)
        settings.TemperatureSetting = unit == C::Fahrenheit ? 1 : 0;
    else if (unit == C::Bar || unit == C::Psi)
        settings.PressureSetting = unit == C::Psi ? 1 : 0;
    else
        settings.FlowSetting = unit == C::GallonPerMinute ? 1 : 0;
    UpdateCommands();
}

// The About box is the splash form, filled with the version, the program path, the editor mode and
// the system user name.
void TMainForm::AboutClick() {
    const TSplashInfo info{QApplication::applicationVersion(), QApplication::applicationFilePath(), 0,
                           startUp_->User.EditorMode, SystemInfo().UserName()};
    SplashForm::Execute(info, this);
}

void TMainForm::LegalNoticesClick() {
    ShowTextWindow(this, QStringLiteral("LegalNoticesForm"), QStringLiteral("Legal Notices"),
                   QString::fromLatin1(kLegalNotices));
}

void TMainForm::ChangeLogClick() {
    ShowTextWindow(this, QStringLiteral("ChangeLogForm"), QStringLiteral("Change Log"),
                   QString::fromLatin1(kChangeLog));
}

}  // namespace orvane

// The main window's commands: the menu tree as data (menu, caption, object name,
// shortcut) and one pure decision of what each command looks like for the program's
// state: visible, enabled, checked, and whether its tool button shows. The menus and the
// tool bar only apply the result; every rule lives here.
#pragma once

#include <QString>
#include <array>
#include <bitset>
#include <vector>

namespace orvane {

enum class TCommand : int {
    New, Open, Save, SaveAs, Print, Exit,
    Undo, Redo, Cut, Copy, Paste, SelectAll,
    Start, Stop, CommunicationPreferences, Celsius, Fahrenheit, Bar, Psi, LitrePerMinute,
    GallonPerMinute, Preferences, EditDeviceList,
    ReadParameterset, WriteParameterset, ReadDataLog, ReadErrorLog, ClearHistory, ResetLockout,
    RebootDevice, RestoreDefault,
    ShowHideChart, LoadLogFile, StartLogging, StopLogging, CommunicationMonitor, DeviceList,
    EditProjectLevels, ConfigureClearHistory, SendCommandFrame, TestmodeOutputBytes,
    CheckWatchReferences, CreateMatrix, DumpFlash, RestartCommunication, RestartOrvane,
    MMPStatistics, ShowWatchesList, ShowUndoForm, ShowDebugForm,
    LoginUser, EditUsers,
    LegalNotices, ChangeLog, About,
    // Tool bar only.
    Screenshot, ExportCsv, MoveWatches, FormatPainter, ChangeListFiles,
    Count
};
constexpr int kCommandCount = static_cast<int>(TCommand::Count);

struct TCommandInfo {
    TCommand Id;
    const char* Name;     // the action's object name
    const char* Menu;     // top-level menu caption; empty: tool bar only
    const char* SubMenu;  // empty: directly in the menu
    const char* Caption;
    const char* Shortcut;  // portable key text, empty for none
    bool Checkable;
};

// Every command in menu order.
const std::vector<TCommandInfo>& CommandTable();
const TCommandInfo& CommandInfo(TCommand command);

// What the program can do about each device command, over all devices of the table.
struct TDeviceCapabilities {
    bool DataLog = false;     // a device with a data log section
    bool ErrorLog = false;    // a device with an error log section
    bool ResetLockout = false;
    bool Reboot = false;
    bool RestoreDefault = false;
};

using TCommandSet = std::bitset<kCommandCount>;

// The commands whose window exists in this build; the others stay in the menu, disabled.
TCommandSet CommandsWithWindow();

struct TGatingState {
    bool EditorMode = false;
    int UserLevel = 0;
    bool CanStartCommunication = true;  // the start button's condition
    bool Connected = false;
    bool Logging = false;
    bool LoggingScheduled = false;  // a scheduled start or end is pending
    TDeviceCapabilities Devices;
    bool MakerDomain = false;  // the domain test of the start-up
    int SelectedCount = 0;
    bool ClipboardHoldsElements = false;  // CopyAllowed
    bool CanUndo = false;                 // the undo list holds records
    bool CanRedo = false;
    bool ProjectOpen = false;             // a file name is the save target
    bool WorkingOnProject = false;
    int TemperatureSetting = 0;  // 0 Celsius, 1 Fahrenheit
    int PressureSetting = 0;     // 0 bar, 1 psi
    int FlowSetting = 0;         // 0 L/min, 1 US gal/min
    bool WatchesListVisible = false;
    bool ChartVisible = false;
    bool MoveWatchesDown = false;  // the tools keep their state through every update
    bool FormatPainting = false;
    TCommandSet Available = CommandsWithWindow();
};

struct TCommandState {
    bool Visible = true;
    bool Enabled = true;
    bool Checked = false;
    bool ToolVisible = true;  // its tool button, where it has one
};

using TCommandStates = std::array<TCommandState, kCommandCount>;

TCommandStates GateCommands(const TGatingState& state);

inline const TCommandState& StateOf(const TCommandStates& states, TCommand command) {
    return states[static_cast<std::size_t>(command)];
}

}  // namespace orvane

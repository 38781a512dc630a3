/*
 * Decides how every command of the fixed command table appears, as a pure function of a
 * TGatingState. GateCommands first gives each command a base visibility from editor mode and a
 * base enabled flag from project loading. The helper functions then override single commands for
 * devices, communication, logging, selection and checked settings, and a last pass disables every
 * command that has no window. Bit sets and the state array are both indexed by the TCommand value.
 */
#include "mainwindow/CommandGating.h"

#include <algorithm>
#include <initializer_list>

namespace orvane {

namespace {

using C = TCommand;

// The rows follow the enum's order. A row with an empty menu is a tool bar entry only, and the
// last field marks checkable actions.
const std::vector<TCommandInfo> kCommands{
    {C::New, "NewAction", "&File", "", "New", "Ctrl+N", false},
    {C::Open, "OpenAction", "&File", "", "&Open", "Ctrl+O", false},
    {C::Save, "SaveAction", "&File", "", "&Save", "Ctrl+S", false},
    {C::SaveAs, "SaveAsAction", "&File", "", "Save as", "", false},
    {C::Print, "PrintAction", "&File", "", "&Print", "Ctrl+P", false},
    {C::Exit, "ExitAction", "&File", "", "E&xit", "", false},
    {C::Undo, "UndoAction", "Edit", "", "Undo", "Ctrl+Z", false},
    {C::Redo, "RedoAction", "Edit", "", "Redo", "Ctrl+Y", false},
    {C::Cut, "CutAction", "Edit", "", "Cut", "Ctrl+X", false},
    {C::Copy, "CopyAction", "Edit", "", "Copy", "Ctrl+C", false},
    {C::Paste, "PasteAction", "Edit", "", "Paste", "Ctrl+V", false},
    {C::SelectAll, "SelectAllAction", "Edit", "", "Select All", "Ctrl+A", false},
    {C::Start, "StartAction", "Options", "Communication", "Start", "F9", false},
    {C::Stop, "StopAction", "Options", "Communication", "Stop", "Ctrl+F2", false},
    {C::CommunicationPreferences, "CommunicationPreferencesAction", "Options", "Communication",
     "Preferences", "", false},
    {C::Celsius, "CelsiusAction", "Options", "Units/Temperature", "Celsius (\u00B0C)", "", true},
    {C::Fahrenheit, "FahrenheitAction", "Options", "Units/Temperature", "Fahrenheit (\u00B0F)", "",
     true},
    {C::Bar, "BarAction", "Options", "Units/Pressure", "bar", "", true},
    {C::Psi, "PsiAction", "Options", "Units/Pressure", "psi", "", true},
    {C::LitrePerMinute, "LitrePerMinuteAction", "Options", "Units/Flow", "L/min", "", true},
    {C::GallonPerMinute, "GallonPerMinuteAction", "Options", "Units/Flow", "Gal/min (US Gal)", "",
     true},
    {C::Preferences, "PreferencesAction", "Options", "", "Preferences", "", false},
    {C::EditDeviceList, "EditDeviceListAction", "Options", "", "Device List...", "", false},
    {C::ReadParameterset, "ReadParametersetAction", "Device", "", "Read parameterset", "", false},
    {C::WriteParameterset, "WriteParametersetAction", "Device", "", "Write parameterset", "", false},
    {C::ReadDataLog, "ReadDataLogAction", "Device", "", "Read internal data log", "", false},
    {C::ReadErrorLog, "ReadErrorLogAction", "Device", "", "Read internal error log", "", false},
    {C::ClearHistory, "ClearHistoryAction", "Device", "", "Clear history", "", false},
    {C::ResetLockout, "ResetLockoutAction", "Device", "", "Reset lockout error", "", false},
    {C::RebootDevice, "RebootDeviceAction", "Device", "", "Reboot device", "", false},
    {C::RestoreDefault, "RestoreDefaultAction", "Device", "", "Restore default", "", false},
    {C::ShowHideChart, "ShowHideChartAction", "Tools", "", "Show/Hide chart window", "F12", false},
    {C::LoadLogFile, "LoadLogFileAction", "Tools", "", "Load log file into chart window", "", false},
    {C::StartLogging, "StartLoggingAction", "Tools", "", "Start logging", "", false},
    {C::StopLogging, "StopLoggingAction", "Tools", "", "Stop logging", "", false},
    {C::CommunicationMonitor, "CommunicationMonitorAction", "Tools", "", "Communication Monitor",
     "Ctrl+M", false},
    {C::DeviceList, "DeviceListAction", "Tools", "", "Show/Hide Device list", "Ctrl+D", false},
    {C::EditProjectLevels, "EditProjectLevelsAction", "Advanced", "",
     "Edit ProjectLevels/ProjectID", "", false},
    {C::ConfigureClearHistory, "ConfigureClearHistoryAction", "Advanced", "",
     "Configure Clear History procedure", "", false},
    {C::SendCommandFrame, "SendCommandFrameAction", "Advanced", "", "Send Command Frame", "", false},
    {C::TestmodeOutputBytes, "TestmodeOutputBytesAction", "Advanced", "", "Testmode Output Bytes",
     "", false},
    {C::CheckWatchReferences, "CheckWatchReferencesAction", "Advanced", "",
     "Check And Correct Watch References", "", false},
    {C::CreateMatrix, "CreateMatrixAction", "Advanced", "", "Create Matrix", "", false},
    {C::DumpFlash, "DumpFlashAction", "Advanced", "", "Dump Flash Contents", "", false},
    {C::RestartCommunication, "RestartCommunicationAction", "Advanced", "", "Restart communication",
     "", false},
    {C::RestartOrvane, "RestartOrvaneAction", "Advanced", "", "Restart Orvane", "", false},
    {C::MMPStatistics, "MMPStatisticsAction", "Advanced", "", "Show MMP statistics", "", false},
    {C::ShowWatchesList, "ShowWatchesListAction", "Advanced", "", "Show watches list", "", true},
    {C::ShowUndoForm, "ShowUndoFormAction", "Advanced", "", "Show Undo form", "", false},
    {C::ShowDebugForm, "DebugFormAction", "Advanced", "", "Show DebugForm", "", false},
    {C::LoginUser, "LoginUserAction", "Users", "", "Login user", "", false},
    {C::EditUsers, "EditUsersAction", "Users", "", "Edit users", "", false},
    {C::LegalNotices, "LegalNoticesAction", "&Help", "", "Legal Notices", "", false},
    {C::ChangeLog, "ChangeLogAction", "&Help", "", "Change Log", "", false},
    {C::About, "AboutAction", "&Help", "", "&About...", "", false},
    {C::Screenshot, "ScreenshotAction", "", "", "Save screenshot", "Alt+F3", false},
    {C::ExportCsv, "ExportCsvAction", "", "", "Export to CSV", "", false},
    {C::MoveWatches, "MoveWatchesAction", "", "", "Move watches", "", true},
    {C::FormatPainter, "FormatPainterAction", "", "", "Format painter", "", true},
    {C::ChangeListFiles, "ChangeListFilesAction", "", "", "Change list files", "", false},
};

// Bit n of the set is the command whose enum value is n, the same index that At and GateCommands
// use.
TCommandSet SetOf(std::initializer_list<TCommand> commands) {
    TCommandSet set;
    for (TCommand command : commands)
        set.set(static_cast<std::size_t>(command));
    return set;
}

// Shown only in editor mode: menu entries, whole menus and tool buttons.
const TCommandSet kEditorOnly = SetOf({
    C::New, C::SaveAs, C::Undo, C::Redo, C::Cut, C::Copy, C::Paste, C::SelectAll,
    C::WriteParameterset, C::ClearHistory, C::EditProjectLevels, C::ConfigureClearHistory,
    C::SendCommandFrame, C::TestmodeOutputBytes, C::CheckWatchReferences, C::CreateMatrix,
    C::DumpFlash, C::RestartCommunication, C::RestartOrvane, C::MMPStatistics, C::ShowWatchesList,
    C::ShowUndoForm, C::ShowDebugForm, C::EditUsers, C::ExportCsv, C::MoveWatches,
    C::FormatPainter, C::ChangeListFiles,
});

// Commands that change or replace the project: not while one loads or saves.
const TCommandSet kProjectCommands = SetOf({C::New, C::Open, C::Save, C::SaveAs, C::Print});

// Returns a reference so the helpers can overwrite single fields of the state array in place.
TCommandState& At(TCommandStates& states, TCommand command) {
    return states[static_cast<std::size_t>(command)];
}

// Only visibility is set here: a device command that the device table cannot serve disappears
// instead of greying out, whatever the base pass decided.
void GateDeviceCommands(const TGatingState& state, TCommandStates& states) {
    At(states, C::ReadDataLog).Visible = state.Devices.DataLog;
    At(states, C::ReadErrorLog).Visible = state.Devices.ErrorLog;
    At(states, C::ResetLockout).Visible = state.Devices.ResetLockout;
    At(states, C::RebootDevice).Visible = state.Devices.Reboot;
    At(states, C::RestoreDefault).Visible = state.Devices.RestoreDefault;
}

void GateCommunicationAndLogging(const TGatingState& state, TCommandStates& states) {
    // Start needs both its button condition and no connection, while Stop needs only a connection.
    // For example, when connected with CanStartCommunication true, Start is disabled and Stop is
    // enabled.
    At(states, C::Start).Enabled = state.CanStartCommunication && !state.Connected;
    At(states, C::Stop).Enabled = state.Connected;
    // An armed schedule is stopped (disarmed) like running logging, not started again.
    const bool loggingOrScheduled = state.Logging || state.LoggingScheduled;
    // For example, a scheduled start that has not been reached yet leaves Start logging disabled
    // and Stop logging enabled.
    At(states, C::StartLogging).Enabled = !loggingOrScheduled;
    At(states, C::StopLogging).Enabled = loggingOrScheduled;
}

void GateSelection(const TGatingState& state, TCommandStates& states) {
    // Cut and Copy need any selection, while Paste depends only on the clipboard, not on the
    // selection.
    At(states, C::Cut).Enabled = state.SelectedCount > 0;
    At(states, C::Copy).Enabled = state.SelectedCount > 0;
    At(states, C::Paste).Enabled = state.ClipboardHoldsElements;
    // The format painter works from exactly one element, so two or more selected elements disable
    // it.
    At(states, C::FormatPainter).Enabled = state.SelectedCount == 1;
    // Undo and Redo follow only the undo list, never the selection.
    At(states, C::Undo).Enabled = state.CanUndo;
    At(states, C::Redo).Enabled = state.CanRedo;
}

void CheckSettings(const TGatingState& state, TCommandStates& states) {
    // Each pair of units is checked from one number, so a setting other than 0 or 1 leaves both
    // entries of that pair unchecked.
    At(states, C::Celsius).Checked = state.TemperatureSetting == 0;
    At(states, C::Fahrenheit).Checked = state.TemperatureSetting == 1;
    At(states, C::Bar).Checked = state.PressureSetting == 0;
    At(states, C::Psi).Checked = state.PressureSetting == 1;
    At(states, C::LitrePerMinute).Checked = state.FlowSetting == 0;
    At(states, C::GallonPerMinute).Checked = state.FlowSetting == 1;
    At(states, C::ShowWatchesList).Checked = state.WatchesListVisible;
    At(states, C::ShowHideChart).Checked = state.ChartVisible;
    At(states, C::MoveWatches).Checked = state.MoveWatchesDown;
    // Painting shows as checked only while exactly one element is selected, so a changed selection
    // clears the check without clearing FormatPainting.
    At(states, C::FormatPainter).Checked = state.FormatPainting && state.SelectedCount == 1;
}

}  // namespace

// Returns a reference to the static table, which lives for the whole program.
const std::vector<TCommandInfo>& CommandTable() {
    return kCommands;
}

const TCommandInfo& CommandInfo(TCommand command) {
    // Searches the table linearly by Id.
    return *std::find_if(kCommands.begin(), kCommands.end(),
                         [command](const TCommandInfo& info) { return info.Id == command; });
}

// The set is built anew on each call, and TGatingState uses it as the default of Available.
TCommandSet CommandsWithWindow() {
    return SetOf({
        C::New, C::Open, C::Save, C::SaveAs, C::Exit, C::Start, C::Stop,
        C::CommunicationPreferences, C::Celsius, C::Fahrenheit, C::Bar, C::Psi,
        C::LitrePerMinute, C::GallonPerMinute, C::Preferences, C::EditDeviceList,
        C::CommunicationMonitor, C::DeviceList, C::EditProjectLevels, C::RestartCommunication,
        C::RestartOrvane, C::MMPStatistics, C::ShowDebugForm, C::LoginUser, C::EditUsers,
        C::LegalNotices, C::ChangeLog, C::About,
        C::Cut, C::Copy, C::Paste, C::FormatPainter,
    });
}

// For example, in run mode while a project loads, Cut is hidden because it is editor-only. Open
// stays in the menu but is disabled by the loading flag and loses its tool button. Start follows
// only the communication rule and the window pass.
TCommandStates GateCommands(const TGatingState& state) {
    // The array is value-initialized, so Checked starts false for every command that no helper
    // touches.
    TCommandStates states{};
    for (int i = 0; i < kCommandCount; ++i) {
        TCommandState& command = states[static_cast<std::size_t>(i)];
        const bool editorOnly = kEditorOnly.test(static_cast<std::size_t>(i));
        // Editor-only commands are hidden in run mode; every other command stays visible.
        command.Visible = !editorOnly || state.EditorMode;
        // Tool buttons start out matching the menu entry, and later lines that change Visible do
        // not update ToolVisible.
        command.ToolVisible = command.Visible;
        // While a project loads or saves, New, Open, Save, Save as and Print start disabled; every
        // other command starts enabled.
        command.Enabled = !(state.WorkingOnProject && kProjectCommands.test(static_cast<std::size_t>(i)));
    }
    // Open stays in the menu in run mode, but its tool button shows only in editor mode.
    At(states, C::Open).ToolVisible = state.EditorMode;
    // The test-mode command also needs the maker domain. ToolVisible was copied above, so it keeps
    // the editor-mode value.
    At(states, C::TestmodeOutputBytes).Visible = state.EditorMode && state.MakerDomain;
    GateDeviceCommands(state, states);
    GateCommunicationAndLogging(state, states);
    GateSelection(state, states);
    CheckSettings(state, states);
    // Nothing open: Save has no target in run mode (the editor saves as).
    if (!state.ProjectOpen && !state.EditorMode)
        At(states, C::Save).Enabled = false;
    // Print has nothing to print without an open project, in either mode.
    if (!state.ProjectOpen)
        At(states, C::Print).Enabled = false;
    // This pass runs after every override, so a command without a window ends up disabled even
    // when a rule above enabled it.
    for (int i = 0; i < kCommandCount; ++i)
        if (!state.Available.test(static_cast<std::size_t>(i)))
            states[static_cast<std::size_t>(i)].Enabled = false;
    return states;
}

}  // namespace orvane

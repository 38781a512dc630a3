// Command gating: one row per (state, command) with the visible, enabled and checked
// flags the menus and tool bar must show.
#include "mainwindow/CommandGating.h"

#include <gtest/gtest.h>
#include <functional>
#include <set>
#include <string>

namespace orvane {
namespace {

using C = TCommand;

// Base state for the run-mode rows. Everything else keeps the TGatingState defaults, and the rows
// depend on them: "Start when it cannot start" clears CanStartCommunication, so it must start
// true, and "Celsius checked" needs the default temperature setting to pick Celsius.
TGatingState RunMode() {
    TGatingState state;
    state.ProjectOpen = true;
    state.Available.set();  // every window present unless a row says otherwise
    return state;
}

// Built on RunMode, so the project and window availability match and a row pair can isolate the
// mode alone. Level 4 is the user level every editor row runs with.
TGatingState EditorMode() {
    TGatingState state = RunMode();
    state.EditorMode = true;
    state.UserLevel = 4;
    return state;
}

// Takes the state by value, applies the lambda and returns the copy. Each row can therefore change
// one field of a base state inline, and the base helpers stay untouched.
template <typename Change>
TGatingState With(TGatingState state, Change change) {
    change(state);
    return state;
}

// One expectation per row. Case is streamed into each failure message to name the row, and the
// three flags are compared one by one against the gated result.
struct TRow {
    const char* Case;
    TGatingState State;
    TCommand Command;
    bool Visible, Enabled, Checked;
};

// Value-parameterized fixture: INSTANTIATE_TEST_SUITE_P below creates one test per TRow.
class Gating : public ::testing::TestWithParam<TRow> {};

TEST_P(Gating, ShowsTheCommandAsTheStateAsks) {
    const TRow& row = GetParam();
    // GateCommands computes every command's state from the gating state, and StateOf picks out the
    // single command under test.
    const TCommandState state = StateOf(GateCommands(row.State), row.Command);
    EXPECT_EQ(state.Visible, row.Visible) << row.Case;
    EXPECT_EQ(state.Enabled, row.Enabled) << row.Case;
    EXPECT_EQ(state.Checked, row.Checked) << row.Case;
}

// Visibility and enablement are independent. Hidden editor-only commands such as New in run mode
// still expect Enabled true, and Save with no project open is disabled in run mode but enabled in
// the editor. The rows that replace Available with CommandsWithWindow() expect the window commands
// to stay visible but disabled while Save stays enabled.
INSTANTIATE_TEST_SUITE_P(
    Rows, Gating,
    ::testing::Values(
        // Mode: editor-only entries and whole menus.
        TRow{"New in run mode", RunMode(), C::New, false, true, false},
        TRow{"New in editor", EditorMode(), C::New, true, true, false},
        TRow{"Save as in run mode", RunMode(), C::SaveAs, false, true, false},
        TRow{"Undo in run mode", With(RunMode(), [](auto& s) { s.CanUndo = true; }), C::Undo, false, true, false},
        TRow{"Undo with nothing to undo", EditorMode(), C::Undo, true, false, false},
        TRow{"Redo with records to redo", With(EditorMode(), [](auto& s) { s.CanRedo = true; }), C::Redo, true,
             true, false},
        TRow{"Restart Orvane in run mode", RunMode(), C::RestartOrvane, false, true, false},
        TRow{"Restart Orvane in editor", EditorMode(), C::RestartOrvane, true, true, false},
        TRow{"Edit users in run mode", RunMode(), C::EditUsers, false, true, false},
        TRow{"Login always", RunMode(), C::LoginUser, true, true, false},
        TRow{"Open always in the menu", RunMode(), C::Open, true, true, false},
        // Domain test.
        TRow{"Testmode outside the domains", EditorMode(), C::TestmodeOutputBytes, false, true, false},
        TRow{"Testmode inside the domains", With(EditorMode(), [](auto& s) { s.MakerDomain = true; }),
             C::TestmodeOutputBytes, true, true, false},
        TRow{"Testmode in run mode inside the domains", With(RunMode(), [](auto& s) { s.MakerDomain = true; }),
             C::TestmodeOutputBytes, false, true, false},
        // Connection.
        TRow{"Start while stopped", RunMode(), C::Start, true, true, false},
        TRow{"Stop while stopped", RunMode(), C::Stop, true, false, false},
        TRow{"Start while connected", With(RunMode(), [](auto& s) { s.Connected = true; }), C::Start, true, false, false},
        TRow{"Stop while connected", With(RunMode(), [](auto& s) { s.Connected = true; }), C::Stop, true, true, false},
        TRow{"Start when it cannot start", With(RunMode(), [](auto& s) { s.CanStartCommunication = false; }),
             C::Start, true, false, false},
        // Logging.
        TRow{"Stop logging while not logging", RunMode(), C::StopLogging, true, false, false},
        TRow{"Stop logging while logging", With(RunMode(), [](auto& s) { s.Logging = true; }), C::StopLogging,
             true, true, false},
        TRow{"Start logging while logging", With(RunMode(), [](auto& s) { s.Logging = true; }), C::StartLogging,
             true, false, false},
        TRow{"Start logging with a schedule armed", With(RunMode(), [](auto& s) { s.LoggingScheduled = true; }),
             C::StartLogging, true, false, false},
        TRow{"Stop logging with a schedule armed", With(RunMode(), [](auto& s) { s.LoggingScheduled = true; }),
             C::StopLogging, true, true, false},
        // Device capabilities.
        TRow{"Reset lockout unsupported", RunMode(), C::ResetLockout, false, true, false},
        TRow{"Reset lockout supported", With(RunMode(), [](auto& s) { s.Devices.ResetLockout = true; }),
             C::ResetLockout, true, true, false},
        TRow{"Data log without section", RunMode(), C::ReadDataLog, false, true, false},
        TRow{"Data log with section", With(RunMode(), [](auto& s) { s.Devices.DataLog = true; }), C::ReadDataLog,
             true, true, false},
        TRow{"Error log with section", With(RunMode(), [](auto& s) { s.Devices.ErrorLog = true; }),
             C::ReadErrorLog, true, true, false},
        TRow{"Reboot supported", With(RunMode(), [](auto& s) { s.Devices.Reboot = true; }), C::RebootDevice, true,
             true, false},
        TRow{"Restore default unsupported", RunMode(), C::RestoreDefault, false, true, false},
        // Selection and clipboard.
        TRow{"Copy without selection", EditorMode(), C::Copy, true, false, false},
        TRow{"Cut with a selection", With(EditorMode(), [](auto& s) { s.SelectedCount = 2; }), C::Cut, true,
             true, false},
        TRow{"Paste without own format", EditorMode(), C::Paste, true, false, false},
        TRow{"Paste with own format", With(EditorMode(), [](auto& s) { s.ClipboardHoldsElements = true; }),
             C::Paste, true, true, false},
        TRow{"Format painter with two selected", With(EditorMode(), [](auto& s) { s.SelectedCount = 2; }),
             C::FormatPainter, true, false, false},
        TRow{"Format painter with one selected", With(EditorMode(), [](auto& s) { s.SelectedCount = 1; }),
             C::FormatPainter, true, true, false},
        // Project state.
        TRow{"Save with nothing open in run mode", With(RunMode(), [](auto& s) { s.ProjectOpen = false; }),
             C::Save, true, false, false},
        TRow{"Save with nothing open in editor", With(EditorMode(), [](auto& s) { s.ProjectOpen = false; }),
             C::Save, true, true, false},
        TRow{"Open while loading", With(RunMode(), [](auto& s) { s.WorkingOnProject = true; }), C::Open, true,
             false, false},
        TRow{"Save while loading", With(RunMode(), [](auto& s) { s.WorkingOnProject = true; }), C::Save, true,
             false, false},
        // Settings checks.
        TRow{"Celsius checked", RunMode(), C::Celsius, true, true, true},
        TRow{"Fahrenheit checked", With(RunMode(), [](auto& s) { s.TemperatureSetting = 1; }), C::Fahrenheit,
             true, true, true},
        TRow{"Celsius unchecked in Fahrenheit", With(RunMode(), [](auto& s) { s.TemperatureSetting = 1; }),
             C::Celsius, true, true, false},
        TRow{"psi checked", With(RunMode(), [](auto& s) { s.PressureSetting = 1; }), C::Psi, true, true, true},
        TRow{"L/min checked", RunMode(), C::LitrePerMinute, true, true, true},
        TRow{"Watches list checked", With(EditorMode(), [](auto& s) { s.WatchesListVisible = true; }),
             C::ShowWatchesList, true, true, true},
        // A command whose window is not there is present and disabled.
        TRow{"Chart without its window", With(RunMode(), [](auto& s) { s.Available = CommandsWithWindow(); }),
             C::ShowHideChart, true, false, false},
        TRow{"Undo without the undo manager",
             With(EditorMode(), [](auto& s) { s.Available = CommandsWithWindow(); }), C::Undo, true, false, false},
        TRow{"Read parameterset without its window",
             With(RunMode(), [](auto& s) { s.Available = CommandsWithWindow(); }), C::ReadParameterset, true,
             false, false},
        TRow{"Save in this build", With(RunMode(), [](auto& s) { s.Available = CommandsWithWindow(); }), C::Save,
             true, true, false}));

// ToolVisible is a separate flag from Visible: the rows expect Open visible in the run-mode menu,
// yet the tool bar shows it only in editor mode.
TEST(Gating, OpenIsInTheToolBarOnlyInTheEditor) {
    EXPECT_FALSE(StateOf(GateCommands(RunMode()), C::Open).ToolVisible);
    EXPECT_TRUE(StateOf(GateCommands(EditorMode()), C::Open).ToolVisible);
}

// Walks the whole command table. A repeated name or id fails with that name in the message, and
// the count of distinct ids must equal kCommandCount.
TEST(Gating, TheMenuTreeNamesEveryCommandOnce) {
    std::set<std::string> names;
    std::set<int> ids;
    for (const TCommandInfo& info : CommandTable()) {
        // set::insert returns false in second for a name already present, which is how a duplicate
        // is caught.
        EXPECT_TRUE(names.insert(info.Name).second) << info.Name;
        EXPECT_TRUE(ids.insert(static_cast<int>(info.Id)).second) << info.Name;
    }
    // Duplicates are already reported above, so this only fails when the table has more or fewer
    // distinct ids than kCommandCount.
    EXPECT_EQ(int(ids.size()), kCommandCount);
}

}  // namespace
}  // namespace orvane

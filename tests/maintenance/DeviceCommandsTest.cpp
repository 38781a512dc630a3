// The single device commands on a session over the recording fake library: refusals,
// support flags, the restore question, the frame queued; the command-frame window's rules.
#include "MaintenanceFixture.h"
#include "maintenance/ClearHistoryCommand.h"
#include "maintenance/DeviceCommands.h"
#include "platform/DataFolders.h"

namespace orvane::test {
namespace {

using testing::TSentFrame;
using testing::TSessionRig;

// The texts appear in the window's order, including the trailing blank after "Unlock Memory".
TEST(DeviceCommands, TheTableTextsAsTheWindowListsThem) {
    QStringList texts;
    for (const TDeviceCommand& command : DeviceCommandTable()) texts << command.Text;
    EXPECT_EQ(texts, (QStringList{"0x0F - Reset Lockout", "0x10 - GoTo Idle",
                                  "0x20 - Firmware Update Enable", "0x30 - Master Disable",
                                  "0x40 - Test Mode Enable", "0x41 - Test Mode Disable",
                                  "0x50 - Clear History", "0x5A - Unlock Memory ",
                                  "0x6A - Restore Default", "0xF0 - Reboot Device"}));
    // Parsing each text back must give the code stored with it.
    for (const TDeviceCommand& command : DeviceCommandTable())
        EXPECT_EQ(CommandFrameCode(command.Text), command.Code) << command.Text;
}

// Device 7 supports restore default and reboot. Reset lockout support is left unset, which the
// refusal case relies on.
struct TCommandRig : TSessionRig {
    TCommandRig() {
        StartRunning();
        State().InputEnabled = true;
        devices[7].DeviceName = "Boiler";
        devices[7].CMDFrameSupport_RestoreDefault = true;
        devices[7].CMDFrameSupport_Reboot = true;
    }
    // The device lookup returns 7 for any text, and restore callbacks are recorded by bus number.
    TSingleCommandContext Context() {
        return {*session, devices, [](const QString&) { return std::optional<int>(7); },
                [this](int bus) { restored << bus; }};
    }
    // Only scheduled frames whose OBJ is 0x27 are kept; these are the frames the command tests
    // count.
    std::vector<TSentFrame> Commands() {
        std::vector<TSentFrame> commands;
        for (const TSentFrame& frame : bus.ScheduledFrames())
            if (frame.OBJ == 0x27)
                commands.push_back(frame);
        return commands;
    }
    QList<int> restored;
};

// The question is shown once in every case. Only Yes sends one frame to device 7 with data 0x6A
// and reports 7 as restored; No and the busy answer send nothing.
TEST(DeviceCommands, RestoreDefaultOnlyOnYesNamingItsTarget) {
    for (const int answer : {int(mrYes), int(mrNo), int(mrBoxBusy)}) {
        SCOPED_TRACE(answer);
        TCommandRig rig;
        TScriptedMessageBoxes boxes;
        boxes.Answer(answer);
        TSingleCommandContext context = rig.Context();
        EXPECT_EQ(SendSingleCommand(context, TSingleCommand::RestoreDefault), answer == mrYes);
        EXPECT_EQ(boxes.Shown, QStringList{"Msg_Restore_Default_Sure 7 (Boiler)."});
        const std::vector<TSentFrame> commands = rig.Commands();
        EXPECT_EQ(commands.size(), answer == mrYes ? 1u : 0u);
        if (!commands.empty()) {
            EXPECT_EQ(commands[0].DA, 7u);
            EXPECT_EQ(commands[0].Data, (std::vector<std::uint8_t>{0x6A}));
        }
        EXPECT_EQ(rig.restored, answer == mrYes ? QList<int>{7} : QList<int>{});
    }
}

TEST(DeviceCommands, SupportFlagsAndTheirRefusals) {
    const struct {
        TSingleCommand command;
        QString refusal;  // empty: sent
        std::uint8_t code;
    } rows[] = {
        {TSingleCommand::ResetLockout, "This device does not support the Reset Lockout command.", 0},
        {TSingleCommand::Reboot, {}, 0xF0},
    };
    for (const auto& row : rows) {
        TCommandRig rig;
        TScriptedMessageBoxes boxes;
        // An answer is scripted only when a refusal box is expected to appear.
        if (!row.refusal.isEmpty())
            boxes.Answer(mrOk);
        TSingleCommandContext context = rig.Context();
        EXPECT_EQ(SendSingleCommand(context, row.command), row.refusal.isEmpty());
        EXPECT_EQ(boxes.Shown, row.refusal.isEmpty() ? QStringList{} : QStringList{row.refusal});
        EXPECT_EQ(rig.Commands().size(), row.refusal.isEmpty() ? 1u : 0u);
    }
}

// Device texts 100 and 255 are scheduled, while "abc", 300, -1 and 0 all give the unknown-error
// text. A command text without its code gives the unknown-command text, and a queue callback that
// returns false also gives the unknown-error text.
TEST(DeviceCommands, CommandFrameDeviceField) {
    const struct {
        const char* device;
        const char* command;
        bool queued;
        QString result;
    } rows[] = {
        {"100", "0x0F - Reset Lockout", true, "Frame type 0x0F for device 100 scheduled succesfully."},
        {"255", "0xF0 - Reboot Device", true, "Frame type 0xF0 for device 255 scheduled succesfully."},
        {"abc", "0x0F - Reset Lockout", true, "Unknown error, failed to schedule frame."},
        {"300", "0x0F - Reset Lockout", true, "Unknown error, failed to schedule frame."},
        {"-1", "0x0F - Reset Lockout", true, "Unknown error, failed to schedule frame."},
        {"0", "0x0F - Reset Lockout", true, "Unknown error, failed to schedule frame."},
        {"5", "Reset Lockout", true, "Unknown Command Frame type, failed to schedule frame."},
        {"5", "0x10 - GoTo Idle", false, "Unknown error, failed to schedule frame."},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.device);
        QList<int> sent;
        const QString result = ScheduleCommandFrame(row.device, row.command, [&](int device, std::uint8_t) {
            sent << device;
            return row.queued;
        });
        EXPECT_EQ(result, row.result);
    }
}

// The session's write-error counter: NACKs that answer the PC's own memory writes.
TEST(WriteErrors, NacksToThePcsWritesCount) {
    // A 0xF0 to the PC counts when it answers the PC's own 0x07, 0x03 or 0x13 write. A read (0x05)
    // does not count, and neither does a 0xF0 that comes after a 0x08 has already answered the
    // write. A 0xF0 to station 3 is passed over, and the later one to 14 still counts.
    const struct {
        const char* name;
        std::vector<std::array<int, 3>> frames;  // DA, SA, OBJ; the PC is 14
        int errors;
    } rows[] = {
        {"NACK to WRITE_EEPROM", {{2, 14, 0x07}, {14, 2, 0xF0}}, 1},
        {"NACK to WRITE_RAM and WRITE_XRAM", {{2, 14, 0x03}, {14, 2, 0xF0}, {2, 14, 0x13}, {14, 2, 0xF0}}, 2},
        {"NACK to a read", {{2, 14, 0x05}, {14, 2, 0xF0}}, 0},
        {"acknowledged write", {{2, 14, 0x07}, {14, 2, 0x08}, {14, 2, 0xF0}}, 0},
        {"NACK to another station", {{2, 14, 0x07}, {3, 2, 0xF0}, {14, 2, 0xF0}}, 1},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        TSessionRig rig;
        rig.StartRunning();
        // Frames are fed straight into the session's frame callback with no payload.
        for (const auto& [da, sa, obj] : row.frames)
            rig.session->Callbacks().OnFrame(nullptr, std::uint32_t(da), std::uint32_t(sa),
                                             std::uint32_t(obj), 0, nullptr, 0);
        EXPECT_EQ(rig.Comm().WriteErrors, row.errors);
    }
}

// Clear history by command: the user's level, the question naming the real target (only
// Yes proceeds), the command queued, a journal line.
TEST(ClearHistoryCommand, LevelQuestionAndCommand) {
    // The question names device 7 with its name, and only Yes sends. A user at level 2 sees the
    // not-allowed message instead, while level 3 is asked.
    const struct {
        const char* name;
        int userLevel;
        int answer;  // -2: no question
        QString shown;
        bool sent;
    } rows[] = {
        {"yes", 3, mrYes, "Msg_Clear_History_Sure 7 (Boiler).", true},
        {"no", 3, mrNo, "Msg_Clear_History_Sure 7 (Boiler).", false},
        {"escape", 3, mrBoxBusy, "Msg_Clear_History_Sure 7 (Boiler).", false},
        {"level too low", 2, mrOk, "Msg_Error_History_Not_Allowed", false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // Each row gets a fresh data folder, so the journal checked below can come only from that
        // row.
        QTemporaryDir data;
        SetDataDir(data.path());
        TCommandRig rig;
        // With the set address at 7 and device 7 supporting clear history, the question names "7
        // (Boiler)".
        rig.Comm().SetDeviceAddr = 7;
        rig.devices[7].CMDFrameSupport_ClearHistory = true;
        TScriptedMessageBoxes boxes;
        boxes.Answer(row.answer);
        TRecordingMaintenanceHost host;
        TRecordedOperationProgress progress;
        int chartClosed = 0;
        TClearHistoryContext context{*rig.session, rig.devices, host, progress, row.userLevel, 3,
                                     {}, [&] { ++chartClosed; }, "tests", nullptr};
        EXPECT_EQ(ClearHistory(context), row.sent);
        EXPECT_EQ(boxes.Shown.first(), row.shown);
        EXPECT_EQ(rig.Commands().size(), row.sent ? 1u : 0u);
        // The chart callback runs once, and only when the command was sent.
        EXPECT_EQ(chartClosed, row.sent ? 1 : 0);
        // The journal file exists afterwards only when the command was sent.
        EXPECT_EQ(QFile::exists(data.filePath("Parameter_files/journal.csv")), row.sent);
    }
}

}  // namespace
}  // namespace orvane::test

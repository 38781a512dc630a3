// The readout commands on a session over the fake library: their refusals and section
// errors, the output file (dialog, temporary file of the project button, paths too long
// for the parser), the job handed to the window, and a running readout fronted instead.
#include "SessionFixture.h"
#include "ScriptedEeprom.h"
#include "devices/DeviceTestHost.h"
#include "lang/LanguageText.h"
#include "maintenance/ReadoutCommands.h"

#include <gtest/gtest.h>
#include <QTemporaryDir>

namespace orvane {
namespace {

using test::TRecordingMaintenanceHost;
using test::TScriptedFileDialogs;
using test::TScriptedMessageBoxes;

// A recording window. JobRunning reports Running, Front counts how often it is called, and ShowJob
// keeps each job and the last description. setDevFlashSize returns Parser, which the commands use
// to choose between CSV and raw output.
struct TRecordingWindow : TReadoutWindow {
    bool JobRunning() override { return Running; }
    void Front() override { ++Fronted; }
    void HideWindow() override {}
    // Parser false makes the error-log button refuse with the libnvscan.so box, and makes ErrorLog
    // save raw contents with an entry size of 1.
    bool setDevFlashSize(int, int, int) override { return Parser; }
    void ShowJob(const TReadoutJob& job, const QString& description) override {
        Jobs.push_back(job);
        Description = description;
    }
    bool Running = false;
    bool Parser = true;
    int Fronted = 0;
    std::vector<TReadoutJob> Jobs;
    QString Description;
};

struct TCommandRig : testing::TSessionRig {
    // A running session with input enabled and address 7. Device 7 has a list file, a flash of
    // 0x40000, an error-log section at 0x8000 of 0x1000 bytes with 16-byte records, and a data-log
    // section at 0x10000 of 0x8000 bytes with 256-byte records and 64-byte blocks.
    TCommandRig() {
        StartRunning();
        State().InputEnabled = true;
        Comm().SetDeviceAddr = 7;
        TDeviceRecord& device = devices[7];
        device.ListFile = QStringLiteral("/lists/boiler.lst");
        device.NVS_Flash_size = 0x40000;
        device.NVS_Errorlog_Section_begin = 0x8000;
        device.NVS_Errorlog_Section_size = 0x1000;
        device.NVS_Errorlog_Record_size = 16;
        device.NVS_Datalog_Section_begin = 0x10000;
        device.NVS_Datalog_Section_size = 0x8000;
        device.NVS_Datalog_Record_size = 256;
        device.NVS_Datalog_Logdata_Block_size = 64;
    }
    bool Run(TReadoutCommand command) {
        // The address callback always returns 7. The logs directory is where the button puts its
        // temporary CSV, and "/home/tech" is the dialog's initial path.
        TReadoutContext context{*session, devices, maintenance, window,
                                [](const QString&, bool) { return std::optional<int>(7); },
                                logs.path(), QStringLiteral("/home/tech")};
        return RunReadoutCommand(context, command);
    }
    QTemporaryDir logs;
    TRecordingMaintenanceHost maintenance;
    TRecordingWindow window;
    TScriptedFileDialogs dialogs;
    TScriptedMessageBoxes boxes;
};

// Each row breaks one precondition. The command must return false, show exactly one box containing
// the row's text, hand over no job and make no maintenance call.
TEST(ReadoutCommands, RefusalsAndSectionErrorsGiveNoJob) {
    const struct {
        TReadoutCommand command;
        const char* shown;  // in the error box
        std::function<void(TCommandRig&)> setup;
    } rows[] = {
        {TReadoutCommand::ErrorLog, "Msg_Error_Wait_For_Input",
         [](TCommandRig& r) { r.State().InputEnabled = false; }},
        {TReadoutCommand::DataLog, "No compatible device found",
         [](TCommandRig& r) { r.devices[7].NVS_Datalog_Section_begin = -1; }},
        {TReadoutCommand::ErrorLog, "Section size is not defined",
         [](TCommandRig& r) { r.devices[7].NVS_Errorlog_Section_size = 0; }},
        {TReadoutCommand::ErrorLogButton, "libnvscan.so", [](TCommandRig& r) { r.window.Parser = false; }},
        {TReadoutCommand::ErrorLog, "longer than 2048 bytes",
         [](TCommandRig& r) { r.dialogs.Answer = "/tmp/" + QString(2100, 'a'); }},
    };
    for (const auto& row : rows) {
        TCommandRig rig;
        row.setup(rig);
        rig.boxes.Answer(mrOk);
        EXPECT_FALSE(rig.Run(row.command)) << row.shown;
        ASSERT_EQ(rig.boxes.Shown.size(), 1) << row.shown;
        // The expected text goes through GetLanguageText, so the match holds whatever translation
        // is loaded; plain strings come back as they are.
        EXPECT_TRUE(rig.boxes.Shown[0].contains(GetLanguageText(QString::fromLatin1(row.shown)))) << rig.boxes.Shown[0];
        EXPECT_TRUE(rig.window.Jobs.empty());
        EXPECT_TRUE(rig.maintenance.Calls.isEmpty());
    }
}

// One rig runs four commands in turn. dialogs.Requests and window.Jobs keep growing, so each later
// check indexes the entry its command added.
TEST(ReadoutCommands, JobsForTheWindow) {
    TCommandRig rig;
    rig.dialogs.Answer = QStringLiteral("/home/tech/data.csv");
    ASSERT_TRUE(rig.Run(TReadoutCommand::DataLog));
    ASSERT_EQ(rig.window.Jobs.size(), 1u);
    const TReadoutJob& data = rig.window.Jobs[0];
    EXPECT_EQ(rig.dialogs.Requests[0].Title, "Save Error log as csv");
    EXPECT_EQ(rig.dialogs.Requests[0].InitialPath, "/home/tech");
    EXPECT_EQ(data.Kind, TReadoutKind::Log);
    EXPECT_EQ(data.Output, TReadoutOutput::Csv);
    // The data-log job takes its numbers straight from device 7's data-log section: start 0x10000,
    // length 0x8000, record size 256 and entry size 64.
    EXPECT_EQ(data.StartAddress, 0x10000);
    EXPECT_EQ(data.Length, 0x8000);
    EXPECT_EQ(data.RecordSize, 256);
    EXPECT_EQ(data.EntrySize, 64);
    EXPECT_EQ(data.ListFile, "/lists/boiler.lst");
    // Handing over a job pauses updates, and nothing else is called on the maintenance host.
    EXPECT_EQ(rig.maintenance.Calls, QStringList{"PauseUpdate"});

    // With the parser off, ErrorLog asks for a raw binary file and sets the entry size to 1.
    rig.window.Parser = false;
    rig.dialogs.Answer = QStringLiteral("/home/tech/errors.bin");
    ASSERT_TRUE(rig.Run(TReadoutCommand::ErrorLog));
    EXPECT_EQ(rig.dialogs.Requests[1].Title, "Save raw binary contents");
    EXPECT_EQ(rig.window.Jobs[1].Output, TReadoutOutput::Raw);
    EXPECT_EQ(rig.window.Jobs[1].EntrySize, 1);

    rig.window.Parser = true;
    // With the parser on, the button opens no dialog. It marks the job SkipDialog and writes
    // TempErrorLog.csv into the logs directory.
    ASSERT_TRUE(rig.Run(TReadoutCommand::ErrorLogButton));
    EXPECT_EQ(rig.dialogs.Requests.size(), 2u);  // the button asks nothing
    EXPECT_TRUE(rig.window.Jobs[2].SkipDialog);
    EXPECT_EQ(rig.window.Jobs[2].OutputFile, rig.logs.filePath("TempErrorLog.csv"));

    // A flash dump covers the whole 0x40000-byte flash. Its description replaces "DEVICEADDR" with
    // "tbd".
    ASSERT_TRUE(rig.Run(TReadoutCommand::DumpFlash));
    EXPECT_EQ(rig.window.Jobs[3].Kind, TReadoutKind::Dump);
    EXPECT_EQ(rig.window.Jobs[3].Length, 0x40000);
    EXPECT_EQ(rig.window.Description,
              GetLanguageText(QStringLiteral("Msg_Descr_Read_NVMEM")).replace("DEVICEADDR", "tbd"));

    rig.window.Running = true;  // a second readout fronts the running one
    EXPECT_FALSE(rig.Run(TReadoutCommand::DataLog));
    EXPECT_EQ(rig.window.Fronted, 1);
    // While a job is running, DataLog returns false, fronts the window once and adds no fifth job.
    EXPECT_EQ(rig.window.Jobs.size(), 4u);
}

}  // namespace
}  // namespace orvane

/*
 * Tests the device list editor model, the write-settings dialog, the bus overview builder and the
 * bus-address dialog. Each test drives them against a fake host, a temporary data folder and
 * scripted message boxes. The fixture seeds the global list and the per-device records before the
 * editor is shown, so the editor tests start from rows built from both tables. Message box answers
 * are queued with boxes.Answer before the call that asks, and boxes.Shown keeps every text that
 * was asked.
 */
#include "DeviceTestHost.h"

#include "devices/BusAddressDialog.h"
#include "devices/BusOverview.h"
#include "devices/DeviceListEditor.h"
#include "devices/WriteSettingsDialog.h"
#include "platform/FileDialogs.h"

namespace orvane {
namespace {

using test::TDataFolder;
using test::TFakeDeviceListHost;
using test::TScriptedMessageBoxes;
using Editor = TDeviceListEditorModel;

class DeviceListEditor : public testing::Test {
protected:
    void SetUp() override {
        // Points the host at the temporary folder, so devicelist.ini saves land there and not in a
        // real data folder.
        host.DataFolder = data.Root();
        host.GlobalDeviceList().Entries[1] = {"Boiler", "boiler.lst"};
        // Entry 5 has an absolute path containing the digit 5; later tests use it to check the
        // dialog's initial path and that pasting to another address leaves the path alone.
        host.GlobalDeviceList().Entries[5] = {"Fan", "C:\\fw\\fan5.lst"};
        TDeviceRecord& boiler = host.DeviceList()[1];
        boiler.ProjectActive = true;
        boiler.AllowMemUnlock = true;
        // Feeds the checksum column; 0xAB is shown as the four uppercase hex digits "00AB".
        boiler.MyListFile.ListFileChecksum = 0xAB;
        host.DeviceList()[5].SettableAsDevAddr = true;
        // Called after the seeding above so the rows it shows reflect the two tables.
        editor.FormShow();
    }

    TDataFolder data;
    TFakeDeviceListHost host;
    TScriptedMessageBoxes boxes;
    // Declared after host, because members initialize in declaration order and the editor is built
    // from the host.
    Editor editor{host};
};

TEST_F(DeviceListEditor, RowsComeFromTheTables) {
    EXPECT_EQ(Editor::ColumnHeaders().size(), 8);
    EXPECT_EQ(Editor::ColumnHeaders()[6], " Setable Dev Addr");
    // The width follows the first argument: 900 gives 400, but 600 gives 175 rather than 100.
    EXPECT_EQ(Editor::ListFileColumnWidth(900, 500), 400);
    EXPECT_EQ(Editor::ListFileColumnWidth(600, 500), 175);
    const TDeviceListRow& boiler = editor.Row(1);
    EXPECT_TRUE(boiler.Active);
    EXPECT_EQ(boiler.DeviceName, "Boiler");
    EXPECT_EQ(boiler.Checksum, "00AB");
    EXPECT_TRUE(boiler.MemUnlock);
    EXPECT_FALSE(boiler.SetableDevAddr);
    // Device 5 has no checksum set, and a zero checksum is shown as an empty cell.
    EXPECT_EQ(editor.Row(5).Checksum, "");  // "0000" is shown empty
    EXPECT_TRUE(editor.Row(5).SetableDevAddr);
}

// Level 3 is below the editing level, so every editing command must return false and leave the
// rows, the global list and the project settings untouched.
TEST_F(DeviceListEditor, BelowLevelFourNothingChanges) {
    host.Level = 3;
    const std::function<bool()> edits[] = {
        [&] { return editor.ToggleActive(1); },
        [&] { return editor.ToggleMemUnlock(1); },
        [&] { return editor.ToggleSetableDevAddr(1); },
        [&] { return editor.SetText(1, Editor::colDeviceName, "X"); },
        [&] { return editor.ChooseListFile(1); },
        [&] { return editor.PasteRow(2, editor.CopyRow(1)); },
        [&] { return editor.DeleteRow(1); },
        [&] { return editor.ClearAllRows(); },
        [&] { return editor.DeselectAllDevices(); },
        [&] { return editor.RescanAllProjects(); },
        [&] { return editor.SaveAndClose(); },
    };
    // Covers paste, delete, clear, rescan and save as well as the toggles and text edits.
    for (const auto& edit : edits) EXPECT_FALSE(edit());
    EXPECT_TRUE(editor.Row(1).Active);
    EXPECT_EQ(editor.Row(1).DeviceName, "Boiler");
    EXPECT_TRUE(editor.Row(2).DeviceName.isEmpty());
    EXPECT_EQ(host.projectSettingsWrites, 0);
}

TEST_F(DeviceListEditor, TogglesAndRowCommands) {
    EXPECT_TRUE(editor.ToggleSetableDevAddr(7));
    // Turning Setable Dev Addr on also turns Active on; turning it off again leaves Active as it
    // is.
    EXPECT_TRUE(editor.Row(7).Active);  // setting it also sets Active
    EXPECT_TRUE(editor.ToggleSetableDevAddr(7));
    EXPECT_TRUE(editor.Row(7).Active);
    EXPECT_TRUE(editor.ToggleMemUnlock(1));
    EXPECT_FALSE(editor.Row(1).MemUnlock);
    EXPECT_FALSE(editor.ToggleActive(255));  // rows are 0-254

    // Deselecting clears Active on every row, and deleting empties the row's name.
    EXPECT_TRUE(editor.DeselectAllDevices());
    EXPECT_FALSE(editor.Row(1).Active);
    EXPECT_TRUE(editor.DeleteRow(5));
    EXPECT_TRUE(editor.Row(5).DeviceName.isEmpty());

    // The first clear is answered Cancel and must keep the rows; the second is answered Yes and
    // must empty them.
    boxes.Answer(mrCancel);
    EXPECT_FALSE(editor.ClearAllRows());
    EXPECT_EQ(editor.Row(1).DeviceName, "Boiler");
    boxes.Answer(mrYes);
    EXPECT_TRUE(editor.ClearAllRows());
    EXPECT_TRUE(editor.Row(1).DeviceName.isEmpty());
    // Both calls asked the same question, and the last one offered Yes and Cancel buttons.
    EXPECT_EQ(boxes.Shown, (QStringList{Editor::ClearAllQuestion(), Editor::ClearAllQuestion()}));
    EXPECT_EQ(Editor::ClearAllQuestion(), "Delete all devices from the file devicelist.ini?");
    EXPECT_EQ(boxes.Buttons.back(), mbYes | mbCancel);
}

TEST_F(DeviceListEditor, CopyAndPasteARow) {
    const QString copied = editor.CopyRow(1);
    // A copied row is eight cells in column order, each ended by CRLF, with the checksum in its
    // shown form.
    EXPECT_EQ(copied, "1\r\n \r\nBoiler\r\n00AB\r\nboiler.lst\r\n \r\n\r\n\r\n");
    ASSERT_TRUE(editor.PasteRow(12, copied));
    EXPECT_TRUE(editor.Row(12).Active);
    EXPECT_EQ(editor.Row(12).DeviceName, "Boiler");
    EXPECT_EQ(editor.Row(12).ListFile, "boiler.lst");
    EXPECT_TRUE(editor.Row(12).MemUnlock);
    // Only the first occurrence of the address changes: the address itself.
    ASSERT_TRUE(editor.PasteRow(6, editor.CopyRow(5)));
    // The path still reads fan5 after pasting to address 6, so only the address cell was
    // rewritten.
    EXPECT_EQ(editor.Row(6).ListFile, "C:\\fw\\fan5.lst");
    // Refused: empty text, text without an address cell, address 255 (rows are 0-254) and a
    // negative address.
    for (const char* refused : {"", "Boiler", "255\r\n \r\nX", "-1\r\nX"})
        EXPECT_FALSE(editor.PasteRow(3, QString::fromLatin1(refused))) << refused;
    // A bare LF also separates cells, and cells missing at the end read as empty.
    ASSERT_TRUE(editor.PasteRow(3, "1\n\nShort"));  // missing cells are empty
    EXPECT_EQ(editor.Row(3).DeviceName, "Short");
    EXPECT_FALSE(editor.Row(3).Active);
}

TEST_F(DeviceListEditor, ListFileFromTheFileDialog) {
    // A fake dialog records the request it was given and answers with a fixed path.
    struct TDialogs : TFileDialogs {
        TFileDialogRequest asked;
        std::optional<QString> OpenFile(const TFileDialogRequest& request) override {
            asked = request;
            return QStringLiteral("/lists/new.lst");
        }
        std::optional<QString> SaveFile(const TFileDialogRequest&) override { return {}; }
    } dialogs;
    // The previous dialogs are put back right after the call, so later tests use them again.
    TFileDialogs* previous = SetFileDialogs(&dialogs);
    EXPECT_TRUE(editor.ChooseListFile(5));
    SetFileDialogs(previous);
    EXPECT_EQ(dialogs.asked.Title, "Msg_Choose_ListFile for device 5");
    EXPECT_EQ(dialogs.asked.Filter, "List files (*.Lst)|*.Lst|All files (*.*)|*.*");
    EXPECT_EQ(dialogs.asked.DefaultExt, "lst");
    // The dialog starts at the row's current list file.
    EXPECT_EQ(dialogs.asked.InitialPath, "C:\\fw\\fan5.lst");
    EXPECT_EQ(editor.Row(5).ListFile, "/lists/new.lst");
}

// ApplyGrid copies the grid into the global list and the device records.
TEST_F(DeviceListEditor, ApplyingTheGrid) {
    host.DeviceList()[1].ChecksumChecked = true;
    // The name is trimmed to "Boiler 2" when applied.
    editor.SetText(1, Editor::colDeviceName, "  Boiler 2 ");
    // The checksum cell is read as hex, so "12ab" becomes 0x12AB, and ChecksumChecked is cleared.
    editor.SetText(1, Editor::colChecksum, "12ab");
    editor.ToggleActive(5);  // active, but its list file is emptied below
    editor.SetText(5, Editor::colListFile, "");
    editor.ToggleSetableDevAddr(9);  // active, without name and list file
    editor.ApplyGrid();

    EXPECT_EQ(host.GlobalDeviceList().Entries[1].DeviceName, "Boiler 2");
    EXPECT_TRUE(host.GlobalDeviceList().GlobalDeviceListChanged);
    const TDeviceRecord& boiler = host.DeviceList()[1];
    EXPECT_TRUE(boiler.ProjectActive);
    EXPECT_EQ(boiler.DeviceName, "Boiler 2");
    EXPECT_EQ(boiler.ListFile, "boiler.lst");
    EXPECT_EQ(boiler.MyListFile.ListFileChecksum, 0x12ABu);
    EXPECT_FALSE(boiler.ChecksumChecked);
    // Rows 5 and 9 are marked active but lack a list file or a name, so they end up inactive, with
    // an empty name and a checksum of 0xFFFFFFFF.
    for (int inactive : {5, 9}) {
        const TDeviceRecord& device = host.DeviceList()[inactive];
        EXPECT_FALSE(device.ProjectActive) << inactive;
        EXPECT_TRUE(device.DeviceName.isEmpty()) << inactive;
        EXPECT_EQ(device.MyListFile.ListFileChecksum, 0xFFFFFFFFu) << inactive;
    }
    // The Setable Dev Addr flag is still stored for row 9.
    EXPECT_TRUE(host.DeviceList()[9].SettableAsDevAddr);
    EXPECT_EQ(host.GlobalDeviceList().Entries[5].DeviceName, "Fan");  // kept in the global list
}

TEST_F(DeviceListEditor, SaveAndCloseStaysOpenWhenTheSaveFails) {
    // A folder at the file's path makes the write fail.
    QDir().mkpath(data.Path("devicelist.ini"));  // cannot be written
    editor.SetText(2, Editor::colDeviceName, "Pump");
    editor.SetText(2, Editor::colListFile, "pump.lst");
    boxes.Answer(mrOk);
    EXPECT_FALSE(editor.SaveAndClose());
    // The failure is reported in one message box, and the editor stays open with its changes.
    EXPECT_EQ(boxes.Shown.size(), 1);
    EXPECT_TRUE(host.GlobalDeviceList().GlobalDeviceListChanged);
    EXPECT_EQ(editor.Row(2).DeviceName, "Pump");  // the edits are still on screen
    QDir().rmdir(data.Path("devicelist.ini"));
    EXPECT_TRUE(editor.SaveAndClose());
    EXPECT_TRUE(data.Read("devicelist.ini").contains("[Device_2]\r\nDeviceName=Pump"));
    // Both the failed save and the later successful one count as project-settings writes and as
    // modifications.
    EXPECT_EQ(host.projectSettingsWrites, 2);
    EXPECT_EQ(host.projectModified, 2);
}

TEST_F(DeviceListEditor, RescanAsksThenRefills) {
    host.ProjectListFolder = data.Path("Projects");
    data.Write("Projects/p.xml", "");
    // The fake host returns these devices when it reads p.xml.
    host.projectDevices["p.xml"] = {{8, "Valve", "valve.lst"}};
    boxes.Answer(mrCancel);
    // Cancel leaves the rows as they were; only after Yes is row 8 filled from the project.
    EXPECT_FALSE(editor.RescanAllProjects());
    boxes.Answer(mrYes);
    EXPECT_TRUE(editor.RescanAllProjects());
    EXPECT_EQ(editor.Row(8).DeviceName, "Valve");
    EXPECT_EQ(boxes.Shown.back(),
              "Scan projects folder and add all devices from the xmls into list?");
}

TEST_F(DeviceListEditor, WriteSettingsDialog) {
    host.DeviceList()[1].DeviceName = "Boiler";
    host.DeviceList()[1].writeXRamSize = 4;
    TWriteSettingsDialogModel dialog(host, 1);
    // The address is padded to a fixed width before the name in brackets.
    EXPECT_EQ(dialog.DeviceLabel(), "Device:      1 (Boiler)");
    EXPECT_EQ(dialog.Field(TWriteSettingsDialogModel::fieldXRam), "4");
    EXPECT_EQ(TWriteSettingsDialogModel::FieldCaption(3), "XEeprom");
    dialog.SetField(TWriteSettingsDialogModel::fieldRam, "0");
    // Leaving a field that holds 0 sets it to 1 and marks the global list as changed.
    dialog.FieldExit(TWriteSettingsDialogModel::fieldRam);
    EXPECT_EQ(dialog.Field(TWriteSettingsDialogModel::fieldRam), "1");
    EXPECT_TRUE(host.GlobalDeviceList().GlobalDeviceListChanged);
    // Only the first two digits are kept, so "160" is stored as 16; the text "x" becomes 1.
    dialog.SetField(TWriteSettingsDialogModel::fieldEeprom, "160");  // two digits
    dialog.SetField(TWriteSettingsDialogModel::fieldXEeprom, "x");
    EXPECT_TRUE(dialog.Save());
    const TDeviceRecord& device = host.DeviceList()[1];
    EXPECT_EQ(device.writeRamSize, 1);
    EXPECT_EQ(device.writeEepromSize, 16);
    EXPECT_EQ(device.writeXRamSize, 4);
    EXPECT_EQ(device.WriteXEepromSize, 1);
    // Save writes the fields into the record and clears the changed flag; untouched XRam keeps its
    // 4.
    EXPECT_FALSE(host.GlobalDeviceList().GlobalDeviceListChanged);
}

// Fake bus: a checksum of 0 means no station answered at that address, own is the PC's address and
// token -1 means no station holds the token.
struct TFakeBus : TBusOverviewSource {
    std::map<int, std::uint32_t> checksums;
    int own = 14, token = -1;
    std::uint32_t DeviceChecksum(int n) override { return checksums.count(n) ? checksums[n] : 0; }
    int OwnBusAddress() override { return own; }
    int TokenHolder() override { return token; }
    QString ProgramVersion() override { return QStringLiteral("1.0.0"); }
};

TEST(BusOverview, RowsForListedPcAndDiscoveredStations) {
    auto devices = std::make_unique<TDeviceTable>();
    (*devices)[1].DeviceName = "Boiler";
    (*devices)[1].MyListFile.MyFile.Path = "/lists/0000ABCD.lst";
    (*devices)[100].DeviceName = "Room unit";
    TFakeBus bus;
    // With no station answering, there are rows for listed devices 1 and 100 and for this PC.
    EXPECT_TRUE(BuildBusOverview(*devices, bus).Rows.size() == 3);
    EXPECT_EQ(BusOverviewHeaders(false).size(), 3);
    // Stations answer at 1, 7 and 255, and station 7 holds the token; 255 gets no row.
    bus.checksums = {{1, 0xABCD}, {7, 0x5E1A3C4D}, {255, 0x1234}};
    bus.token = 7;
    const TBusOverview overview = BuildBusOverview(*devices, bus);
    // Rows are expected in address order. The token holder gets "[T]", unlisted stations are
    // italic, a listed device that does not answer is red, and checksums are split into two groups
    // of four hex digits.
    struct {
        const char* address;
        const char* name;
        const char* checksum;
        const char* listFile;
        bool italic, red;
    } expected[] = {
        {"1", "Boiler", "0000 ABCD", "/lists/0000ABCD.lst", false, false},
        {"7[T]", "(auto discovered device)", "5E1A 3C4D", "", true, false},
        {"14", "This PC", "1.0.0", "", false, false},
        {"100", "Room unit", "", "", false, true},
    };
    ASSERT_EQ(overview.Rows.size(), std::size(expected));
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        const TBusOverviewRow& row = overview.Rows[i];
        EXPECT_EQ(row.BusAddress, expected[i].address);
        EXPECT_EQ(row.DeviceName, expected[i].name);
        EXPECT_EQ(row.Checksum, expected[i].checksum);
        EXPECT_EQ(row.ListFile, expected[i].listFile);
        EXPECT_EQ(row.Italic, expected[i].italic);
        EXPECT_EQ(row.Red, expected[i].red);
    }
    EXPECT_TRUE(overview.ShowListFileColumn);
    // The list file header is appended when the flag is true.
    EXPECT_EQ(BusOverviewHeaders(true).back(), "Listfile");
}

TEST(BusOverview, StationsShowWithAnEmptyGlobalList) {
    auto devices = std::make_unique<TDeviceTable>();
    TFakeBus bus;
    bus.checksums = {{1, 0x5E1A3C4D}, {100, 0x7C2E91B5}};
    const TBusOverview overview = BuildBusOverview(*devices, bus);
    // The rows are station 1, this PC at 14 and station 100, all without global entries.
    ASSERT_EQ(overview.Rows.size(), 3u);
    EXPECT_EQ(overview.Rows[0].DeviceName, "(auto discovered device)");
    EXPECT_EQ(overview.Rows[2].Checksum, "7C2E 91B5");
}

TEST(BusAddressDialog, EntriesTypingAndRefusals) {
    auto devices = std::make_unique<TDeviceTable>();
    for (int n : {1, 2, 100}) {
        (*devices)[n].DeviceName = QStringLiteral("Device %1").arg(n);
        (*devices)[n].ListFile = "a.lst";
        (*devices)[n].ChecksumChecked = n != 2;
    }
    TBusAddressDialogModel dialog(*devices);
    dialog.RefreshEntries();
    // Device 2 has ChecksumChecked false and gets no entry, leaving devices 1 and 100.
    ASSERT_EQ(dialog.Entries().size(), 2u);
    EXPECT_EQ(dialog.Entries()[1].Text, "100: Device 100");
    // OK stays disabled until an entry is selected; selecting one puts its address in the edit.
    EXPECT_FALSE(dialog.OkEnabled());
    dialog.SelectEntry(1);
    EXPECT_TRUE(dialog.OkEnabled());
    EXPECT_EQ(dialog.EditText(), "100");
    // Typing an entry's address selects that entry; empty text shows "0" and clears the selection.
    dialog.SetEditText("1");
    EXPECT_EQ(dialog.SelectedEntry(), 0);
    dialog.SetEditText("");
    EXPECT_EQ(dialog.EditText(), "0");
    EXPECT_EQ(dialog.SelectedEntry(), -1);
    // Only digits and backspace are accepted as keys.
    EXPECT_TRUE(TBusAddressDialogModel::KeyAccepted('7'));
    EXPECT_TRUE(TBusAddressDialogModel::KeyAccepted('\b'));
    EXPECT_FALSE(TBusAddressDialogModel::KeyAccepted('a'));
    EXPECT_FALSE(TBusAddressDialogModel::KeyAccepted('-'));

    TScriptedMessageBoxes boxes;
    // 256 is out of range, so OK fails with one message; 255 is accepted as the chosen address.
    dialog.SetEditText("256");
    boxes.Answer(mrOk);
    EXPECT_FALSE(dialog.Ok());
    EXPECT_EQ(boxes.Shown, QStringList{"The address is invalid."});
    dialog.SetEditText("255");
    EXPECT_TRUE(dialog.Ok());
    EXPECT_EQ(dialog.ChosenAddress(), 255);
    // Parsing trims spaces, ignores leading zeros and accepts 0-255; signs, exponents, empty text
    // and numbers too big for int give no address.
    struct {
        const char* text;
        std::optional<int> address;
    } cases[] = {{"0", 0},
                 {" 42 ", 42},
                 {"00255", 255},
                 {"256", std::nullopt},
                 {"65536", std::nullopt},
                 {"1e2", std::nullopt},
                 {"-1", std::nullopt},
                 {"", std::nullopt},
                 {"999999999999", std::nullopt}};
    for (const auto& c : cases) EXPECT_EQ(ParseBusAddressText(c.text), c.address) << c.text;
}

}  // namespace
}  // namespace orvane

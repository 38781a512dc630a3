/*
 * Tests the reading and writing of devicelist.ini files: the global list, per-folder lists next to
 * found list files, and a file that serves as both. It also covers correction of project device
 * names against the global list, project folder scans, syncing watched devices, and the command
 * frame text and dialog. Each test uses a temporary data folder and a fake host that counts
 * toolbar refreshes, project modifications and settings writes and collects the com-set texts it
 * is given. Write failures are made with a folder at the file's path, or with a folder turned
 * read-only by TReadOnlyFolder.
 */
#include "DeviceTestHost.h"

#include "devices/CommandFrames.h"
#include "devices/DeviceCorrections.h"
#include "devices/GlobalDeviceListFile.h"
#include "devices/PerFolderDeviceList.h"

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace orvane {
namespace {

using test::TDataFolder;
using test::TFakeDeviceListHost;
using test::TScriptedMessageBoxes;

// The sample has a leading comment, a LastUpdate section and a device with command frames and an
// unknown key. It also has a list file without a name (3), a name without a list file (4), a
// lowercase section with bad com sets (5), a later valid device (7) and a non-device section.
const char* const kGlobalFile =
    "; kept as it stands\r\n"
    "[LastUpdate]\r\n"
    "Time=01/01/2025 08:00:00\r\n"
    "[Device_1]\r\n"
    "DeviceName=Boiler\r\n"
    "ListFile=C:\\Lists\\boiler.lst\r\n"
    "SupportedCmdFrames=0x0F;0x50;\r\n"
    "Comment=installed 2019\r\n"
    "[Device_3]\r\n"
    "ListFile=orphan.lst\r\n"
    "[Device_4]\r\n"
    "DeviceName=Pump\r\n"
    "[device_5]\r\n"
    "devicename=Fan\r\n"
    "listfile=fan.lst\r\n"
    "SupportedComSets=0:1200;oops:x\r\n"
    "[Device_7]\r\n"
    "DeviceName=Mixer\r\n"
    "ListFile=mixer.lst\r\n"
    "SupportedComSets=1:19200\r\n"
    "[Service]\r\n"
    "Phone=0800 123\r\n";

class DeviceListFiles : public testing::Test {
protected:
    void SetUp() override { host.DataFolder = data.Root(); }

    // A device whose list file was found in `folder` (its per-folder list lives there).
    void FoundListFileIn(int busAddress, const QString& folder, bool debugFile = false) {
        TListFile& listFile = host.DeviceList()[busAddress].MyListFile;
        listFile.Found = true;
        listFile.DebugFile = debugFile;
        // The per-folder devicelist.ini is looked for in this folder.
        listFile.MyFile.ParentDir = folder;
    }

    TDataFolder data;
    TFakeDeviceListHost host;
    TScriptedMessageBoxes boxes;
};

TEST_F(DeviceListFiles, GlobalFileLoadsEveryDeviceAndHandsComSetsOn) {
    data.Write("devicelist.ini", kGlobalFile);
    // Set beforehand to show that loading clears it.
    host.GlobalDeviceList().GlobalDeviceListChanged = true;
    LoadGlobalDeviceList(host);
    const TGlobalDeviceList& global = host.GlobalDeviceList();
    EXPECT_EQ(global[1].DeviceName, "Boiler");
    EXPECT_EQ(global[1].ListFile, "C:\\Lists\\boiler.lst");
    EXPECT_EQ(global[4].DeviceName, "Pump");
    EXPECT_EQ(global[5].ListFile, "fan.lst");  // names in any letter case
    EXPECT_EQ(global[7].DeviceName, "Mixer");  // read although device 5's sets are bad
    // 0x0F sets ResetLockout and 0x50 sets ClearHistory; 0xF0, which sets Reboot, is absent.
    EXPECT_TRUE(host.DeviceList()[1].CMDFrameSupport_ResetLockout);
    EXPECT_TRUE(host.DeviceList()[1].CMDFrameSupport_ClearHistory);
    EXPECT_FALSE(host.DeviceList()[1].CMDFrameSupport_Reboot);
    // Com-set texts are handed on as written and in file order, the bad one included.
    EXPECT_EQ(host.comSets, (QStringList{"0:1200;oops:x", "1:19200"}));
    EXPECT_FALSE(global.GlobalDeviceListChanged);
}

// Neither a missing file nor a folder at the file's path may clear the entry already loaded.
TEST_F(DeviceListFiles, MissingOrUnreadableGlobalFileChangesNothing) {
    host.GlobalDeviceList().Entries[2] = {"Kept", "kept.lst"};
    LoadGlobalDeviceList(host);
    QDir().mkpath(data.Path("devicelist.ini"));  // a folder where the file should be
    LoadGlobalDeviceList(host);
    EXPECT_EQ(host.GlobalDeviceList()[2].DeviceName, "Kept");
}

// A save keeps lines and sections it does not know, rewrites the LastUpdate time from the host
// clock, writes an empty ListFile= for a name without a file, and drops cleared entries.
TEST_F(DeviceListFiles, SaveKeepsUnknownKeysAndErasesUnlistedDevices) {
    data.Write("devicelist.ini", kGlobalFile);
    LoadGlobalDeviceList(host);
    host.GlobalDeviceList().Entries[7] = {};
    host.GlobalDeviceList().Entries[9] = {"Valve", "valve.lst"};
    host.GlobalDeviceList().GlobalDeviceListChanged = true;
    ASSERT_TRUE(SaveGlobalDeviceList(host));
    const QString text = data.Read("devicelist.ini");
    for (const char* kept :
         {"; kept as it stands", "Comment=installed 2019", "[Service]", "Phone=0800 123",
          "SupportedComSets=0:1200;oops:x", "Time=15/01/2026 12:00:00",
          "[Device_4]\r\nDeviceName=Pump\r\nListFile=\r\n",
          "[Device_9]\r\nDeviceName=Valve\r\nListFile=valve.lst"})
        EXPECT_TRUE(text.contains(QString::fromLatin1(kept))) << kept << "\n" << text.toStdString();
    EXPECT_FALSE(text.contains("[Device_3]"));  // a list file without a name is no device
    EXPECT_FALSE(text.contains("Mixer"));
    EXPECT_FALSE(host.GlobalDeviceList().GlobalDeviceListChanged);
    // A successful save refreshes the toolbar once and clears the changed flag.
    EXPECT_EQ(host.toolbarRefreshes, 1);
}

TEST_F(DeviceListFiles, UnchangedListIsNotWritten) {
    // With the changed flag false, the save succeeds without creating the file.
    ASSERT_TRUE(SaveGlobalDeviceList(host));
    EXPECT_FALSE(QFileInfo::exists(data.Path("devicelist.ini")));
}

TEST_F(DeviceListFiles, ProjectDevicesAreCorrectedOrAdded) {
    // The global list holds only device 5.
    data.Write("devicelist.ini", "[Device_5]\r\nDeviceName=Fan\r\nListFile=b.lst\r\n");
    LoadGlobalDeviceList(host);
    struct {
        int busAddress;
        const char* name;
        const char* listFile;
        const char* correctedName;
        const char* correctedListFile;
    } cases[] = {
        {5, "Burner", "a.lst", "Fan", "b.lst"},
        {6, "Burner", "a.lst", "Burner", "a.lst"},  // added to the global list
        {8, "", "c.lst", "", "c.lst"},              // incomplete entries are left alone
        {256, "Internal", "i.lst", "Internal", "i.lst"},
    };
    for (const auto& c : cases) {
        QString name = c.name, listFile = c.listFile;
        GetCorrectedDeviceNameFromGlobalDeviceList(host.GlobalDeviceList(), c.busAddress, name,
                                                   listFile);
        EXPECT_EQ(name, c.correctedName) << c.busAddress;
        EXPECT_EQ(listFile, c.correctedListFile) << c.busAddress;
    }
    // Adding device 6 set the changed flag, so the next save writes it.
    EXPECT_TRUE(host.GlobalDeviceList().GlobalDeviceListChanged);
    EXPECT_TRUE(host.GlobalDeviceList().Entries[8].DeviceName.isEmpty());
    ASSERT_TRUE(SaveGlobalDeviceList(host));
    EXPECT_TRUE(
        data.Read("devicelist.ini").contains("[Device_6]\r\nDeviceName=Burner\r\nListFile=a.lst"));
}

TEST_F(DeviceListFiles, ScanningProjectsAddsTheirDevices) {
    host.ProjectListFolder = data.Path("Projects");
    data.Write("Projects/a.xml", "");
    data.Write("Projects/B.XML", "");
    data.Write("Projects/notes.txt", "");
    host.projectDevices["a.xml"] = {{3, "Boiler", "boiler.lst"}};
    host.projectDevices["B.XML"] = {{3, "Other", "other.lst"}, {4, "Fan", "fan.lst"}};
    host.projectDevices["notes.txt"] = {{9, "Never", "never.lst"}};
    // Only .xml files are read, in any letter case; notes.txt is skipped.
    ScanAllProjectFilesAndGetDevices(host);
    // Both projects name address 3, and the name from a.xml is kept.
    EXPECT_EQ(host.GlobalDeviceList().Entries[3].DeviceName, "Boiler");  // the first project's name
    EXPECT_EQ(host.GlobalDeviceList().Entries[4].DeviceName, "Fan");
    EXPECT_TRUE(host.GlobalDeviceList().Entries[9].DeviceName.isEmpty());
}

TEST_F(DeviceListFiles, WatchesGiveTheirDevicesTheGlobalNames) {
    host.GlobalDeviceList().Entries[2] = {"Boiler", "boiler.lst"};
    host.GlobalDeviceList().Entries[3] = {"NoFile", ""};
    // Watches on addresses 2 and 3, and one on 300, which lies outside the device list.
    TWatchModel onTwo, onThree, outside;
    onTwo.DataRecord.BusAddress = 2;
    onThree.DataRecord.BusAddress = 3;
    outside.DataRecord.BusAddress = 300;
    host.Active = {&onTwo, &onThree, &outside};
    host.DeviceList()[2].ChecksumChecked = true;
    host.DeviceList()[2].MyListFile.ListFileChecksum = 0x1234;
    // Device 2 takes the global name and list file and loses its checked checksum. Device 3 stays
    // empty because its global entry has no list file. The project is marked modified once.
    CheckAllWatchesAndEnableAllUsedDevices(host);
    const TDeviceRecord& device = host.DeviceList()[2];
    EXPECT_EQ(device.DeviceName, "Boiler");
    EXPECT_EQ(device.ListFile, "boiler.lst");
    EXPECT_FALSE(device.ChecksumChecked);
    EXPECT_EQ(device.MyListFile.ListFileChecksum, 0u);
    EXPECT_TRUE(host.DeviceList()[3].DeviceName.isEmpty());
    EXPECT_EQ(host.projectModified, 1);
}

TEST(CommandFrames, TextBothWays) {
    struct {
        const char* text;
        std::vector<bool TDeviceRecord::*> set;
        const char* written;
    } cases[] = {
        {"0x41;", {&TDeviceRecord::CMDFrameSupport_TestMode}, "0x40;0x41;"},
        {"0x0f;0x6a", {}, ""},  // tokens are compared in their letter case
        {"", {}, ""},
        {"0xF0,0x0F",
         {&TDeviceRecord::CMDFrameSupport_ResetLockout, &TDeviceRecord::CMDFrameSupport_Reboot},
         "0x0F;0xF0;"},
        {"0xF0;0x6A;0x50;0x41;0x30;0x20;0x10;0x0F;",
         {&TDeviceRecord::CMDFrameSupport_ResetLockout, &TDeviceRecord::CMDFrameSupport_GoToIdle,
          &TDeviceRecord::CMDFrameSupport_FWUpdateEnable,
          &TDeviceRecord::CMDFrameSupport_MasterDisable, &TDeviceRecord::CMDFrameSupport_TestMode,
          &TDeviceRecord::CMDFrameSupport_ClearHistory,
          &TDeviceRecord::CMDFrameSupport_RestoreDefault, &TDeviceRecord::CMDFrameSupport_Reboot},
         "0x0F;0x10;0x20;0x30;0x40;0x41;0x50;0x6A;0xF0;"},
    };
    for (const auto& c : cases) {
        TDeviceRecord device;
        // A flag set before the read shows that each read clears all flags first.
        device.CMDFrameSupport_GoToIdle = true;  // cleared by every read
        ReadSupportedCmdFrames(QString::fromLatin1(c.text), device);
        // Each frame in the table is checked: set exactly when its flag is in the case's list.
        for (const TCommandFrame& frame : CommandFrames()) {
            const bool expected = std::find(c.set.begin(), c.set.end(), frame.Flag) != c.set.end();
            EXPECT_EQ(device.*frame.Flag, expected) << c.text << " " << frame.Caption.toStdString();
        }
        // Written text lists the set frames in ascending order, each followed by a semicolon.
        EXPECT_EQ(SupportedCmdFramesText(device), QString::fromLatin1(c.written)) << c.text;
    }
}

TEST(CommandFrames, DialogStoresOnlyOnOk) {
    TDeviceRecord device;
    TGlobalDeviceList global;
    TCommandFrameDialogModel dialog(device, 7, global);
    // Constructing the dialog already marks the global list as changed.
    EXPECT_TRUE(global.GlobalDeviceListChanged);
    EXPECT_EQ(dialog.Title(), "Configure Command Frame Support for Device 7");
    EXPECT_TRUE(
        dialog.Text().startsWith("Please select which command frame types device 7 supports."));
    EXPECT_EQ(TCommandFrameDialogModel::Caption(4), "0x40 - Test Mode");
    // Entry 7 is Reboot; checking it does not touch the device until Ok.
    dialog.SetChecked(7, true);
    EXPECT_FALSE(device.CMDFrameSupport_Reboot);
    dialog.Ok();
    EXPECT_TRUE(device.CMDFrameSupport_Reboot);
}

TEST_F(DeviceListFiles, PerFolderSettingsLoadAndSave) {
    data.Write("devicelist.ini",
               "[Device_1]\r\nDeviceName=Boiler\r\nListFile=a.lst\r\n"
               "[Device_2]\r\nDeviceName=Fan\r\nListFile=fan.lst\r\n");
    data.Write("Products/A/devicelist.ini",
               "[Device_1]\r\nwriteRamSize=8\r\nwriteXRamSize=0\r\nSupportedCmdFrames=0x41;\r\n"
               "Note=from the product team\r\n");
    // The project folder's file is found although its name differs in letter case.
    data.Write("Project/DeviceList.INI",
               "[Device_2]\r\nDeviceName=Fan (project)\r\nwriteEepromSize=4\r\n");
    LoadGlobalDeviceList(host);
    host.OpenProjectFolder = data.Path("Project");
    host.DeviceList()[1].DeviceName = "Boiler";  // confirmed earlier
    FoundListFileIn(1, data.Path("Products/A"));
    FoundListFileIn(2, data.Path("Products/B"), /*debugFile=*/true);
    LoadDeviceList(host);

    const TDeviceRecord& boiler = host.DeviceList()[1];
    EXPECT_EQ(boiler.DeviceListPath, data.Path("Products/A/devicelist.ini"));
    EXPECT_EQ(boiler.DeviceName, "Boiler");  // the file has no name: kept
    EXPECT_EQ(boiler.writeRamSize, 8);
    EXPECT_EQ(boiler.writeXRamSize, 1);  // below 1 counts as 1
    // A missing writeEepromSize also reads as 1.
    EXPECT_EQ(boiler.writeEepromSize, 1);
    EXPECT_TRUE(boiler.CMDFrameSupport_TestMode);
    const TDeviceRecord& fan = host.DeviceList()[2];
    EXPECT_EQ(fan.MyListFile.MyFile.ParentDir, data.Path("Project"));
    EXPECT_EQ(fan.DeviceName, "Fan (project)");
    EXPECT_EQ(fan.writeEepromSize, 4);

    host.DeviceList()[1].writeRamSize = 1;  // set back from 8
    host.GlobalDeviceList().GlobalDeviceListChanged = true;
    // Saving writes device 1's per-folder file with the global name, the current sizes and frames,
    // keeps its foreign Note key and adds a LastUpdate time.
    ASSERT_TRUE(SaveGlobalDeviceList(host));
    const QString perFolder = data.Read("Products/A/devicelist.ini");
    for (const char* line :
         {"DeviceName=Boiler", "writeRamSize=1", "writeXRamSize=1", "SupportedCmdFrames=0x40;0x41;",
          "Note=from the product team", "Time=15/01/2026 12:00:00"})
        EXPECT_TRUE(perFolder.contains(QString::fromLatin1(line))) << line << "\n"
                                                                   << perFolder.toStdString();
    EXPECT_FALSE(perFolder.contains("writeEepromSize"));  // a 1 nobody wrote stays unwritten
    // The project file gets the global name "Fan" back in place of "Fan (project)".
    EXPECT_TRUE(data.Read("Project/DeviceList.INI").contains("DeviceName=Fan\r\n"));

    host.DeviceList()[1].writeRamSize = 8;
    // Reloading takes writeRamSize from the file again, replacing the 8 held in memory.
    LoadDeviceList(host);
    EXPECT_EQ(host.DeviceList()[1].writeRamSize, 1);
}

TEST_F(DeviceListFiles, OneFileServingBothListsIsWrittenOnce) {
    // The global file also holds per-folder keys, and device 1's list file is found in the data
    // folder itself.
    data.Write("devicelist.ini",
               "[Device_1]\r\nDeviceName=Boiler\r\nListFile=ListFiles/a.lst\r\n"
               "writeRamSize=2\r\n");
    LoadGlobalDeviceList(host);
    FoundListFileIn(1, data.Root());
    LoadDeviceList(host);
    host.DeviceList()[1].writeEepromSize = 6;
    host.DeviceList()[1].CMDFrameSupport_Reboot = true;
    host.GlobalDeviceList().GlobalDeviceListChanged = true;
    ASSERT_TRUE(SaveGlobalDeviceList(host));
    const QString text = data.Read("devicelist.ini");
    // The shared file is written once, so it has a single LastUpdate section and both the global
    // and the per-folder keys.
    EXPECT_EQ(text.count("[LastUpdate]"), 1);
    for (const char* line : {"ListFile=ListFiles/a.lst", "writeRamSize=2", "writeEepromSize=6",
                             "SupportedCmdFrames=0xF0;"})
        EXPECT_TRUE(text.contains(QString::fromLatin1(line))) << line << "\n" << text.toStdString();
}

// Makes a folder refuse new files, for root too (the immutable flag); false when this
// machine offers no way.
class TReadOnlyFolder {
public:
    // First takes owner write permission away. If the folder still takes files, as it does for
    // root, it also sets the immutable flag through ioctl. The destructor clears that flag and
    // gives owner write back.
    explicit TReadOnlyFolder(const QString& folder) : folder_(folder) {
        QFile::setPermissions(folder_, QFile::ReadOwner | QFile::ExeOwner);
        if (!TakesFiles())
            return;
        const int fd = open(folder_.toLocal8Bit().constData(), O_RDONLY | O_DIRECTORY);
        int flags = 0;
        if (fd >= 0 && ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0) {
            flags |= FS_IMMUTABLE_FL;
            immutable_ = ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
        }
        if (fd >= 0)
            close(fd);
    }
    ~TReadOnlyFolder() {
        if (immutable_) {
            const int fd = open(folder_.toLocal8Bit().constData(), O_RDONLY | O_DIRECTORY);
            int flags = 0;
            if (fd >= 0 && ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0) {
                flags &= ~FS_IMMUTABLE_FL;
                ioctl(fd, FS_IOC_SETFLAGS, &flags);
            }
            if (fd >= 0)
                close(fd);
        }
        QFile::setPermissions(folder_, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    bool Refuses() const { return !TakesFiles(); }

private:
    // Probes by creating a file and removing it again.
    bool TakesFiles() const {
        QFile probe(folder_ + QStringLiteral("/probe"));
        if (!probe.open(QIODevice::WriteOnly))
            return false;
        probe.remove();
        return true;
    }

    QString folder_;
    bool immutable_ = false;
};

// The read-only folder lives in its own block, so its destructor restores the folder before the
// second save, and also when the test is skipped.
TEST_F(DeviceListFiles, FailedSaveSaysSoOnceAndKeepsTheChanges) {
    data.Write("devicelist.ini", "[Device_1]\r\nDeviceName=Boiler\r\nListFile=a.lst\r\n");
    data.Write("Products/A/devicelist.ini", "[Device_1]\r\nwriteRamSize=8\r\n");
    LoadGlobalDeviceList(host);
    FoundListFileIn(1, data.Path("Products/A"));
    LoadDeviceList(host);
    host.DeviceList()[1].writeRamSize = 4;
    host.GlobalDeviceList().GlobalDeviceListChanged = true;
    {
        TReadOnlyFolder readOnly(data.Path("Products/A"));
        if (!readOnly.Refuses())
            GTEST_SKIP() << "no way to make a folder read-only here";
        boxes.Answer(mrOk);
        EXPECT_FALSE(SaveGlobalDeviceList(host));
    }
    ASSERT_EQ(boxes.Shown.size(), 1);
    // The message starts with the error key and a CR and names the per-folder file.
    EXPECT_TRUE(boxes.Shown[0].startsWith("Msg_Error_Write_IniFile\r"));
    EXPECT_TRUE(boxes.Shown[0].contains("Products/A/devicelist.ini"));
    EXPECT_TRUE(host.GlobalDeviceList().GlobalDeviceListChanged);
    // A failed save keeps the changed flag and does not refresh the toolbar.
    EXPECT_EQ(host.toolbarRefreshes, 0);
    ASSERT_TRUE(SaveGlobalDeviceList(host));  // the folder takes files again
    EXPECT_TRUE(data.Read("Products/A/devicelist.ini").contains("writeRamSize=4"));
}

TEST_F(DeviceListFiles, UnreadableGlobalFileIsNeverOverwritten) {
    QDir().mkpath(data.Path("devicelist.ini"));
    host.GlobalDeviceList().Entries[1] = {"Boiler", "a.lst"};
    host.GlobalDeviceList().GlobalDeviceListChanged = true;
    boxes.Answer(mrOk);
    // A folder at the global file's path makes the save fail and is left in place, with the
    // changed flag kept.
    EXPECT_FALSE(SaveGlobalDeviceList(host));
    EXPECT_TRUE(QFileInfo(data.Path("devicelist.ini")).isDir());
    EXPECT_TRUE(host.GlobalDeviceList().GlobalDeviceListChanged);
}

}  // namespace
}  // namespace orvane

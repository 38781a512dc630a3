#include "DeviceTestHost.h"

#include "devices/AddressResolution.h"
#include "devices/ChecksumCheck.h"
#include "devices/ListFileWatcher.h"

#include <QDateTime>

namespace orvane {
namespace {

using test::TDataFolder;
using test::TFakeDeviceListHost;
using test::TScriptedMessageBoxes;

const QByteArray kBoilerSymbols = "Label T_FLOW DATA Label: 0x0100 ($0100)\r\n";

// Device 1 "Boiler" with a configured list file stating 5678; its firmware reports
// 0x1234. One watch on device 1.
struct TCheckWorld {
    TCheckWorld() {
        host.DataFolder = data.Root();
        host.Checksums[1] = 0x1234;
        configured = AddDevice(1, "Boiler", "5678");
        watch.DataRecord.BusAddress = 1;
        watch.DataRecord.Reference = "T_FLOW";
        host.Active = {&watch};
    }

    QString AddDevice(int busAddress, const QString& name, const char* listChecksum) {
        const QString path = data.Write(
            QStringLiteral("Lists/%1.lst").arg(name),
            "Processor Checksum = " + QByteArray(listChecksum) + "\r\n" + kBoilerSymbols);
        host.GlobalDeviceList().Entries[busAddress] = {name, path};
        host.DeviceList()[busAddress].DeviceName = name;
        host.DeviceList()[busAddress].ListFile = path;
        return path;
    }

    static void Touch(const QString& path, int seconds) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(file.setFileTime(QDateTime::currentDateTime().addSecs(seconds),
                                     QFileDevice::FileModificationTime));
    }

    TDataFolder data;
    TFakeDeviceListHost host;
    TScriptedMessageBoxes boxes;
    TWatchModel watch;
    QString configured;
};

class ChecksumCheck : public testing::Test, protected TCheckWorld {};

struct TCheckCase {
    const char* name;
    std::uint32_t deviceChecksum;
    bool editor;
    bool alreadyChecked;
    std::uint32_t recordedDevice;  // DeviceCheckedChecksum before the check
    bool fileNamedByChecksum;      // 00001234.lst exists
    std::vector<int> answers;
    // expected
    bool result;
    bool checked;
    bool reloaded;  // the list file was loaded again
    std::uint32_t pairList, pairDevice;
    int stops;
};

TEST(ChecksumCheckCases, ConfirmReloadAskOrStop) {
    const TCheckCase cases[] = {
        {"no checksum", 0, false, true, 0, false, {}, true, false, false, 0, 0, 0},
        {"checked", 0x1234, false, true, 0, false, {}, true, true, false, 0, 0, 0},
        {"same pair", 0x1234, false, false, 0x1234, false, {}, true, true, false, 0, 0x1234, 0},
        {"file named by checksum",
         0x1234,
         false,
         false,
         0,
         true,
         {},
         true,
         true,
         true,
         0x1234,
         0x1234,
         0},
        {"all bits set", 0xFFFFFFFF, true, false, 0, false, {}, true, false, true, 0, 0, 0},
        {"mismatch, yes",
         0x1234,
         true,
         false,
         0,
         false,
         {mrYes},
         true,
         true,
         true,
         0x5678,
         0x1234,
         0},
        {"mismatch, no", 0x1234, true, false, 0, false, {mrNo}, false, false, true, 0, 0, 1},
        {"mismatch, dropped",
         0x1234,
         true,
         false,
         0,
         false,
         {mrBoxBusy},
         false,
         false,
         true,
         0,
         0,
         0},
    };
    for (const TCheckCase& c : cases) {
        SCOPED_TRACE(c.name);
        TCheckWorld world;
        TFakeDeviceListHost& host = world.host;
        host.Checksums[1] = c.deviceChecksum;
        host.Editor = c.editor;
        if (c.fileNamedByChecksum)
            world.data.Write("Lists/00001234.lst",
                             "Processor Checksum = 1234\r\n" + kBoilerSymbols);
        TDeviceRecord& device = host.DeviceList()[1];
        device.ChecksumChecked = c.alreadyChecked;
        device.DeviceCheckedChecksum = c.recordedDevice;
        device.RamList = QStringList{"T_FLOW=0x0300"};  // what an earlier load left
        for (int answer : c.answers) world.boxes.Answer(answer);
        EXPECT_EQ(DoChecksumCheck(host, 1), c.result);
        EXPECT_EQ(device.ChecksumChecked, c.checked);
        EXPECT_EQ(device.RamList != QStringList{"T_FLOW=0x0300"}, c.reloaded);
        EXPECT_EQ(device.ListfileCheckedChecksum, c.pairList);
        EXPECT_EQ(device.DeviceCheckedChecksum, c.pairDevice);
        EXPECT_EQ(host.stops, c.stops);
        // A device confirmed now has its watches resolved and its requests rebuilt; the
        // project list only when a list file was loaded ("same pair" is a station back
        // with its firmware: the open project must stay).
        const bool confirmedNow = c.checked && !c.alreadyChecked;
        EXPECT_EQ(world.watch.AddressLoaded, confirmedNow);
        EXPECT_EQ(host.cacheRebuilds, confirmedNow ? 1 : 0);
        EXPECT_EQ(host.projectListRebuilds, confirmedNow && c.reloaded ? 1 : 0);
    }
}

// A confirmed controller that comes back with another firmware is checked again: with
// no list file for it and the debug file refused, it stays unconfirmed and communication
// stops.
TEST_F(ChecksumCheck, AnotherFirmwareOnAConfirmedDeviceIsCheckedAgain) {
    data.Write("Lists/00001234.lst", "Processor Checksum = 1234\r\n" + kBoilerSymbols);
    ASSERT_TRUE(DoChecksumCheck(host, 1));
    ASSERT_TRUE(host.DeviceList()[1].ChecksumChecked);
    host.Checksums[1] = 0x0BADF00D;
    boxes.Answer(mrNo);
    EXPECT_FALSE(DoChecksumCheck(host, 1));
    EXPECT_FALSE(host.DeviceList()[1].ChecksumChecked);
    EXPECT_EQ(host.stops, 1);
    ASSERT_EQ(boxes.Shown.size(), 1);
    EXPECT_TRUE(boxes.Shown[0].startsWith("Msg_Checksum_Not_Found")) << boxes.Shown[0].toStdString();
}

// The boiler reboots into another firmware whose list file is there: it is confirmed with
// that file. The project list is rebuilt only when the file lies in another product's
// folder; one beside the first offers the same projects, and a rebuild would let the load
// timer close a project the list does not hold (one opened by name).
TEST(ChecksumCheckFolders, AnotherFirmwareRebuildsTheProjectListOnlyFromAnotherFolder) {
    struct Case {
        const char* name;
        const char* otherFile;
        int rebuilds;
    };
    for (const Case& c : {Case{"same folder", "Boiler/lst/00002345.lst", 0},
                          Case{"another folder", "Heater/lst/00002345.lst", 1}}) {
        SCOPED_TRACE(c.name);
        TCheckWorld world;
        TFakeDeviceListHost& host = world.host;
        world.data.Write("Boiler/lst/00001234.lst", "Processor Checksum = 1234\r\n" + kBoilerSymbols);
        world.data.Write(c.otherFile, "Processor Checksum = 2345\r\nLabel T_FLOW DATA Label: 0x0108 ($0108)\r\n");
        ASSERT_TRUE(DoChecksumCheck(host, 1));
        ASSERT_EQ(host.projectListRebuilds, 1);
        host.Checksums[1] = 0x2345;
        EXPECT_TRUE(DoChecksumCheck(host, 1));
        EXPECT_TRUE(host.DeviceList()[1].ChecksumChecked);
        EXPECT_EQ(world.watch.DataRecord.Address, 0x108u) << "resolved in the new firmware's file";
        EXPECT_EQ(host.projectListRebuilds, 1 + c.rebuilds);
    }
}

TEST_F(ChecksumCheck, WrongChecksumQuestionComesBackUntilAnswered) {
    host.Editor = true;
    boxes.Answer(mrBoxBusy);
    EXPECT_FALSE(DoChecksumCheck(host, 1));
    boxes.Answer(mrYes);
    EXPECT_TRUE(DoChecksumCheck(host, 1));
    ASSERT_EQ(boxes.Shown.size(), 2);
    EXPECT_EQ(boxes.Shown[1],
              "Msg_Wrong_Checksum\rBus addr: 1\r list: \"5678\" <> proc: \"1234\"\r\rMsg_Continue");
    EXPECT_EQ(boxes.Buttons[1], mbYes | mbNo);
    host.DeviceList()[1].ChecksumChecked = false;  // lost, e.g. by an edit of the device list
    EXPECT_TRUE(DoChecksumCheck(host, 1));         // the same pair is not asked again
}

TEST_F(ChecksumCheck, AllDevicesStopOnlyWhenCommunicationStopped) {
    host.Editor = true;
    host.Checksums[2] = 0x1234;
    AddDevice(2, "Fan", "9999");
    boxes.Answer(mrBoxBusy);  // device 1: dropped
    boxes.Answer(mrYes);      // device 2
    EXPECT_TRUE(DoChecksumCheckAllDevices(host));
    EXPECT_FALSE(host.DeviceList()[1].ChecksumChecked);
    EXPECT_TRUE(host.DeviceList()[2].ChecksumChecked);

    host.DeviceList()[2].ChecksumChecked = false;
    host.DeviceList()[2].DeviceCheckedChecksum = 0;
    host.DeviceList()[2].ListfileCheckedChecksum = 0;
    boxes.Answer(mrNo);  // device 1: communication stops, device 2 is not asked
    EXPECT_FALSE(DoChecksumCheckAllDevices(host));
    EXPECT_FALSE(host.DeviceList()[2].ChecksumChecked);
}

TEST_F(ChecksumCheck, PointToPointChecksDeviceZeroOnly) {
    host.ProtocolInUse = 0;
    host.Checksums = {{0, 0x1234}};
    AddDevice(0, "Single", "1234");
    EXPECT_TRUE(DoChecksumCheckAllDevices(host));
    EXPECT_TRUE(host.DeviceList()[0].ChecksumChecked);
    EXPECT_FALSE(host.DeviceList()[1].ChecksumChecked);
}

TEST_F(ChecksumCheck, ChangedListFileIsOfferedAgainOnlyAfterAFurtherChange) {
    host.Editor = true;
    data.Write("Lists/Boiler.lst", "Processor Checksum = 1234\r\n" + kBoilerSymbols);
    ASSERT_TRUE(DoChecksumCheck(host, 1));
    ASSERT_NE(host.DeviceList()[1].ListFileDate, -1.0);  // the configured file is watched
    myApplicationActivate(host);                         // unchanged: no question

    Touch(configured, 60);
    boxes.Answer(mrNo);
    myApplicationActivate(host);
    myApplicationActivate(host);  // the same version is not offered again
    ASSERT_EQ(boxes.Shown.size(), 1);
    EXPECT_EQ(boxes.Shown[0], "Boiler (addr: 1) Msg_Reload_ListFile");

    Touch(configured, 120);
    host.LoadingProject = true;
    myApplicationActivate(host);  // not while a project loads
    host.LoadingProject = false;
    boxes.Answer(mrBoxBusy);
    myApplicationActivate(host);  // dropped: asked again
    boxes.Answer(mrYes);
    const int rebuilds = host.cacheRebuilds;
    myApplicationActivate(host);
    EXPECT_EQ(boxes.Shown.size(), 3);
    EXPECT_FALSE(host.DeviceList()[1].ChecksumChecked);
    EXPECT_EQ(host.cacheRebuilds, rebuilds + 1);
    EXPECT_NE(host.DeviceList()[1].ListFileDate, -1.0);
    myApplicationActivate(host);
}

TEST_F(ChecksumCheck, LoadDeviceListParamsOnlyInTheEditor) {
    host.DeviceList()[3].DeviceName = "Absent";  // reports no checksum: skipped
    LoadDeviceListParams(host, QStringLiteral("test"));
    EXPECT_EQ(host.cacheRebuilds, 0);
    EXPECT_TRUE(host.DeviceList()[ksBusAddrInternal].RamList.isEmpty());

    host.Editor = true;
    host.DeviceList()[1].ChecksumChecked = true;
    LoadDeviceListParams(host, QStringLiteral("test"));
    EXPECT_EQ(host.cacheRebuilds, 1);
    EXPECT_EQ(host.DeviceList()[ksBusAddrInternal].RamList, QStringList{"SettableDeviceAddress=0"});
    EXPECT_FALSE(host.DeviceList()[1].ChecksumChecked);
    EXPECT_TRUE(watch.AddressLoaded);
    EXPECT_EQ(watch.DataRecord.Address, 0x100u);
}

TEST_F(ChecksumCheck, NewWatchResolvesOnTheDeviceThePassUses) {
    host.Editor = true;
    host.SettableAddress = 1;
    host.DeviceList()[1].ChecksumChecked = true;
    TWatchModel added;
    added.DataRecord.BusAddress = 5;
    added.DataRecord.SettableDeviceAddr = 1;
    added.DataRecord.Reference = "T_FLOW";
    host.Active = {&added};
    ReloadAddressesForNewWatch(host, added);
    EXPECT_TRUE(added.AddressLoaded);
    EXPECT_EQ(added.DataRecord.Address, 0x100u);
    EXPECT_TRUE(host.DeviceList()[1].ChecksumChecked);
    EXPECT_EQ(host.cacheRebuilds, 1);

    struct {
        const char* name;
        bool editor, loaded, confirmed;
    } skipped[] = {{"editor off", false, false, true},
                   {"already loaded", true, true, true},
                   {"device not confirmed", true, false, false}};
    for (const auto& c : skipped) {
        host.Editor = c.editor;
        added.AddressLoaded = c.loaded;
        host.DeviceList()[1].ChecksumChecked = c.confirmed;
        ReloadAddressesForNewWatch(host, added);
        EXPECT_EQ(host.cacheRebuilds, 1) << c.name;
    }
}

}  // namespace
}  // namespace orvane

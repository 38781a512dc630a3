/*
 * Tests ReloadAddresses, which looks up each watch's Reference in the RAM, bit or EEPROM symbol
 * list of its device. It then sets the watch's address, loaded and found flags, and its enabled
 * state. A fake host supplies devices, checksums, editor mode and the active and passive watch
 * lists. Scripted message boxes answer the "watch not found" reports and record their text.
 * Recorded progress captures the log lines, so each test can check which reports were shown and
 * what was logged.
 */
#include "DeviceTestHost.h"

#include "devices/AddressResolution.h"
#include "watches/WatchTypes.h"

namespace orvane {
namespace {

using test::TFakeDeviceListHost;
using test::TRecordedProgress;
using test::TScriptedMessageBoxes;

// A case that still expects this value after the reload means the watch's address was not
// rewritten.
constexpr std::uint32_t kStaleAddress = 0xDEAD;

// Which message box a case expects: none, the report for an active watch, or the report for a
// button.
enum class TReport { None, Active, Button };

// touched means the host counted one redraw. loaded is checked against both AddressLoaded and
// Found.
struct TWatchCase {
    const char* name;
    QString type;
    const char* reference;
    std::uint32_t busAddress;
    std::uint32_t settable;
    bool locked;
    bool editor;
    // expected
    bool touched;
    bool loaded;
    bool enabled;
    std::uint32_t address;
    TReport report;
};

// Device 1 reports a checksum and has these symbols; the settable device address is 1.
void PrepareHost(TFakeDeviceListHost& host) {
    // Device 1 reports a checksum; a device without one keeps its watches enabled, as a later test
    // shows.
    host.Checksums[1] = 0x00001234;
    host.SettableAddress = 1;
    TDeviceRecord& device = host.DeviceList()[1];
    device.DeviceName = "Boiler";
    device.ListFile = "C:\\lists\\boiler.lst";
    device.MyListFile.ListFileChecksum = 0x1234;
    device.RamList = QStringList{"T_FLOW=0x0200", "BAD=zz", "T_FLOW=0x0100"};  // first wins
    // The entry "BAD=zz" above has no valid number, and resolving it logs Msg_Not_Ok.
    device.BitList = QStringList{"B_PUMP=5"};
    device.E2PromList = QStringList{"P_MAX=10"};
}

// Each watch starts found, loaded, disabled and pointing at kStaleAddress, so every expectation
// shows what ReloadAddresses changed.
TWatchModel StaleWatch(const TWatchCase& c) {
    TWatchModel watch;
    watch.DataRecord.WatchType = c.type;
    watch.DataRecord.Reference = QString::fromLatin1(c.reference);
    watch.DataRecord.BusAddress = c.busAddress;
    watch.DataRecord.SettableDeviceAddr = c.settable;
    watch.DataRecord.Locked = c.locked;
    watch.DataRecord.Address = kStaleAddress;
    watch.DataRecord.Found = true;
    watch.AddressLoaded = true;
    watch.Enabled = false;
    return watch;
}

TEST(ReloadAddresses, WatchesToFlagsAndReports) {
    using namespace WatchType;
    const TReport no = TReport::None, active = TReport::Active, button = TReport::Button;
    // Symbols match regardless of letter case. A settable watch, flagged 1 or 255, resolves on the
    // host's settable device 1 even with bus address 5; an unflagged watch on device 5 is left
    // untouched. "Formula" references keep their state. An EEPROM watch does not search the RAM
    // list. A missing symbol is reported only in the editor and enables the watch there; being
    // locked silences the report for an active watch but not for a button. A ROM checksum needs no
    // symbol.
    const TWatchCase cases[] = {
        {"ram symbol", RamValue, "T_FLOW", 1, 0, false, false, true, true, true, 0x200, no},
        {"any letter case", RamValue, "t_flow", 1, 0, false, false, true, true, true, 0x200, no},
        {"settable 1", RamValue, "T_FLOW", 5, 1, false, false, true, true, true, 0x200, no},
        {"settable 255", RamValue, "T_FLOW", 5, 255, false, false, true, true, true, 0x200, no},
        {"other device", RamValue, "T_FLOW", 5, 0, false, false, false, true, false, kStaleAddress,
         no},
        {"formula", RamValue, "Formula", 1, 0, false, true, false, true, false, kStaleAddress, no},
        {"FORMULA", Gauge, "FORMULA", 1, 0, false, true, false, true, false, kStaleAddress, no},
        {"flag", Flag, "B_PUMP", 1, 0, false, false, true, true, true, 5, no},
        {"eeprom", E2promValue, "P_MAX", 1, 0, false, false, true, true, true, 10, no},
        {"ram symbol as eeprom", E2promValue, "T_FLOW", 1, 0, false, false, true, false, false,
         kStaleAddress, no},
        {"missing", RamValue, "NONE", 1, 0, false, false, true, false, false, kStaleAddress, no},
        {"missing, editor", RamValue, "NONE", 1, 0, false, true, true, false, true, kStaleAddress,
         active},
        {"missing, locked", RamValue, "NONE", 1, 0, true, true, true, false, true, kStaleAddress,
         no},
        {"no number", RamValue, "BAD", 1, 0, false, false, true, false, false, kStaleAddress, no},
        {"button missing, editor", RamButton, "NONE", 1, 0, false, true, true, false, true,
         kStaleAddress, button},
        {"button missing", E2promButton, "NONE", 1, 0, false, false, true, false, false,
         kStaleAddress, no},
        {"button settable 255", RamButton, "T_FLOW", 5, 255, false, false, true, true, true, 0x200,
         no},
        {"locked button, editor", FlagButton, "NONE", 1, 0, true, true, true, false, true,
         kStaleAddress, button},
        {"static text", StaticText, "T_FLOW", 1, 0, false, false, false, true, false, kStaleAddress,
         no},
        // A firmware checksum reads the device's checksum: it needs no symbol and no report.
        {"rom checksum", RomChecksum, "-", 1, 0, false, false, true, false, true, kStaleAddress, no},
        {"rom checksum, editor", RomChecksum, "-", 1, 0, false, true, true, false, true, kStaleAddress,
         no},
    };
    // Each case gets a fresh host and message boxes, so answers and counters never carry over
    // between cases.
    for (const TWatchCase& c : cases) {
        SCOPED_TRACE(c.name);
        TFakeDeviceListHost host;
        PrepareHost(host);
        host.Editor = c.editor;
        TWatchModel watch = StaleWatch(c);
        (IsActiveWatchType(c.type) ? host.Active : host.Passive) = {&watch};
        TScriptedMessageBoxes boxes;
        // Only cases that expect a report script an answer, so any other box would find no
        // scripted answer.
        if (c.report != TReport::None)
            boxes.Answer(mrYes);
        TRecordedProgress progress;
        ReloadAddresses(host, 1, QStringLiteral("test"));
        EXPECT_EQ(watch.AddressLoaded, c.loaded);
        EXPECT_EQ(watch.DataRecord.Found, c.loaded);
        EXPECT_EQ(watch.Enabled, c.enabled);
        EXPECT_EQ(watch.DataRecord.Address, c.address);
        EXPECT_EQ(host.redraws, c.touched ? 1 : 0);
        if (c.report == TReport::Button) {
            EXPECT_EQ(boxes.Shown, QStringList{"Msg_Error_Find_Watch\r\nNONE\r\nMsg_Ignore_Watch"});
        } else if (c.report == TReport::Active) {
            ASSERT_EQ(boxes.Shown.size(), 1);
            EXPECT_TRUE(boxes.Shown[0].startsWith("Msg_Error_Find_Watch\r\n\r\n"));
        }
        // Only the unparsable "BAD" entry logs Msg_Not_Ok.
        EXPECT_EQ(progress.Log.contains("Msg_Not_Ok"), QString(c.reference) == "BAD");
    }
}

// In the editor, each missing watch is reported with list file, reference, watch ID, device and
// checksum details. Answering Yes to All on the second report suppresses the third. All three
// watches end enabled, and CheckAllWatches stays false.
TEST(ReloadAddresses, ReportTextAndYesToAll) {
    TFakeDeviceListHost host;
    PrepareHost(host);
    host.Editor = true;
    TWatchModel watches[3];
    for (int i = 0; i < 3; ++i) {
        watches[i].DataRecord.BusAddress = 1;
        watches[i].DataRecord.Reference = QStringLiteral("NONE_%1").arg(i);
        watches[i].DataRecord.WatchID = 7 + i;
        host.Active.append(&watches[i]);
    }
    TScriptedMessageBoxes boxes;
    boxes.Answer(mrYes);
    boxes.Answer(mrYesToAll);
    ReloadAddresses(host, 1, QStringLiteral("test"));
    ASSERT_EQ(boxes.Shown.size(), 2);  // the third is not reported
    EXPECT_EQ(boxes.Shown[0],
              "Msg_Error_Find_Watch\r\n\r\nC:\\ lists\\ boiler.lst\r\n\r\nReference=NONE_0\r\n"
              "WatchID=7\r\nDA=1 DeviceName=Boiler\r\nListFileChecksum=00001234\r\n"
              "ChecksumChecked=False\r\n\r\nMsg_Ignore_Watch");
    EXPECT_EQ(boxes.Buttons[0], mbYes | mbYesToAll);
    EXPECT_FALSE(host.CheckAllWatches);
    for (const TWatchModel& watch : watches) EXPECT_TRUE(watch.Enabled);
}

// Watches marked loaded by an earlier list file lose that mark when their symbol is missing or
// unparsable. The log has three lines: the start, one Msg_Not_Ok, and the elapsed time with a
// comma as decimal separator.
TEST(ReloadAddresses, BadSymbolLeavesNoStaleAddressesBehind) {
    TFakeDeviceListHost host;
    PrepareHost(host);
    TWatchModel bad, good, missing;
    for (auto [watch, reference] :
         {std::pair{&bad, "BAD"}, {&good, "B_PUMP"}, {&missing, "NONE"}}) {
        watch->DataRecord.WatchType = WatchType::Flag;
        watch->DataRecord.BusAddress = 1;
        watch->DataRecord.Reference = reference;
        watch->AddressLoaded = true;  // from the previous list file
        host.Active.append(watch);
    }
    TRecordedProgress progress;
    ReloadAddresses(host, 1, QStringLiteral("test"));
    EXPECT_FALSE(bad.AddressLoaded);
    EXPECT_TRUE(good.AddressLoaded);
    EXPECT_EQ(good.DataRecord.Address, 5u);
    EXPECT_FALSE(missing.AddressLoaded);
    ASSERT_EQ(progress.Log.size(), 3);
    EXPECT_EQ(progress.Log[0], "Msg_Reloading_Addresses");
    EXPECT_EQ(progress.Log[1], "Msg_Not_Ok");
    EXPECT_EQ(progress.Log[2], "0,000 s");
}

// The editor is on, yet no report is expected, because the device reports no checksum.
TEST(ReloadAddresses, DeviceWithoutChecksumKeepsItsWatchesEnabled) {
    TFakeDeviceListHost host;
    PrepareHost(host);
    host.Checksums.clear();
    host.Editor = true;  // no report either
    TWatchModel watch, button;
    watch.DataRecord.BusAddress = button.DataRecord.BusAddress = 1;
    watch.DataRecord.Reference = button.DataRecord.Reference = "NONE";
    button.DataRecord.WatchType = WatchType::RamButton;
    watch.Enabled = button.Enabled = false;
    host.Active = {&watch};
    host.Passive = {&button};
    TScriptedMessageBoxes boxes;
    ReloadAddresses(host, 1, QStringLiteral("test"));
    EXPECT_TRUE(watch.Enabled);  // enabled before the lookup
    // The passive button is not enabled, unlike the active watch above.
    EXPECT_FALSE(button.Enabled);
    EXPECT_FALSE(watch.AddressLoaded);
}

// With protocol 0, a watch addressed to device 5 is still resolved from device 0's list.
TEST(ReloadAddresses, PointToPointResolvesEveryWatchOnDeviceZero) {
    TFakeDeviceListHost host;
    host.ProtocolInUse = 0;
    host.DeviceList()[0].RamList = QStringList{"T_FLOW=0x0100"};
    TWatchModel watch;
    watch.DataRecord.BusAddress = 5;
    watch.DataRecord.Reference = "T_FLOW";
    host.Active = {&watch};
    ReloadAddresses(host, 0, QStringLiteral("test"));
    EXPECT_TRUE(watch.AddressLoaded);
    EXPECT_EQ(watch.DataRecord.Address, 0x100u);
}

}  // namespace
}  // namespace orvane

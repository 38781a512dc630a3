// What one run makes of a watch in each state: status, text, grey, visibility, whether
// values may be entered and whether its range is asked for again.
#include "PollingFixture.h"

namespace orvane::testing {
namespace {

// A case arranges the watch, then states what the third run leaves: status, text, grey,
// visibility, input and a repeated request.
struct TStateCase {
    const char* name;
    std::function<void(TPollingRig&, TWatchModel&)> arrange;
    QString status;
    QString text;  // trimmed ActualValue
    bool grey;
    bool visible;
    bool inputEnabled;
    // Whether the last run asked again for the watch's byte at 0x100.
    bool requestedAgain;
};

// Put into ActualValue before arranging, so a run that never writes the text leaves this marker.
const QString kUntouched = QStringLiteral("<untouched>");

class WatchStateTest : public ::testing::TestWithParam<TStateCase>, public TPollingRig {};

TEST_P(WatchStateTest, RunGivesStatusTextAndColour) {
    const TStateCase& c = GetParam();
    Start();
    TWatchModel& watch = AddWatch(WatchType::RamValue, 0x100);
    cache.Set(Ram(0x100), {42});
    watch.ActualValue = kUntouched;
    c.arrange(*this, watch);
    RunCycle(2);  // the second run knows whether input was enabled in the first
    // Only the last run's calls count for requestedAgain.
    fake.ClearCalls();
    RunCycle();

    EXPECT_EQ(watch.Status, c.status);
    // Trims only a text the run wrote; the marker is compared as it stands.
    EXPECT_EQ(watch.ActualValue == kUntouched ? kUntouched : watch.ActualValue.trimmed(), c.text);
    // Grey means a forced custom font colour that is kColorGrey; an unforced grey colour does not
    // count.
    EXPECT_EQ(watch.ForceCustomFontColor && watch.CustomFontColor == kColorGrey, c.grey);
    EXPECT_EQ(watch.Visible, c.visible);
    EXPECT_EQ(cycle->InputEnabled(), c.inputEnabled);
    // In the logged decimal form this is type 0, device 1, address 0x100, length 1.
    EXPECT_EQ(fake.CallsNamed(QStringLiteral("ksCacheRequest")).contains(
                  QStringLiteral("ksCacheRequest 0 1 256 1")),
              c.requestedAgain);
}

// Each case runs first with a fresh byte 42 unless its arrange step changes that.
const TStateCase kStates[] = {
    {"Fresh", [](TPollingRig&, TWatchModel&) {}, WatchStatus::Good, "42", false, true, true, false},
    {"Stale",
     [](TPollingRig& rig, TWatchModel&) {
         // A run shows 42 first, then the byte goes stale: the text stays, turns grey, input is
         // disabled and the byte is asked for again.
         rig.RunCycle();
         rig.cache.SetFresh(Ram(0x100), false);
     },
     WatchStatus::NotOnBus, "42", true, true, false, true},
    {"NeverReceived",
     [](TPollingRig& rig, TWatchModel&) { rig.cache.SetFresh(Ram(0x100), false); },
     WatchStatus::NotOnBus, "--", true, true, false, true},
    {"StaleHiddenWhenNotOnBus",
     [](TPollingRig& rig, TWatchModel& watch) {
         // Stale from the start, but hidden: no request again and input stays enabled, unlike
         // NeverReceived.
         rig.cache.SetFresh(Ram(0x100), false);
         watch.DataRecord.HideWatchDeviceNotOnBus = true;
     },
     WatchStatus::NotOnBus, "--", true, false, true, false},
    {"Locked", [](TPollingRig&, TWatchModel& watch) { watch.DataRecord.Locked = true; },
     WatchStatus::Locked, kUntouched, false, true, true, false},
    {"Disabled", [](TPollingRig&, TWatchModel& watch) { watch.Enabled = false; },
     WatchStatus::NotEnabled, kUntouched, false, true, true, false},
    {"NotFound",
     [](TPollingRig&, TWatchModel& watch) {
         // Not found and set to hide without a reference: the watch is hidden and its text never
         // written.
         watch.DataRecord.Found = false;
         watch.DataRecord.HideWatchWithoutReference = true;
         watch.AddressLoaded = false;
     },
     WatchStatus::NoReference, kUntouched, false, false, true, false},
    {"NoAddress", [](TPollingRig&, TWatchModel& watch) { watch.AddressLoaded = false; },
     WatchStatus::NoAddress, "--", false, true, false, false},
    {"DeviceUnconfirmed",
     [](TPollingRig& rig, TWatchModel&) { rig.devices[kDevice].ChecksumChecked = false; },
     WatchStatus::DeviceNotOnBus, "--", true, true, true, false},
    {"DeviceLostAfterValue",
     [](TPollingRig& rig, TWatchModel&) {
         // The device loses its checksum confirmation after a value came: 42 stays, grey,
         // DeviceNotOnBus.
         rig.RunCycle();
         rig.devices[kDevice].ChecksumChecked = false;
     },
     WatchStatus::DeviceNotOnBus, "42", true, true, true, false},
    {"GreyOnValue",
     [](TPollingRig&, TWatchModel& watch) {
         // The value 42 equals the grey-out value, so the watch is grey although Good.
         watch.DataRecord.GrayOutWatchOnValue = true;
         watch.DataRecord.GrayOutWatchValue = 42;
     },
     WatchStatus::Good, "42", true, true, true, false},
    {"OutputFormula",
     [](TPollingRig&, TWatchModel& watch) {
         // With x = 42, (42/2)-10 = 11, shown as "11,0" with one decimal place.
         watch.DataRecord.FormulaOutput = QStringLiteral("(x/2)-10");
         watch.DataRecord.OutputXRef = QStringLiteral("W1   id = 1");
         watch.DataRecord.OutputXResult = QStringLiteral("Buffer");
         watch.DataRecord.OutputXByteNr = 1;
         watch.DataRecord.Precision = 1;
     },
     WatchStatus::Good, "11,0", false, true, true, false},
};

// Names each instance after its case, e.g. Cycle/WatchStateTest.RunGivesStatusTextAndColour/Stale.
INSTANTIATE_TEST_SUITE_P(Cycle, WatchStateTest, ::testing::ValuesIn(kStates),
                         [](const auto& info) { return std::string(info.param.name); });

// The unreadable reference shows "Error in formula" only from the second run, once input is
// enabled; the status stays Good and the text is "--".
TEST_F(PollingTest, FormulaErrorShowsOnceWhileInputIsEnabled) {
    Start();
    TWatchModel& watch = AddWatch(WatchType::RamValue, 0x100);
    cache.Set(Ram(0x100), {42});
    watch.DataRecord.FormulaOutput = QStringLiteral("x*2");
    watch.DataRecord.OutputXRef = QStringLiteral("W1   id = one");  // no ID: unreadable
    RunCycle();  // input not yet enabled: no error text
    EXPECT_TRUE(watch.ErrorStr.isEmpty());
    RunCycle();
    EXPECT_EQ(watch.ErrorStr, QStringLiteral("Error in formula"));
    EXPECT_EQ(watch.Status, WatchStatus::Good);
    EXPECT_EQ(watch.ActualValue, QStringLiteral("--"));
}

// "1+1" moves the watch to 0x102, which holds 3, and the request becomes address 258; "0-5" is
// clamped to 0 with a debug line.
TEST_F(PollingTest, OffsetFormulaMovesTheWatchAndReplans) {
    Start();
    TWatchModel& watch = AddWatch(WatchType::RamValue, 0x100);
    cache.Set(Ram(0x100, 3), {1, 2, 3});
    watch.DataRecord.FormulaOffset = QStringLiteral("1+1");
    RunCycle();
    EXPECT_EQ(watch.ResultOffset, 2u);
    EXPECT_EQ(watch.ActualValue.trimmed(), QStringLiteral("3"));
    EXPECT_TRUE(fake.Calls().contains(QStringLiteral("ksCacheRequest 0 1 258 1")));

    watch.DataRecord.FormulaOffset = QStringLiteral("0-5");
    RunCycle();
    EXPECT_EQ(watch.ResultOffset, 0u);
    EXPECT_TRUE(DebugLines.contains(QStringLiteral("Watch [Watch 1] contains a negative offset, set to 0.")));
}

TEST_F(PollingTest, OffsetPastTheAddressSpaceLeavesTheWatchWithoutAddress) {
    Start();
    // Two bytes at 0xFFFF would end at 0x10001, past the address space, so the watch has no
    // address and input stays off.
    TWatchModel& watch = AddWatch(WatchType::RamValue, 0xFFFF, 2);
    RunCycle();
    EXPECT_EQ(watch.Status, WatchStatus::NoAddress);
    EXPECT_FALSE(cycle->InputEnabled());
}

TEST_F(PollingTest, ChecksumWatchShowsTheDevicesChecksum) {
    Start();
    TWatchModel& watch = AddWatch(WatchType::RomChecksum, 0);
    // 0x12AB34CD shows as two four-digit hex groups; a zero checksum gives NoChecksum and "0000".
    fake.Checksums[kDevice] = 0x12AB34CD;
    RunCycle();
    EXPECT_EQ(watch.Status, WatchStatus::Good);
    EXPECT_EQ(watch.ActualValue, QStringLiteral("12AB 34CD"));

    watch.DataRecord.ArrayLength = 2;
    fake.Checksums[kDevice] = 0;
    RunCycle();
    EXPECT_EQ(watch.Status, WatchStatus::NoChecksum);
    EXPECT_EQ(watch.ActualValue, QStringLiteral("0000"));

    // The device is no longer confirmed, so the checksum watch shows "--" and the hide flag makes
    // it invisible.
    devices[kDevice].ChecksumChecked = false;
    watch.DataRecord.HideWatchDeviceNotOnBus = true;
    RunCycle();
    EXPECT_EQ(watch.ActualValue, QStringLiteral("--"));
    EXPECT_FALSE(watch.Visible);
}

// The gauge keeps the first of its two bytes, 7; the stale image gets kNoRawValue and "--".
TEST_F(PollingTest, GaugeAndValueImageHoldTheirFirstByteOrNoValue) {
    Start();
    TWatchModel& gauge = AddWatch(WatchType::Gauge, 0x100, 2);
    TWatchModel& image = AddWatch(WatchType::ValueImage, 0x200);
    cache.Set(Ram(0x100, 2), {7, 9});
    cache.Set(Ram(0x200), {3}, false);
    RunCycle();
    EXPECT_EQ(gauge.DataRecord.rawValue, 7);
    EXPECT_EQ(image.DataRecord.rawValue, kNoRawValue);
    EXPECT_EQ(image.ActualValue, QStringLiteral("--"));
}

TEST_F(PollingTest, StoppingCommunicationForgetsEveryValue) {
    Start();
    TWatchModel& watch = AddWatch(WatchType::RamValue, 0x100);
    cache.Set(Ram(0x100), {42});
    RunCycle();
    EXPECT_TRUE(watch.ValueReceived);
    // Stopping clears the received flag and raw value, so after a restart a stale byte shows "--"
    // and not the old 42.
    session->StopCommunication();
    EXPECT_FALSE(watch.ValueReceived);
    EXPECT_EQ(watch.DataRecord.rawValue, kNoRawValue);
    EXPECT_FALSE(cycle->InputEnabled());

    Start();
    cache.SetFresh(Ram(0x100), false);
    RunCycle();
    EXPECT_EQ(watch.ActualValue, QStringLiteral("--"));
}

// With no watches the first run already enables input, keeps the timer and never clears requests.
TEST_F(PollingTest, NoActiveWatchesEnableInputAndAddRequestsAgain) {
    Start();
    RunCycle();
    EXPECT_TRUE(cycle->InputEnabled());
    EXPECT_TRUE(UpdateTimer);
    EXPECT_EQ(fake.CallsNamed(QStringLiteral("ksCacheRequestClear")).size(), 0);
}

TEST_F(PollingTest, LostConnectionStopsCommunicationAtTheEndOfTheRun) {
    Start();
    // The run still finishes; only at its end are the timer stopped and the communication state
    // reset.
    session->Comm().Connected = false;
    RunCycle();
    EXPECT_FALSE(UpdateTimer);
    EXPECT_TRUE(sessionHost.Log.contains(QStringLiteral("ResetWatchCommunicationState")));
}

// A lost port keeps the library in its bus init. The runs wait while frames came lately;
// after three silent seconds they read on, the cache is cleared and no watch stays good.
// Frames again (the port back): the long bus init reads on, nothing good until the values
// are fresh.
TEST_F(PollingTest, ASilentBusInitLeavesNoWatchGood) {
    Start();
    TWatchModel& watch = AddWatch(WatchType::RamValue, 0x100);
    cache.Set(Ram(0x100), {42});
    fake.Frame(14, 1, 0x02);
    RunCycle();
    ASSERT_EQ(watch.Status, WatchStatus::Good);
    fake.Event(2);
    const int updates = elements.Updates;
    // Twenty runs at the same clock time update no element while the init still counts as recent.
    RunCycle(20);
    EXPECT_EQ(elements.Updates, updates);  // waiting: the init is not silent yet
    // Once the clock has moved on, the next run reads on: the cache mask is cleared exactly once
    // and the watch is no longer good.
    clock.Advance(2'000);
    RunCycle();
    EXPECT_NE(watch.Status, WatchStatus::Good);
    EXPECT_EQ(fake.CallsNamed(QStringLiteral("ksCacheMaskClear")).size(), 1);
    RunCycle(50);
    EXPECT_NE(watch.Status, WatchStatus::Good);

    fake.Frame(14, 1, 0x02);
    RunCycle(5);
    EXPECT_NE(watch.Status, WatchStatus::Good);
    fake.Event(11);
    // Only a fresh value after the long init makes the watch good again, showing the new 43.
    cache.Set(Ram(0x100), {43});
    RunCycle();
    EXPECT_EQ(watch.Status, WatchStatus::Good);
    EXPECT_EQ(watch.ActualValue.trimmed(), QStringLiteral("43"));
}

// A bus init on a busy line waits, until it has lasted longer than the library keeps what
// it could not ask for fresh: then the runs read on and show what the cache holds.
TEST_F(PollingTest, ALongBusyBusInitReadsOn) {
    Start();
    TWatchModel& watch = AddWatch(WatchType::RamValue, 0x100);
    cache.Set(Ram(0x100), {42});
    fake.Frame(14, 1, 0x02);
    RunCycle();
    fake.Event(2);
    cache.Set(Ram(0x100), {43});
    // Fifty runs with frames keep the old 42 on show although 43 is already in the cache.
    for (int i = 0; i < 50; ++i) {
        fake.Frame(14, 1, 0x02);
        RunCycle();
    }
    EXPECT_EQ(watch.ActualValue.trimmed(), QStringLiteral("42"));
    fake.Frame(14, 1, 0x02);
    // After ten more runs the init has lasted long enough, and the runs read on to the cached 43.
    RunCycle(10);
    EXPECT_EQ(watch.ActualValue.trimmed(), QStringLiteral("43"));
}

// The chart point reads "ID - description|axis|value", here "1 - Flow °C|2|42"; a stale run adds
// no point.
TEST_F(PollingTest, LoggedWatchFeedsLogAndChartWhenGood) {
    Start();
    TWatchModel& watch = AddWatch(WatchType::RamValue, 0x100);
    watch.DataRecord.Log = true;
    watch.DataRecord.ChartYAxis = 2;
    watch.DataRecord.Description = QStringLiteral("Flow °C");
    cache.Set(Ram(0x100), {42});
    RunCycle();
    EXPECT_EQ(chart.Points, QStringList{QStringLiteral("1 - Flow °C|2|42")});
    EXPECT_EQ(watch.LogValue.trimmed(), QStringLiteral("42"));
    cache.SetFresh(Ram(0x100), false);
    RunCycle();
    EXPECT_EQ(chart.Points.size(), 1);
}

}  // namespace
}  // namespace orvane::testing

// Which ranges the cycle asks the library to keep fresh, fast chart mode's re-planning,
// edit conditions and the numbers the chart plots.
#include "PollingFixture.h"

#include "polling/ChartPoint.h"
#include "polling/EditPermission.h"

namespace orvane::testing {
namespace {

// The range request includes only the first watch (address 256, length 2), the flag byte 33
// (0x21), and the EEPROM watch at 0x10+4=20 (memory 1). The settable gauge is requested on the
// session's device 100 at 336 (0x150). Locked, formula, hide-when-off-bus, unloaded, checksum and
// passive watches are left out, and the clear comes first.
TEST_F(PollingTest, PlanningRequestsEveryActiveWatchThatReadsMemory) {
    Start();
    AddWatch(WatchType::RamValue, 0x100, 2);
    AddWatch(WatchType::RamValue, 0x110).DataRecord.Locked = true;
    AddWatch(WatchType::RamValue, 0x120).DataRecord.Reference = QStringLiteral("FORMULA");
    AddWatch(WatchType::RamValue, 0x130).DataRecord.HideWatchWhenNotOnBus = true;
    AddWatch(WatchType::RamValue, 0x140).AddressLoaded = false;
    AddWatch(WatchType::RomChecksum, 0);
    AddWatch(WatchType::Flag, 13);                      // byte 0x21
    AddWatch(WatchType::E2promValue, 0x10).ResultOffset = 4;
    TWatchModel& settable = AddWatch(WatchType::Gauge, 0x150);
    settable.DataRecord.SettableDeviceAddr = 1;
    session->Comm().SetDeviceAddr = 100;
    AddWatch(WatchType::RamButton, 0x160);              // passive
    fake.ClearCalls();

    cycle->Fill_DLL_Requests(QStringLiteral("test"));

    EXPECT_EQ(fake.Calls().filter(QStringLiteral("ksCacheRequest")),
              (QStringList{"ksCacheRequestClear", "ksCacheRequest 0 1 256 2",
                           "ksCacheRequest 0 1 33 1", "ksCacheRequest 1 1 20 1",
                           "ksCacheRequest 0 100 336 1"}));
}

// While a device search is running, neither planning call requests anything.
TEST_F(PollingTest, PlanningWaitsForADeviceSearch) {
    Start();
    AddWatch(WatchType::RamValue, 0x100);
    session->SetSearchState([] { return true; });
    fake.ClearCalls();
    cycle->Fill_DLL_Requests(QStringLiteral("test"));
    cycle->Fill_DLL_RequestsWithoutClear();
    EXPECT_TRUE(fake.Calls().filter(QStringLiteral("ksCacheRequest")).isEmpty());
}

// Only "Watch 2" is ticked, so one range is requested (0x200=512) and the count returned is 1.
TEST_F(PollingTest, FastChartModeRequestsOnlyTickedWatches) {
    Start();
    AddWatch(WatchType::RamValue, 0x100);
    AddWatch(WatchType::RamValue, 0x200);
    chart.IsMaximised = true;
    chart.Ticked << QStringLiteral("1 - Watch 2");
    cycle->SetFastGraphicUpdate(true);
    fake.ClearCalls();
    EXPECT_EQ(cycle->Fill_DLL_Requests_ForFastGraphicUpdate(), 1);
    EXPECT_EQ(fake.CallsNamed(QStringLiteral("ksCacheRequest")),
              QStringList{QStringLiteral("ksCacheRequest 0 1 512 1")});
}

// Fast chart mode re-plans every max(watches, 4) x 1.5 s.
TEST(FastChartMode, ReplansAtItsInterval) {
    struct TCase {
        int plotted;
        int intervalMs;
    };
    // Two plotted watches give max(2,4)×1.5 s=6000 ms, and ten give 15000 ms. The measured gap is
    // 100 ms longer because re-planning is only seen on the following run.
    for (const TCase c : {TCase{2, 6'000}, TCase{10, 15'000}}) {
        TPollingRig rig;
        rig.Start();
        for (int i = 0; i < c.plotted; ++i) {
            rig.AddWatch(WatchType::RamValue, 0x100 + i);
            rig.cache.Set(Ram(0x100 + i), {1});
            rig.chart.Ticked << QStringLiteral("1 - Watch %1").arg(i + 1);
        }
        rig.chart.IsMaximised = true;
        rig.chart.Count = c.plotted;
        rig.RunCycle();  // the state change: plain planning
        rig.cycle->SetFastGraphicUpdate(true);
        QList<TMonotonicMs> replans;
        const TMonotonicMs start = rig.clock.MonotonicMs();
        for (int run = 0; run < 400; ++run) {
            // The frame each run keeps the bus live, so any clear seen is a re-plan.
            rig.fake.Frame(14, 1, 0x02);  // a live bus: no automatic cache clear
            rig.fake.ClearCalls();
            rig.RunCycle();
            if (!rig.fake.CallsNamed(QStringLiteral("ksCacheRequestClear")).isEmpty())
                replans << rig.clock.MonotonicMs() - 100 - start;
        }
        ASSERT_GE(replans.size(), 3) << c.plotted;
        EXPECT_EQ(replans[2] - replans[1], c.intervalMs + 100) << c.plotted;
    }
}

// Un-maximising the chart ends fast mode, and the run re-plans with one clear.
TEST_F(PollingTest, RestoringTheChartEndsFastModeAndReplans) {
    Start();
    AddWatch(WatchType::RamValue, 0x100);
    chart.IsMaximised = true;
    RunCycle();
    cycle->SetFastGraphicUpdate(true);
    chart.IsMaximised = false;
    fake.ClearCalls();
    RunCycle();
    EXPECT_FALSE(cycle->FastGraphicUpdate());
    EXPECT_EQ(fake.CallsNamed(QStringLiteral("ksCacheRequestClear")).size(), 1);
}

// Single conditions: 0 is equal (a value of -1 allows anything), 1 is greater, 2 is smaller, 3 is
// not equal. Greater-than-50 with smaller-than-10 passes outside the band (5 and 60 but not 20).
// Smaller-than-50 with greater-than-10 passes only inside it (20).
TEST(EditCondition, FirstAndSecondConditionCombine) {
    struct TCase {
        int first, firstValue, second, secondValue, r;
        bool allowed;
    };
    const TCase cases[] = {
        {0, 5, -1, -1, 5, true},   {0, 5, -1, -1, 6, false}, {0, -1, -1, -1, 9, true},
        {1, 5, 0, 0, 6, true},     {1, 5, 0, 0, 5, false},   {2, 10, 0, 0, 9, true},
        {2, 10, 0, 0, 10, false},  {3, 5, -1, -1, 4, true},  {3, 5, -1, -1, 5, false},
        {1, 50, 2, 10, 5, true},   {1, 50, 2, 10, 20, false}, {1, 50, 2, 10, 60, true},
        {2, 50, 1, 10, 20, true},  {2, 50, 1, 10, 5, false},  {2, 50, 1, 10, 60, false},
    };
    for (const TCase& c : cases) {
        TSetData record;
        record.limitEditingFirstCondition = c.first;
        record.limitEditingFirstValue = c.firstValue;
        record.limitEditingSecondCondition = c.second;
        record.limitEditingSecondValue = c.secondValue;
        EXPECT_EQ(EditConditionHolds(record, c.r), c.allowed)
            << c.first << " " << c.firstValue << " " << c.second << " " << c.secondValue
            << " r=" << c.r;
    }
}

// The mode watch reads 3 and the set point 50 from {3,50}. Since 3<10, editing is allowed and the
// new settings are processed once.
TEST_F(PollingTest, EditingNeedsALiveValueThatMeetsTheCondition) {
    Start();
    AddWatch(WatchType::RamValue, 0x100);  // the mode the condition tests
    TWatchModel& setPoint = AddWatch(WatchType::RamValue, 0x101);
    setPoint.DataRecord.limitEditingEnabled = true;
    setPoint.DataRecord.limitEditingWatch = QStringLiteral("W1   id = 1");
    setPoint.DataRecord.limitEditingFirstCondition = 2;  // smaller than 10
    setPoint.DataRecord.limitEditingFirstValue = 10;
    setPoint.DataRecord.limitEditingSecondCondition = 0;
    cache.Set(Ram(0x100, 2), {3, 50});
    RunCycle();
    EXPECT_TRUE(setPoint.DataRecord.AlterValue);
    EXPECT_EQ(elements.Settings, 1);

    // A stale mode value revokes editing and cancels the open input dialog.
    cache.SetFresh(Ram(0x100), false);  // the mode's value is no longer live
    RunCycle();
    EXPECT_FALSE(setPoint.DataRecord.AlterValue);
    EXPECT_EQ(Cancelled, 1);

    // A fresh 12 fails the smaller-than-10 condition, and the settings are processed a second
    // time.
    cache.Set(Ram(0x100), {12});
    RunCycle();
    EXPECT_FALSE(setPoint.DataRecord.AlterValue);
    EXPECT_EQ(elements.Settings, 2);
}

// Format 0 reads " 1F" as 31, format 1 reads " 101" as 5, and format 2 reads " 15,5" as 15.5. Two
// numbers fall back to rawValue 77. Format 3, a locked watch and "--" all give -32768.
TEST(ChartNumber, ValueTextReadByFormat) {
    struct TCase {
        int format;
        const char* text;
        bool locked;
        double number;
    };
    const TCase cases[] = {
        {0, " 1F", false, 31},   {1, " 101", false, 5},    {2, " 15,5", false, 15.5},
        {2, " 1 2", false, 77},  {3, " A", false, -32768}, {2, " 15", true, -32768},
        {2, " --", false, -32768},
    };
    for (const TCase& c : cases) {
        TWatchModel watch;
        watch.DataRecord.Format = c.format;
        watch.DataRecord.Locked = c.locked;
        watch.DataRecord.rawValue = 77;
        EXPECT_EQ(ChartNumber(watch, QString::fromUtf8(c.text)), c.number) << c.text;
    }
}

}  // namespace
}  // namespace orvane::testing

// Writing an entered value: the refusals, the flag byte read afresh, the EEPROM mirror and
// the confirmation by reading back, with everything that can end a write on the way.
#include "PollingFixture.h"

#include "polling/PendingWrite.h"

#include <QRegularExpression>

namespace orvane::testing {
namespace {

// The "(500)" comes from the fixture's ShowInformation, which appends the auto-close time, so
// success is shown closing after 500 ms.
const QString kSendOk = QStringLiteral("Msg_New_Value_Send_OK (500)");
const QString kSendError = QStringLiteral("Msg_New_Value_Send_Error");
const QString kNoAddressYet =
    QStringLiteral("This watch does not have an address yet. Please try later...");

class PendingWriteTest : public PollingTest {
protected:
    // A RAM watch at 0x100 with fresh data and input enabled.
    TWatchModel& ReadyWatch(const QString& type = WatchType::RamValue, std::uint32_t address = 0x100,
                            int length = 1) {
        Start();
        TWatchModel& watch = AddWatch(type, address, length);
        const TMemoryRange range = *WatchRange(watch, bus->Addressing());
        cache.Set(range, std::vector<std::uint8_t>(static_cast<std::size_t>(length), 0x11));
        RunCycle();
        EXPECT_TRUE(cycle->InputEnabled());
        return watch;
    }
};

// Two runs are needed: one writes, and the next confirms by reading back. The library sees write,
// mask and request for memory 0, device 1, address 256 (0x100), length 1, in that order.
TEST_F(PendingWriteTest, ValueIsConfirmedByReadingItBack) {
    TWatchModel& watch = ReadyWatch();
    ASSERT_TRUE(cycle->SetNewValue(watch, QStringLiteral("55")));
    RunCycle(2);
    EXPECT_EQ(cache.Controller(Ram(0x100)), std::vector<std::uint8_t>{55});
    EXPECT_EQ(cache.ReadsQueued, std::vector<TMemoryRange>{Ram(0x100)});
    const QStringList calls = fake.Calls().filter(QRegularExpression("^ks(CacheWrite|CacheMask|Request) "));
    EXPECT_EQ(calls, (QStringList{"ksCacheWrite 0 1 256 1", "ksCacheMask 0 1 256 1",
                                  "ksRequest 0 1 256 1"}));
    EXPECT_EQ(Information, QStringList{kSendOk});
    EXPECT_TRUE(cycle->NewValue().isEmpty());
}

// With writes refused the controller keeps 0x11, so the read-back differs and the send error box
// appears. No success message is shown.
TEST_F(PendingWriteTest, RefusedWriteIsReportedWhenTheControllerKeepsItsValue) {
    TWatchModel& watch = ReadyWatch();
    cache.RefuseWrites = true;
    boxes.Answer(mrOk);  // the send error
    cycle->SetNewValue(watch, QStringLiteral("55"));
    RunCycle(2);
    EXPECT_EQ(boxes.Shown, QStringList{kSendError});
    EXPECT_TRUE(Information.isEmpty());
}

// A read answered before the write reached the controller shows the old value; only an
// answer to a read queued after the write frames left decides.
TEST_F(PendingWriteTest, EarlyAnswerWithTheOldValueDoesNotFailTheWrite) {
    TWatchModel& watch = ReadyWatch();
    cache.RefuseWrites = true;  // the write is still queued
    fake.ItemsInQueue = 2;
    cycle->SetNewValue(watch, QStringLiteral("55"));
    RunCycle();
    EXPECT_TRUE(boxes.Shown.isEmpty());
    EXPECT_TRUE(cycle->WriteInFlight());
    cache.Memory(kMemoryRam, kDevice).Controller[0x100] = 55;  // now it went out
    fake.ItemsInQueue = 0;
    RunCycle(2);
    EXPECT_EQ(Information, QStringList{kSendOk});
    EXPECT_TRUE(boxes.Shown.isEmpty());
}

// One queued item delays the verdict. After it drains, the refused write is reported as an error.
TEST_F(PendingWriteTest, NackedWriteFailsOnceTheQueueHasDrained) {
    TWatchModel& watch = ReadyWatch();
    cache.RefuseWrites = true;
    fake.ItemsInQueue = 1;
    boxes.Answer(mrOk);  // the send error
    cycle->SetNewValue(watch, QStringLiteral("55"));
    RunCycle();
    fake.ItemsInQueue = 0;
    RunCycle(2);
    EXPECT_EQ(boxes.Shown, QStringList{kSendError});
}

// One baud rate and the read-back time limit it should get.
struct TLimitCase {
    int baud;
    TMonotonicMs limitMs;
};

class WriteTimeLimitTest : public PendingWriteTest, public ::testing::WithParamInterface<TLimitCase> {};

// After the first run writes at t0, limit/100-1 runs follow. At 9600 that is 29 runs reaching
// t0+2900 with no box, and the next run at t0+3000 fails. At 1200 the same happens at 10000 ms.
TEST_P(WriteTimeLimitTest, UnansweredReadBackFailsAtTheLimit) {
    TWatchModel& watch = ReadyWatch();
    session->Comm().Baudrate = GetParam().baud;
    cache.AnswerReads = false;
    boxes.Answer(mrOk);  // the send error
    cycle->SetNewValue(watch, QStringLiteral("55"));
    RunCycle();  // written at t0, then 100 ms per run
    RunCycle(static_cast<int>(GetParam().limitMs / 100) - 1);
    EXPECT_TRUE(boxes.Shown.isEmpty());
    RunCycle();
    EXPECT_EQ(boxes.Shown, QStringList{kSendError});
}

INSTANTIATE_TEST_SUITE_P(Baud, WriteTimeLimitTest,
                         ::testing::Values(TLimitCase{9600, 3000}, TLimitCase{19200, 3000},
                                           TLimitCase{1200, 10000}));

// Each case checks the single byte written. 0xFF with bit 2 cleared gives 0xFB. A stale cached
// 0x00 is ignored in favour of the controller's 0xF0, so setting bit 2 writes 0xF4. A bit that is
// already set is still written once, as 0x04.
TEST(FlagWrite, BitChangesInTheByteReadAfresh) {
    struct TFlagCase {
        const char* name;
        std::uint8_t cached;
        bool fresh;
        std::uint8_t controller;
        QString value;
        std::uint8_t written;
    };
    const TFlagCase cases[] = {
        {"fresh", 0xFF, true, 0xFF, "0", 0xFB},
        {"stale cache, controller moved on", 0x00, false, 0xF0, "1", 0xF4},
        {"set bit kept set", 0x04, true, 0x04, "1", 0x04},
    };
    for (const TFlagCase& c : cases) {
        SCOPED_TRACE(c.name);
        TPollingRig rig;
        rig.Start();
        TWatchModel& flag = rig.AddWatch(WatchType::Flag, 10);  // byte 0x21, bit 2
        // The first run sees fresh data so input becomes enabled. Freshness is then set to the
        // case's value before the write.
        rig.cache.Set(Ram(0x21), {c.cached}, c.fresh);
        rig.cache.Memory(kMemoryRam, kDevice).Controller[0x21] = c.controller;
        rig.cache.SetFresh(Ram(0x21), true);
        rig.RunCycle();
        rig.cache.SetFresh(Ram(0x21), c.fresh);
        rig.cycle->SetNewValue(flag, c.value);
        rig.RunCycle(3);
        ASSERT_EQ(rig.cache.Writes.size(), 1u);
        EXPECT_EQ(rig.cache.Writes[0].second, std::vector<std::uint8_t>{c.written});
        EXPECT_EQ(rig.Information, QStringList{kSendOk});
    }
}

// With reads unanswered the flag byte never arrives. Over 31 runs (3.1 s) nothing is written and
// the send error is shown.
TEST_F(PendingWriteTest, FlagByteThatNeverArrivesIsNotWritten) {
    TWatchModel& flag = ReadyWatch(WatchType::FlagButton, 10);
    cache.AnswerReads = false;
    boxes.Answer(mrOk);  // the send error
    cycle->SetNewValue(flag, QStringLiteral("1"));
    RunCycle(31);
    EXPECT_TRUE(cache.Writes.empty());
    EXPECT_EQ(boxes.Shown, QStringList{kSendError});
}

// Each lambda breaks one precondition: an unloaded address, an unconfirmed device checksum, or
// address 0xFFFF. Every one ends in the "no address yet" box, no write and a cleared value.
TEST(WriteRefusal, WritesNeedAResolvedAddressOfAConfirmedDevice) {
    const std::function<void(TPollingRig&, TWatchModel&)> refusals[] = {
        [](TPollingRig&, TWatchModel& w) { w.AddressLoaded = false; },
        [](TPollingRig& rig, TWatchModel&) { rig.devices[kDevice].ChecksumChecked = false; },
        [](TPollingRig&, TWatchModel& w) { w.DataRecord.Address = 0xFFFF; },
    };
    for (const auto& refuse : refusals) {
        TPollingRig rig;
        rig.Start();
        TWatchModel& button = rig.AddWatch(WatchType::RamButton, 0x100, 2);
        rig.RunCycle();
        refuse(rig, button);
        rig.cycle->SetNewValue(button, QStringLiteral("5"));
        rig.RunCycle();
        EXPECT_TRUE(rig.cache.Writes.empty());
        EXPECT_EQ(rig.boxes.Shown, QStringList{kNoAddressYet});
        EXPECT_TRUE(rig.cycle->NewValue().isEmpty());
        // The clock synchronisation's own write is dropped without a box (nobody asked).
        rig.boxes.Shown.clear();
        // RunClockSync hands this value over once, for the next run only.
        rig.ClockWrite = TPollingHost::TClockValue{&button, QStringLiteral("6")};
        rig.RunCycle();
        EXPECT_TRUE(rig.cache.Writes.empty());
        EXPECT_TRUE(rig.boxes.Shown.isEmpty());
        EXPECT_TRUE(rig.cycle->NewValue().isEmpty());
    }
}

// The internal bus address marks a pseudo device. Success is reported without any ksRequest
// read-back.
TEST_F(PendingWriteTest, PseudoDeviceIsWrittenWithoutReadingBack) {
    Start();
    TWatchModel& button = AddWatch(WatchType::RamButton, 0);
    button.DataRecord.BusAddress = ksBusAddrInternal;
    RunCycle();
    cycle->SetNewValue(button, QStringLiteral("7"));
    RunCycle();
    EXPECT_EQ(Information, QStringList{kSendOk});
    EXPECT_TRUE(fake.CallsNamed(QStringLiteral("ksRequest")).isEmpty());
}

// A RAM-table address is the table begin plus the EEPROM address (5→0x105). XRAM first subtracts
// the offset 0x20, so 0x25→0x1005. A range whose last byte reaches the end (0xFF+2 ends at 0x200,
// 0x11F+2 at 0x1100) is not mirrored, and neither is one landing on the begin itself (0→0x100,
// 0x20→0x1000).
TEST(EepromMirror, OnlyARangeWhollyInsideTheTableIsMirrored) {
    TDeviceRecord device;
    device.E2promRamTableBegin = 0x100;
    device.E2promRamTableEnd = 0x200;
    device.E2promXRamTableBegin = 0x1000;
    device.E2promXRamTableEnd = 0x1100;
    device.E2promXRamTableOffset = 0x20;
    struct TCase {
        std::uint32_t address;
        int length;
        bool xram;
        std::optional<std::uint32_t> mirrored;
    };
    const TCase cases[] = {
        {5, 1, false, 0x105},          {0, 1, false, std::nullopt},   {0xFE, 2, false, 0x1FE},
        {0xFF, 2, false, std::nullopt}, {0x100, 1, false, std::nullopt},
        {0x25, 4, true, 0x1005},       {0x20, 1, true, std::nullopt}, {0x11E, 2, true, 0x10FE},
        {0x11F, 2, true, std::nullopt},
    };
    for (const TCase& c : cases) {
        const auto mirror =
            EepromMirrorRange({kMemoryEeprom, kDevice, c.address, c.length}, c.xram, device);
        EXPECT_EQ(mirror ? std::optional(mirror->Address) : std::nullopt, c.mirrored)
            << c.address << "+" << c.length;
        if (mirror) {
            EXPECT_EQ(mirror->MemoryType, c.xram ? kMemoryXRam : kMemoryRam);
        }
    }
    // An end of -1 disables the RAM table.
    device.E2promRamTableEnd = -1;
    EXPECT_FALSE(EepromMirrorRange({kMemoryEeprom, kDevice, 5, 1}, false, device));
}

// The first write goes to the EEPROM. The second puts the same byte 9 at the mirror, 0x100+5.
TEST_F(PendingWriteTest, EepromParameterIsAlsoWrittenToItsRamMirror) {
    TWatchModel& parameter = ReadyWatch(WatchType::E2promValue, 5);
    devices[kDevice].E2promRamTableBegin = 0x100;
    devices[kDevice].E2promRamTableEnd = 0x200;
    cycle->SetNewValue(parameter, QStringLiteral("9"));
    RunCycle();
    ASSERT_EQ(cache.Writes.size(), 2u);
    EXPECT_EQ(cache.Writes[1].first, Ram(0x105));
    EXPECT_EQ(cache.Writes[1].second, std::vector<std::uint8_t>{9});
}

// After ElementRemoved the write ends with no box and no message, even over 40 runs (4 s).
TEST_F(PendingWriteTest, DeletedElementDropsItsWriteSilently) {
    TWatchModel& watch = ReadyWatch();
    cache.AnswerReads = false;
    cycle->SetNewValue(watch, QStringLiteral("55"));
    RunCycle();
    cycle->ElementRemoved(watch);
    RunCycle(40);
    EXPECT_TRUE(cycle->NewValue().isEmpty());
    EXPECT_TRUE(boxes.Shown.isEmpty());
    EXPECT_TRUE(Information.isEmpty());
}

// Stopping communication shows the send error at once, with no further run.
TEST_F(PendingWriteTest, StoppingCommunicationEndsTheWaitWithAnError) {
    TWatchModel& watch = ReadyWatch();
    cache.AnswerReads = false;
    cycle->SetNewValue(watch, QStringLiteral("55"));
    RunCycle();
    session->StopCommunication();
    EXPECT_EQ(boxes.Shown, QStringList{kSendError});
    EXPECT_FALSE(cycle->WriteInFlight());
    EXPECT_TRUE(cycle->NewValue().isEmpty());
}

// The second watch has no address, which keeps input disabled. The value is held for 100 runs (10
// s) and dropped with an error on the next run, never written.
TEST_F(PendingWriteTest, ValueWaitingWhileInputIsDisabledIsDroppedAfterTenSeconds) {
    TWatchModel& watch = ReadyWatch();
    TWatchModel& missing = AddWatch(WatchType::RamValue, 0x300);
    missing.AddressLoaded = false;
    RunCycle();
    ASSERT_FALSE(cycle->InputEnabled());
    boxes.Answer(mrOk);  // the send error
    cycle->SetNewValue(watch, QStringLiteral("55"));
    RunCycle(100);
    EXPECT_EQ(cycle->NewValue(), QStringLiteral("55"));
    RunCycle();
    EXPECT_TRUE(cycle->NewValue().isEmpty());
    EXPECT_EQ(boxes.Shown, QStringList{kSendError});
    EXPECT_TRUE(cache.Writes.empty());
}

// A second value is refused while the first is in flight, and the first stays.
TEST_F(PendingWriteTest, NewValueWaitsWhileAWriteIsInFlight) {
    TWatchModel& watch = ReadyWatch();
    cache.AnswerReads = false;
    cycle->SetNewValue(watch, QStringLiteral("55"));
    RunCycle();
    EXPECT_FALSE(cycle->SetNewValue(watch, QStringLiteral("56")));
    EXPECT_EQ(cycle->NewValue(), QStringLiteral("55"));
}

// OffsetXRef carries no readable id, so the offset formula fails. Answering yes to the stop
// question stops communication, which turns the update timer off.
TEST_F(PendingWriteTest, OffsetFormulaFailureAsksWhetherToStop) {
    TWatchModel& watch = ReadyWatch();
    watch.DataRecord.FormulaOffset = QStringLiteral("x+1");
    watch.DataRecord.OffsetXRef = QStringLiteral("W1   id = one");  // no ID: unreadable
    cycle->SetNewValue(watch, QStringLiteral("55"));
    boxes.Answer(mrYes);
    RunCycle();
    EXPECT_EQ(boxes.Shown, QStringList{QStringLiteral("Msg_Error_Formula_Stop")});
    EXPECT_TRUE(cache.Writes.empty());
    EXPECT_FALSE(UpdateTimer);  // communication stopped
}

}  // namespace
}  // namespace orvane::testing

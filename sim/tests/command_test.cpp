// Device commands and their effects on a controller.
#include <gtest/gtest.h>

#include <array>

#include "bus_fixture.h"

namespace orvane::sim {
namespace {

using testing::BusFixture;

// Drives one controller at 0x64 through the PC at 0x0E on a simulated bus, and checks what device
// commands, test-mode output frames, lock mode and XRAM write limits leave in its memories. The
// fixture seeds EEPROM and flash around a cold start. Each test sends frames through BusFixture,
// then advances virtual time so the controller can answer or finish delayed work. The clock tests
// instead drive a bare ControllerCore, calling tick and handle with explicit times and reading the
// six clock bytes from RAM.
constexpr std::uint8_t kPc = 0x0E;
constexpr std::uint8_t kAddress = 0x64;

// fixture is declared before controller, so it is built first and is ready when the constructor's
// addController call runs.
class CommandTest : public ::testing::Test {
protected:
    // Seeds three factory bytes at EEPROM 0x20 and five history bytes, takes that EEPROM as the
    // factory image, then cold-starts. The flash record goes to 0x8000, inside the error log
    // section config() sets, and is written only after the cold start; it gives the
    // history-clearing test a record to erase.
    CommandTest() : controller(fixture.bus.addController(config())) {
        ControllerCore& core = controller.core();
        const Bytes factory{0x10, 0x20, 0x30};
        core.memories().write(MemoryType::Eeprom, 0x20, factory);
        const Bytes history{5, 4, 3, 2, 1};
        core.memories().write(MemoryType::Eeprom, layout().historyBegin, history);
        core.setFactoryEeprom(core.memories().area(MemoryType::Eeprom));
        core.coldStart();
        const Bytes record{0x01, 0x00, 0xAA};
        core.memories().write(MemoryType::Flash, 0x8000, record);
    }

    // The error log is version 1, begins at flash 0x8000, spans 0x1000 bytes and has 16-byte
    // records, so 0x8000 to 0x8FFF is the range the history test expects erased.
    static ControllerConfig config() {
        ControllerConfig config;
        config.address = kAddress;
        config.errorLog = {1, 0x8000, 0x1000, 16};
        return config;
    }

    // Always reads the layout of the fixture's controller; the tests that add a second controller
    // start its config from config(), so the same addresses apply to it.
    const VariableLayout& layout() const { return controller.core().config().layout; }
    Bytes& ram() { return controller.core().memories().area(MemoryType::Ram); }
    Bytes& eeprom() { return controller.core().memories().area(MemoryType::Eeprom); }

    // Sends a frame from the PC and runs until the controller had time to answer.
    void pcSends(std::uint8_t obj, Bytes data) {
        // The predicate never holds, so runUntil simply advances virtual time by 300 ms.
        fixture.pcSends(Frame{kAddress, kPc, obj, std::move(data)});
        fixture.runUntil([] { return false; }, millis(300));
    }
    void command(std::uint8_t code) { pcSends(code::Command, {code}); }

    BusFixture fixture;
    Controller& controller;
};

// With every bit of bitArea set, the expected value shows that the command clears only lockoutBit
// and keeps the other seven bits.
TEST_F(CommandTest, ResetLockoutClearsTheErrorAndItsFlag) {
    ram()[layout().lockoutError] = 12;
    ram()[layout().bitArea] = 0xFF;
    command(0x0F);
    EXPECT_EQ(ram()[layout().lockoutError], 0);
    EXPECT_EQ(ram()[layout().bitArea], 0xFF & ~(1 << layout().lockoutBit));
}

// The history bytes the constructor seeded must read zero both in EEPROM and at the same offset
// inside the RAM table, and the whole error log range that held the flash record must be back to
// 0xFF.
TEST_F(CommandTest, ClearHistoryZeroesCountersAndErasesLogs) {
    command(0x50);
    for (std::size_t i = 0; i < layout().historyLength; ++i) {
        EXPECT_EQ(eeprom()[layout().historyBegin + i], 0);
        EXPECT_EQ(ram()[layout().ramTableBegin + layout().historyBegin + i], 0);
    }
    const Bytes& flash = controller.core().memories().area(MemoryType::Flash);
    EXPECT_TRUE(std::all_of(flash.begin() + 0x8000, flash.begin() + 0x9000,
                            [](std::uint8_t b) { return b == 0xFF; }));
}

TEST_F(CommandTest, RestoreDefaultBringsBackFactoryParametersExceptProtected) {
    eeprom()[0x05] = 0x99;  // protected area
    // The address 0x0020 is sent high byte first; the ASSERT makes sure 0x20 differs from its
    // factory value 0x10 before the restore.
    pcSends(code::WriteEeprom, {0x00, 0x20, 0xEE});
    ASSERT_EQ(eeprom()[0x20], 0xEE);
    eeprom()[0x05] = 0x99;
    // 0x05 was set after the factory image was taken, so a restore that rewrote it would lose
    // 0x99; 0x20 and its RAM table copy, in contrast, must return to 0x10.
    command(0x6A);
    EXPECT_EQ(eeprom()[0x20], 0x10);
    EXPECT_EQ(ram()[layout().ramTableBegin + 0x20], 0x10);
    EXPECT_EQ(eeprom()[0x05], 0x99);
}

TEST_F(CommandTest, RebootAnswersThenFallsSilentAndStartsCold) {
    ram()[layout().lockoutError] = 7;
    ram()[0xA00] = 0x55;
    Bytes& xram = controller.core().memories().area(MemoryType::Xram);
    xram[0xF00] = 0x55;
    eeprom()[0x401] = 0x66;  // mirrored at XRAM 0x801 by the next cold start
    // Sent directly rather than through pcSends, so the test can wait for the request and its
    // answer and check that the answer echoes the command byte.
    fixture.pcSends(Frame{kAddress, kPc, code::Command, {0xF0}});
    ASSERT_TRUE(fixture.waitForFrames(2));
    EXPECT_EQ(fixture.last(), (Frame{kPc, kAddress, 0x28, {0xF0}}));
    // Silent for two seconds: a request now goes unanswered.
    fixture.pcSends(Frame{kAddress, kPc, code::ReadGroup, {}});
    // The one frame awaited is the request itself; no answer follows within 500 ms.
    ASSERT_TRUE(fixture.waitForFrames(1));
    EXPECT_FALSE(fixture.waitForFrames(1, millis(500)));
    // Runs on past the silence. RAM 0xA00 is cleared, while lockoutError still holds 7 after the
    // cold start.
    fixture.runUntil([] { return false; }, millis(2000));
    EXPECT_EQ(ram()[0xA00], 0);
    EXPECT_EQ(ram()[layout().lockoutError], 7);
    // XRAM is volatile as well: cleared, and its table filled from EEPROM.
    EXPECT_EQ(xram[0xF00], 0);
    EXPECT_EQ(xram[layout().xramTableBegin + 1], 0x66);
    // Once the silence is over, the same request is answered again.
    fixture.pcSends(Frame{kAddress, kPc, code::ReadGroup, {}});
    ASSERT_TRUE(fixture.waitForFrames(2));
    EXPECT_EQ(fixture.last().obj, 0x0C);
}

TEST_F(CommandTest, TestModeAppliesOutputFramesWhileItsLeaseRuns) {
    const std::uint16_t tag = layout().testModeTag;
    // Writes the sequence byte and the outputs byte at the XRAM tag address, which is sent high
    // byte first.
    const auto outputFrame = [&](std::uint8_t sequence, std::uint8_t outputs) {
        pcSends(code::WriteXram, {static_cast<std::uint8_t>(tag >> 8),
                                  static_cast<std::uint8_t>(tag), sequence, outputs});
    };
    const Bytes& xram = controller.core().memories().area(MemoryType::Xram);
    outputFrame(0xAA, 0x01);
    EXPECT_EQ(xram[tag + 1], 0x00) << "ignored without test mode";
    command(0x40);
    EXPECT_EQ(ram()[layout().testModeActive], 1);
    // 0xAA and then 0x55 follow the order nextTestModeSequence produces, so both frames are stored
    // and no mismatch is counted.
    outputFrame(0xAA, 0x01);
    outputFrame(0x55, 0x03);
    EXPECT_EQ(xram[tag], 0x55);
    EXPECT_EQ(xram[tag + 1], 0x03);
    EXPECT_EQ(ram()[layout().testModeMismatches], 0);
    // After 0x55 the sequence expects 0x9E; sending 0x4F, the value that comes after 0x9E, counts
    // one mismatch.
    outputFrame(0x4F, 0x07);  // 0x9E expected
    EXPECT_EQ(ram()[layout().testModeMismatches], 1);
    // The lease runs out 12 s after the last enable.
    fixture.runUntil([] { return false; }, millis(12000));
    EXPECT_EQ(ram()[layout().testModeActive], 0);
}

// Pins the first six values from 0xAA; the test-mode test relies on the first four.
TEST(TestModeSequence, RunsThroughTheShiftRegister) {
    std::uint8_t sequence = 0xAA;
    Bytes seen;
    for (int i = 0; i < 6; ++i) {
        seen.push_back(sequence);
        sequence = nextTestModeSequence(sequence);
    }
    EXPECT_EQ(seen, (Bytes{0xAA, 0x55, 0x9E, 0x4F, 0x93, 0xFD}));
}

// In lock mode a PC writes once RL_PC_ADDR names it, or within 60 s of its unlock command,
// which every locked controller understands whether it lists it or not; a cold start ends
// both.
TEST_F(CommandTest, LockModeNeedsThePcAddressOrAnUnlockUntilTheNextColdStart) {
    // locked starts as a copy of config(), so layout() addresses apply to it; its command list
    // holds only 0xF0.
    ControllerConfig locked = config();
    locked.address = 0x65;
    locked.lockMode = true;
    locked.commands = {0xF0};
    Controller& other = fixture.bus.addController(locked);
    // Sends to 0x65 and returns the object code of the newest frame once the request and its
    // answer have been seen.
    const auto ask = [&](std::uint8_t obj, Bytes data) {
        fixture.pcSends(Frame{0x65, kPc, obj, std::move(data)});
        fixture.waitForFrames(2);
        return fixture.last().obj;
    };
    const auto write = [&](std::uint16_t address, std::uint8_t value) {
        return ask(code::WriteRam, {static_cast<std::uint8_t>(address >> 8),
                                    static_cast<std::uint8_t>(address), value});
    };
    // The reboot must be acknowledged with 0x28; the 2100 ms wait runs past the silence, so the
    // next request meets the restarted controller.
    const auto coldStart = [&] {
        ASSERT_EQ(ask(code::Command, {0xF0}), 0x28);
        fixture.runUntil([] { return false; }, millis(2100));
    };
    EXPECT_EQ(write(0xA00, 1), code::Nack);
    // Writing kPc into pcAddress is accepted even while locked, and after it plain writes are
    // accepted and stored.
    EXPECT_EQ(write(layout().pcAddress, kPc), 0x04);
    EXPECT_EQ(write(0xA00, 1), 0x04);
    EXPECT_EQ(other.core().memories().area(MemoryType::Ram)[0xA00], 1);
    coldStart();
    EXPECT_EQ(write(0xA00, 2), code::Nack) << "the cold start cleared RL_PC_ADDR";
    // 0x5A is accepted although commands lists only 0xF0.
    EXPECT_EQ(ask(code::Command, {0x5A}), 0x28);
    EXPECT_EQ(write(0xA00, 2), 0x04);
    coldStart();
    EXPECT_EQ(write(0xA00, 3), code::Nack) << "the cold start ended the unlock";
    // The value 2, written under the unlock, was stored and then cleared by the second cold start.
    EXPECT_EQ(other.core().memories().area(MemoryType::Ram)[0xA00], 0);
}

// The test-mode tag takes a whole output frame (the sequence number and 32 outputs) however
// small the controller's XRAM write limit is; elsewhere the limit holds.
TEST_F(CommandTest, TestModeTagTakesAWholeOutputFrameWhateverTheWriteLimit) {
    // Only the third writeLimit entry is set, and the 0x300 cases show it bounds XRAM writes: 8
    // bytes pass, 9 are refused.
    ControllerConfig limited = config();
    limited.address = 0x65;
    limited.writeLimit = {0, 0, 8, 0};
    Controller& other = fixture.bus.addController(limited);
    const std::uint16_t tag = layout().testModeTag;
    // The payload is the big-endian address followed by length bytes of 0x81; the lambda returns
    // the object code of the last frame.
    const auto writeXram = [&](std::uint16_t address, std::size_t length) {
        Bytes data{static_cast<std::uint8_t>(address >> 8), static_cast<std::uint8_t>(address)};
        data.resize(2 + length, 0x81);
        fixture.pcSends(Frame{0x65, kPc, code::WriteXram, std::move(data)});
        fixture.waitForFrames(2);
        return fixture.last().obj;
    };
    // Turns test mode on first. At the tag, 33 bytes (the sequence byte plus 32 outputs) exceed
    // the limit of 8 yet are accepted, and the last byte lands at tag + 32; 34 bytes are refused.
    fixture.pcSends(Frame{0x65, kPc, code::Command, {0x40}});
    fixture.waitForFrames(2);
    EXPECT_EQ(writeXram(tag, 33), 0x14);
    EXPECT_EQ(other.core().memories().area(MemoryType::Xram)[tag + 32], 0x81);
    EXPECT_EQ(writeXram(tag, 34), code::Nack);
    EXPECT_EQ(writeXram(0x300, 9), code::Nack);
    EXPECT_EQ(writeXram(0x300, 8), 0x14);
}

}  // namespace
}  // namespace orvane::sim

namespace orvane::sim {
namespace {

TEST(Clock, RunsInItsRamVariablesWithCarries) {
    struct Case {
        std::array<int, 6> start;
        int seconds;
        Bytes expected;  // year - 2000, month, day, hour, minute, second
    };
    // The cases cross a leap day in 2024, the end of February in 2023 and a year end, and add 3661
    // s, which is one hour, one minute and one second.
    const Case cases[] = {
        {{2024, 2, 28, 23, 59, 59}, 2, {24, 2, 29, 0, 0, 1}},
        {{2023, 2, 28, 23, 59, 59}, 1, {23, 3, 1, 0, 0, 0}},
        {{2025, 12, 31, 23, 59, 58}, 3, {26, 1, 1, 0, 0, 1}},
        {{2025, 6, 10, 8, 0, 0}, 3661, {25, 6, 10, 9, 1, 1}},
    };
    for (const Case& c : cases) {
        ControllerCore core(ControllerConfig{});
        core.setClock(c.start[0], c.start[1], c.start[2], c.start[3], c.start[4], c.start[5], 0);
        // tick takes the current virtual time, as the increasing values in the seconds test show;
        // here that time equals the elapsed seconds times 1000 ms.
        core.tick(millis(1000) * c.seconds);
        auto clock = core.memories().read(MemoryType::Ram, core.config().layout.rtcYear, 6);
        ASSERT_TRUE(clock);
        EXPECT_EQ(Bytes(clock->begin(), clock->end()), c.expected) << c.start[0];
    }
}

// Returns the six clock bytes starting at rtcYear, or an empty vector if the read fails.
Bytes clockOf(const ControllerCore& core) {
    const auto clock = core.memories().read(MemoryType::Ram, core.config().layout.rtcYear, 6);
    return clock ? Bytes(clock->begin(), clock->end()) : Bytes{};
}

// Builds a WriteRam frame from the PC at 0x0E to rtcYear + field, with the address high byte first
// ahead of the values.
Frame clockWrite(const ControllerCore& core, std::uint16_t field, Bytes values) {
    const auto at = static_cast<std::uint16_t>(core.config().layout.rtcYear + field);
    values.insert(values.begin(),
                  {static_cast<std::uint8_t>(at >> 8), static_cast<std::uint8_t>(at)});
    return Frame{core.config().address, 0x0E, code::WriteRam, std::move(values)};
}

// Values the PC writes out of range are set to the nearest valid ones.
TEST(Clock, CorrectsWhatThePcWritesOutOfRange) {
    struct Case {
        Bytes written;  // year - 2000, month, day, hour, minute, second
        Bytes expected;
    };
    // Each field is clamped on its own: month 13 goes to 12, day 40 to 31, hour 25 to 23, and
    // minute 61 and second 77 to 59. Zero month and day rise to 1. Day 30 in February 2024 drops
    // to 29, day 29 in February 2023 to 28, and 31 April to 30.
    const Case cases[] = {
        {{24, 13, 40, 25, 61, 77}, {24, 12, 31, 23, 59, 59}},
        {{25, 0, 0, 12, 0, 0}, {25, 1, 1, 12, 0, 0}},
        {{24, 2, 30, 0, 0, 0}, {24, 2, 29, 0, 0, 0}},
        {{23, 2, 29, 0, 0, 0}, {23, 2, 28, 0, 0, 0}},
        {{25, 4, 31, 23, 59, 59}, {25, 4, 30, 23, 59, 59}},
    };
    for (const Case& c : cases) {
        ControllerCore core(ControllerConfig{});
        core.setClock(2025, 6, 10, 8, 0, 0, 0);
        ASSERT_TRUE(core.handle(clockWrite(core, 0, c.written), millis(10)));
        EXPECT_EQ(clockOf(core), c.expected);
    }
}

// The seconds byte restarts the second: the next tick comes a whole second after the write.
TEST(Clock, WritingTheSecondsStartsTheNextSecondAfresh) {
    // At 1700 ms the clock is 700 ms into its second. Writing 30 moves the next step to 2700 ms,
    // so the clock still reads 30 at 2699 ms.
    ControllerCore core(ControllerConfig{});
    core.setClock(2025, 6, 10, 8, 0, 0, 0);
    core.tick(millis(1700));
    ASSERT_TRUE(core.handle(clockWrite(core, 5, {30}), millis(1700)));
    core.tick(millis(2699));
    EXPECT_EQ(clockOf(core).back(), 30);
    core.tick(millis(2700));
    EXPECT_EQ(clockOf(core).back(), 31);
    // A minute written alone keeps the phase.
    ASSERT_TRUE(core.handle(clockWrite(core, 4, {5}), millis(3000)));
    core.tick(millis(3700));
    EXPECT_EQ(clockOf(core), (Bytes{25, 6, 10, 8, 5, 32}));
}

}  // namespace
}  // namespace orvane::sim

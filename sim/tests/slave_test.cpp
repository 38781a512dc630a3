// A slave controller answering a PC: every request code, ranges, NACK rules and timing.
#include <gtest/gtest.h>

#include "bus_fixture.h"

namespace orvane::sim {
namespace {

using testing::BusFixture;

// Drives one slave controller at kSlave on a BusFixture bus, with the PC at kPc sending requests
// and taking the next frame after its own echo as the answer. SlaveTest seeds RAM at 0x80 and
// flash at 0x10000 before each test. ask() returns that answer, and memory() reads the slave's
// memories back so writes can be checked. Subclasses pass a changed slaveConfig to the second
// constructor to turn on auto-mirror, or a read-only EEPROM range with a write time per byte.
// Answers are compared as whole frames, so a wrong code and wrong data both fail.
constexpr std::uint8_t kPc = 0x0E;
constexpr std::uint8_t kSlave = 0x64;

ControllerConfig slaveConfig() {
    ControllerConfig config;
    config.address = kSlave;
    config.checksum = 0x0000ABCD;
    config.group = 0x0101;
    // Only these bytes are accepted by the command request 0x27; any other, such as 0x10, gets a
    // NACK.
    config.commands = {0x0F, 0x30, 0x40, 0x41, 0x50, 0x5A, 0x6A, 0xF0};
    config.errorLog = {1, 0x8000, 0x1000, 16};
    return config;
}

class SlaveTest : public ::testing::Test {
protected:
    SlaveTest() : SlaveTest(slaveConfig()) {}
    // slave refers to a controller held by fixture.bus, so fixture must stay declared above slave
    // to be built first.
    explicit SlaveTest(ControllerConfig config) : slave(fixture.bus.addController(config)) {
        Memories& memories = slave.core().memories();
        const Bytes ram{0x12, 0x34};
        memories.write(MemoryType::Ram, 0x80, ram);
        const Bytes flash{0xDE, 0xAD, 0xBE, 0xEF};
        memories.write(MemoryType::Flash, 0x10000, flash);
    }

    // The PC sends a request; returns the next frame on the line after its echo.
    std::optional<Frame> ask(const Frame& request) {
        fixture.pcSends(request);
        // The first new frame must be the request's own echo; anything else counts as no answer.
        if (!fixture.waitForFrames(1) || fixture.last() != request) {
            return std::nullopt;
        }
        // No frame within 500 ms, as for broadcasts or frames that are ignored, gives nullopt.
        if (!fixture.waitForFrames(1, millis(500))) {
            return std::nullopt;
        }
        return fixture.last();
    }

    Bytes memory(MemoryType type, std::size_t address, std::size_t length) {
        auto bytes = slave.core().memories().read(type, address, length);
        // A range the memories cannot read comes back as empty bytes, so a comparison with it
        // fails rather than throwing.
        return bytes ? Bytes(bytes->begin(), bytes->end()) : Bytes{};
    }

    BusFixture fixture;
    Controller& slave;
};

Frame request(std::uint8_t obj, Bytes data) {
    return Frame{kSlave, kPc, obj, std::move(data)};
}

Frame answer(std::uint8_t obj, Bytes data = {}) {
    return Frame{kPc, kSlave, obj, std::move(data)};
}

TEST_F(SlaveTest, AnswersEveryRequestCode) {
    struct Case {
        const char* what;
        Frame request;
        Frame expected;
    };
    const Frame nack = answer(code::Nack);
    // Read requests hold a two-byte address and a two-byte length, high byte first: {0x0F, 0xFF,
    // 0x00, 0x01} reads one byte at 0x0FFF, the last RAM byte, while a length of 2 there runs past
    // the end and gets a NACK. Flash reads use three bytes each, so {0x00, 0x01, 0x00, 0x00, 0x00,
    // 0x04} reads 4 bytes at 0x10000. Each answer code is the request code plus one.
    const Case cases[] = {
        {"checksum", request(0x09, {}), answer(0x0A, {0x00, 0x00, 0xAB, 0xCD})},
        {"group", request(0x0B, {}), answer(0x0C, {0x01, 0x01})},
        {"ram", request(0x01, {0x00, 0x80, 0x00, 0x02}), answer(0x02, {0x12, 0x34})},
        {"group bytes in ram", request(0x01, {0x00, 0xFE, 0x00, 0x02}), answer(0x02, {1, 1})},
        {"read of length 0", request(0x01, {0x00, 0x80, 0x00, 0x00}), answer(0x02)},
        {"ram end", request(0x01, {0x0F, 0xFF, 0x00, 0x01}), answer(0x02, {0x00})},
        {"ram past end", request(0x01, {0x0F, 0xFF, 0x00, 0x02}), nack},
        {"malformed read", request(0x01, {0x00, 0x80}), nack},
        {"eeprom", request(0x05, {0x07, 0xFF, 0x00, 0x01}), answer(0x06, {0xFF})},
        {"eeprom past end", request(0x05, {0x08, 0x00, 0x00, 0x01}), nack},
        {"xram", request(0x11, {0x0F, 0xFE, 0x00, 0x02}), answer(0x12, {0, 0})},
        {"xeeprom past end", request(0x15, {0x04, 0x00, 0x00, 0x01}), nack},
        {"flash", request(0x19, {0x00, 0x01, 0x00, 0x00, 0x00, 0x04}),
         answer(0x1A, {0xDE, 0xAD, 0xBE, 0xEF})},
        {"flash past end", request(0x19, {0x00, 0x04, 0x00, 0x00, 0x00, 0x01}), nack},
        {"command", request(0x27, {0x0F}), answer(0x28, {0x0F})},
        {"unsupported command", request(0x27, {0x10}), nack},
        {"empty command", request(0x27, {}), nack},
        {"loader enable", request(0x21, {}), nack},
        {"read error", request(0x61, {}), nack},
        {"eeprom checksum", request(0x0D, {}), nack},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ask(c.request), c.expected) << c.what;
    }
}

TEST_F(SlaveTest, ChecksumAnswerIsTheExactFrame) {
    fixture.pcSends(request(0x09, {}));
    ASSERT_TRUE(fixture.waitForFrames(2));
    // The raw bytes include the check byte, so the encoding is checked byte for byte and not only
    // the decoded frame.
    EXPECT_EQ(fixture.frames[1].cut.raw,
              (Bytes{0x0E, 0x64, 0x0A, 0x00, 0x04, 0x00, 0x00, 0xAB, 0xCD, 0x97}));
}

TEST_F(SlaveTest, AnswerStartsAfterTheTurnaround) {
    fixture.pcSends(request(0x09, {}));
    ASSERT_TRUE(fixture.waitForFrames(2));
    const Micros byteTime = fixture.bus.wire().byteTime();
    // The answer's first byte ends one turnaround plus one byte time after the request's last byte
    // ends.
    EXPECT_EQ(fixture.frames[1].firstByteEnd - fixture.frames[0].lastByteEnd,
              slave.core().config().turnaround + byteTime);
    // The 10-byte answer spans 9 byte times from the end of its first byte to the end of its last.
    EXPECT_EQ(fixture.frames[1].lastByteEnd - fixture.frames[1].firstByteEnd, 9 * byteTime);
}

TEST_F(SlaveTest, WritesReachTheMemories) {
    // A write request holds a two-byte address and then the data: 0xAA 0xBB land at RAM 0x100.
    EXPECT_EQ(ask(request(0x03, {0x01, 0x00, 0xAA, 0xBB})), answer(0x04));
    EXPECT_EQ(memory(MemoryType::Ram, 0x100, 2), (Bytes{0xAA, 0xBB}));
    EXPECT_EQ(ask(request(0x17, {0x03, 0xFF, 0x42})), answer(0x18));
    EXPECT_EQ(memory(MemoryType::Xeeprom, 0x3FF, 1), (Bytes{0x42}));
    // A two-byte write at 0x0FFF runs past the end, and a write with no data is malformed; both
    // get a NACK.
    EXPECT_EQ(ask(request(0x13, {0x0F, 0xFF, 0x01, 0x02})), answer(code::Nack));
    EXPECT_EQ(ask(request(0x03, {0x01})), answer(code::Nack));
}

// Without auto-mirror the PC writes the mirror itself: its EEPROM write leaves the RAM table
// as the last cold start filled it, and the next cold start shows it there.
TEST_F(SlaveTest, PcEepromWritesReachTheRamTableOnlyAfterAColdStart) {
    // RAM table address 5 mirrors EEPROM address 5.
    const std::uint16_t inRam = slave.core().config().layout.ramTableBegin + 5;
    EXPECT_EQ(ask(request(0x07, {0x00, 0x05, 0x77})), answer(0x08));
    // The write is acknowledged, but the table still shows the 0xFF it held before.
    EXPECT_EQ(memory(MemoryType::Ram, inRam, 1), (Bytes{0xFF}));
    EXPECT_EQ(ask(request(0x27, {0xF0})), answer(0x28, {0xF0}));
    // A predicate that is never true just runs the bus for 2.1 s, after command 0xF0 was
    // acknowledged.
    fixture.runUntil([] { return false; }, millis(2100));
    EXPECT_EQ(memory(MemoryType::Ram, inRam, 1), (Bytes{0x77}));
}

class AutoMirrorTest : public SlaveTest {
protected:
    AutoMirrorTest() : SlaveTest(mirroring()) {}
    static ControllerConfig mirroring() {
        ControllerConfig config = slaveConfig();
        config.autoMirror = true;
        return config;
    }
};

// The RAM table (0x200-0x600) holds EEPROM below 0x400, the XRAM table (0x800-0xC00) EEPROM
// from 0x400: each byte is mirrored into one table, and only strictly inside it.
TEST_F(AutoMirrorTest, EepromWritesAppearInTheirOneTable) {
    // EEPROM 0x000 to 0x005 land at RAM 0x200 to 0x205, but 0x200 stays 0x00, so only 0x001 onward
    // is mirrored.
    EXPECT_EQ(ask(request(0x07, {0x00, 0x00, 0x11, 0x22, 0x33, 0x44, 0x55, 0x66})), answer(0x08));
    EXPECT_EQ(memory(MemoryType::Ram, 0x200, 6), (Bytes{0x00, 0x22, 0x33, 0x44, 0x55, 0x66}));
    // EEPROM 0x3FF goes to RAM 0x5FF, while 0x400 reaches neither RAM 0x600 nor XRAM 0x800, and
    // 0x401 goes to XRAM 0x801.
    EXPECT_EQ(ask(request(0x07, {0x03, 0xFF, 0xB0, 0xA0, 0xA1})), answer(0x08));
    EXPECT_EQ(memory(MemoryType::Ram, 0x5FF, 3), (Bytes{0xB0, 0x00, 0x00}));
    EXPECT_EQ(memory(MemoryType::Xram, 0x800, 2), (Bytes{0x00, 0xA1}));
    // The last EEPROM byte, 0x7FF, is mirrored to the last table byte, XRAM 0xBFF.
    EXPECT_EQ(ask(request(0x07, {0x07, 0xFF, 0xD0})), answer(0x08));
    EXPECT_EQ(memory(MemoryType::Xram, 0xBFF, 1), (Bytes{0xD0}));
}

class LivingEepromTest : public SlaveTest {
protected:
    LivingEepromTest() : SlaveTest(living()) {}
    static ControllerConfig living() {
        ControllerConfig config = slaveConfig();
        // The range covers EEPROM 0x30 to 0x33.
        config.readOnlyEeprom = {{0x30, 4, "P_SERIAL"}};
        config.eepromWritePerByte = millis(10);
        return config;
    }
};

TEST_F(LivingEepromTest, ReadOnlyRangeRefusesEveryWriteThatTouchesIt) {
    // A two-byte write at 0x2E ends at 0x2F and is accepted; at 0x2F it reaches 0x30 and is
    // refused, as is a write at 0x33, while 0x34 lies just past the range.
    const std::pair<Bytes, Frame> cases[] = {
        {{0x00, 0x2E, 0x01, 0x02}, answer(0x08)},
        {{0x00, 0x2F, 0x01, 0x02}, answer(code::Nack)},
        {{0x00, 0x33, 0x01}, answer(code::Nack)},
        {{0x00, 0x34, 0x01}, answer(0x08)},
    };
    for (const auto& [data, expected] : cases) {
        EXPECT_EQ(ask(request(code::WriteEeprom, data)), expected) << int(data[1]);
    }
    // The bytes 0x2E to 0x34 show both accepted writes, with the read-only range still holding
    // 0xFF.
    EXPECT_EQ(memory(MemoryType::Eeprom, 0x2E, 7),
              (Bytes{0x01, 0x02, 0xFF, 0xFF, 0xFF, 0xFF, 0x01}));
}

// An EEPROM write is acknowledged once its bytes are written; other writes are not held up.
TEST_F(LivingEepromTest, EepromWritesTakeTheirWriteTimePerByte) {
    const Micros byteTime = fixture.bus.wire().byteTime();
    const Micros turnaround = slave.core().config().turnaround;
    // Four EEPROM bytes at 10 ms each take 40 ms and two XEEPROM bytes take 20 ms; the RAM write
    // and the refused write add nothing.
    const std::pair<Frame, Micros> cases[] = {
        {request(code::WriteEeprom, {0x01, 0x00, 1, 2, 3, 4}), millis(40)},
        {request(code::WriteXeeprom, {0x01, 0x00, 1, 2}), millis(20)},
        {request(code::WriteRam, {0x01, 0x00, 1, 2, 3, 4}), 0},
        {request(code::WriteEeprom, {0x00, 0x30, 1}), 0},  // refused at once
    };
    for (const auto& [write, workTime] : cases) {
        const std::size_t before = fixture.frames.size();
        ASSERT_TRUE(ask(write));
        ASSERT_EQ(fixture.frames.size(), before + 2);
        // Measured as in the turnaround test, with the work time added between request and answer.
        EXPECT_EQ(fixture.frames[before + 1].firstByteEnd - fixture.frames[before].lastByteEnd,
                  turnaround + workTime + byteTime)
            << int(write.obj);
    }
}

TEST_F(SlaveTest, BroadcastsAreAppliedWithoutAnswer) {
    // A broadcast write to RAM 0x200 leaves only the echo on the line, yet the memory changes.
    fixture.pcSends(Frame{kBroadcast, kPc, 0x03, {0x02, 0x00, 0x77}});
    ASSERT_TRUE(fixture.waitForFrames(1));
    EXPECT_FALSE(fixture.waitForFrames(1, millis(500)));
    EXPECT_EQ(memory(MemoryType::Ram, 0x200, 1), (Bytes{0x77}));
}

TEST_F(SlaveTest, FramesForOthersAndAnswersAreIgnored) {
    // The first frame is addressed to 0x65, and the second carries the answer code 0x0A, so the
    // slave answers neither and only the two echoes appear.
    fixture.pcSends(Frame{0x65, kPc, 0x09, {}});
    fixture.pcSends(Frame{kSlave, kPc, 0x0A, {0, 0, 0, 1}});
    ASSERT_TRUE(fixture.waitForFrames(2));
    EXPECT_FALSE(fixture.waitForFrames(1, millis(500)));
}

}  // namespace
}  // namespace orvane::sim

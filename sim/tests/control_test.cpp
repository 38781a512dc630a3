// Control commands run in-process against a bus in virtual time.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "assemble.h"
#include "bus_fixture.h"
#include "control.h"

namespace orvane::sim {
namespace {

using testing::BusFixture;

// Exercises ControlCommands, the text command interface of a bus, against a slave at 0x64 that
// mirrors EEPROM into its RAM table and a master at address 1. Each command returns a reply string
// that begins with ok or error. The tests advance virtual time through BusFixture or Bus::runUntil
// to see a command's effect on the line, on memories or in a trace file. The freeze test builds
// its own bus from a JSON scenario.
class ControlTest : public ::testing::Test {
protected:
    ControlTest() {
        ControllerConfig slave;
        slave.address = 0x64;
        slave.autoMirror = true;  // the RAM table shows what is poked into EEPROM
        fixture.bus.addController(slave);
        ControllerConfig master;
        master.address = 1;
        fixture.bus.addController(master);
    }

    // fixture comes before commands, so the bus exists when commands is built on it.
    BusFixture fixture;
    ControlCommands commands{fixture.bus};
};

TEST_F(ControlTest, RepliesToEveryCommand) {
    struct Case {
        std::string command;
        std::string reply;
    };
    // The cases run in order and share state: the peek of 0x80 reads the poke just before it, and
    // RAM 0x205 shows EEPROM byte 5 through the mirror. Addresses take decimal or hex, so 100 and
    // 0x64 name the same slave. 4095 is the last RAM byte, so a two-byte read from it is refused.
    const Case cases[] = {
        {"poke 100 ram 0x80 12 AB", "ok"},
        {"peek 100 ram 0x80 2", "ok 12 AB"},
        {"peek 0x64 ram 4095 1", "ok 00"},
        {"peek 100 ram 4095 2", "error: range outside the memory"},
        {"poke 100 eeprom 5 77", "ok"},
        {"peek 100 ram 0x205 1", "ok 77"},
        {"peek 100 flash 0x3FFFF 1", "ok FF"},
        {"peek 99 ram 0 1", "error: no station at address 99"},
        {"peek 100 rom 0 1", "error: memory type must be ram, eeprom, xram, xeeprom or flash"},
        {"peek 100 ram zz 1", "error: bad address 'zz'"},
        {"peek 100 ram", "error: missing address"},
        {"fault 100 nack 0x01 0 always", "ok"},
        {"fault 100 wobble", "error: unknown fault 'wobble'"},
        {"fault 100 late any 200 sometimes", "error: expected once or always"},
        {"fault 100 length 1 -3", "ok"},
        {"fault 100 ack-no-store 0x07", "ok"},
        {"clear-faults 100", "ok"},
        {"counters 100", "ok heard=0 bad=0 answers=0 nacks=0 faults=0"},
        {"heard 14", "ok count=0"},
        {"heard 256", "error: bad source address '256'"},
        {"freeze 100", "ok"},
        {"freeze 100 off", "ok"},
        {"freeze 100 maybe", "error: expected on or off"},
        {"token 1", "ok link=1 next=255 held=0"},
        {"token 100", "error: not a master"},
        {"reboot 100 0", "error: a firmware checksum is never 0 or FFFFFFFF"},
        {"lose-port COM7", "error: no ports on this bus"},
        {"", "error: empty command"},
        {"dance", "error: unknown command 'dance' (try help)"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(commands.execute(c.command), c.reply) << c.command;
    }
    // rfind at position 0 only checks that the reply begins with the prefix.
    EXPECT_EQ(commands.execute("help").rfind("ok commands:", 0), 0u);
}

TEST_F(ControlTest, FaultsAndCountersShowOnTheBus) {
    // The next request, a ReadRomChecksum, is refused. The counters then show one answer that was
    // a NACK and one fault made.
    ASSERT_EQ(commands.execute("fault 100 nack 0x09"), "ok");
    fixture.pcSends(Frame{0x64, 0x0E, code::ReadRomChecksum, {}});
    ASSERT_TRUE(fixture.waitForFrames(2));
    EXPECT_EQ(fixture.last().obj, code::Nack);
    EXPECT_EQ(commands.execute("counters 100"), "ok heard=2 bad=0 answers=1 nacks=1 faults=1");
}

TEST_F(ControlTest, RebootIntoNewFirmwareChangesTheChecksum) {
    // The 2100 ms wait outlasts the reboot's silence; the checksum then reads back high byte
    // first.
    ASSERT_EQ(commands.execute("reboot 100 0x12345678"), "ok");
    fixture.runUntil([] { return false; }, millis(2100));
    fixture.pcSends(Frame{0x64, 0x0E, code::ReadRomChecksum, {}});
    ASSERT_TRUE(fixture.waitForFrames(2));
    EXPECT_EQ(fixture.last().data, (Bytes{0x12, 0x34, 0x56, 0x78}));
}

// What the PC answered a controller shows without a trace: its identity, 76 40 and FF FF FF FF.
TEST_F(ControlTest, HeardShowsTheLastFrameOfEachSourceAndCode) {
    // Frames from the PC (14 is 0x0E) to address 1. heard filters by source and, optionally, by
    // object code, and reports a count with the newest match. The two 0x0C frames count 2, the
    // single 0x0A frame counts 1, all three count 3 with the newest shown, and 0x02 matches none.
    fixture.pcSends(Frame{1, 0x0E, code::ReadGroup + 1, {0x76, 0x40}});
    fixture.pcSends(Frame{1, 0x0E, code::ReadRomChecksum + 1, {0xFF, 0xFF, 0xFF, 0xFF}});
    fixture.pcSends(Frame{1, 0x0E, code::ReadGroup + 1, {0x76, 0x40}});
    ASSERT_TRUE(fixture.waitForFrames(3));
    EXPECT_EQ(commands.execute("heard 14 0x0C"), "ok count=2 da=01 obj=0C data=76 40");
    EXPECT_EQ(commands.execute("heard 14 0x0A"), "ok count=1 da=01 obj=0A data=FF FF FF FF");
    EXPECT_EQ(commands.execute("heard 14"), "ok count=3 da=01 obj=0C data=76 40");
    EXPECT_EQ(commands.execute("heard 14 0x02"), "ok count=0");
}

TEST_F(ControlTest, RebootIntoAnotherKnownFirmwareTakesItsLayout) {
    ControllerConfig config;
    config.address = 0x65;
    // otherFirmware maps a checksum to a layout. Each step reboots, waits past the silence and
    // reads pcAddress as a marker of the active layout; the unknown checksum leaves it unchanged.
    config.otherFirmware = {{0x12345678, VariableLayout::numbered(3)}};
    const ControllerCore& core = fixture.bus.addController(config).core();
    const struct {
        const char* command;
        std::uint16_t pcAddress;
    } steps[] = {
        {"reboot 101 0x12345678", VariableLayout::numbered(3).pcAddress},
        {"reboot 101 0x0BAD0001", VariableLayout::numbered(3).pcAddress},  // unknown: layout kept
        {"reboot 101 0x1A2B3C4D", VariableLayout{}.pcAddress},
    };
    for (const auto& step : steps) {
        ASSERT_EQ(commands.execute(step.command), "ok");
        fixture.runUntil([] { return false; }, millis(2100));
        EXPECT_EQ(core.config().layout.pcAddress, step.pcAddress) << step.command;
    }
}

// Frozen, a controller changes nothing by itself (its clock runs on); thawed, it goes on.
TEST(Freeze, StopsLiveValuesLogSamplesAndTheRunCounter) {
    // Station 100 counts in EEPROM every 10 s and logs samples to flash at 0x10000 every 20 s.
    AssembledBus assembled = assemble(parseScenario(R"({"stations": [{"address": 100,
        "live": "room-unit", "eeprom_counter": {"every_s": 10},
        "data_log": {"begin": "0x10000", "size": "0x1000", "every_s": 20}}]})"));
    Bus& bus = *assembled.bus;
    ControlCommands commands(bus);
    const ControllerCore& core = bus.controller(100)->core();
    const VariableLayout& layout = core.config().layout;
    // Joins all of EEPROM, all of flash and the two live RAM bytes, so every change that freezing
    // must stop shows in one comparison.
    const auto snapshot = [&] {
        const Memories& memories = core.memories();
        Bytes bytes = memories.area(MemoryType::Eeprom);
        const Bytes& flash = memories.area(MemoryType::Flash);
        bytes.insert(bytes.end(), flash.begin(), flash.end());
        bytes.push_back(memories.area(MemoryType::Ram)[layout.live]);
        bytes.push_back(memories.area(MemoryType::Ram)[layout.live + 1]);
        return bytes;
    };
    const auto counter = [&] {
        return readBigEndian(*core.memories().read(MemoryType::Eeprom, layout.runCounter, 2));
    };
    bus.runUntil(millis(25000));
    // At 25 s the counter has counted at 10 s and 20 s, starting from erased FF FF: 0xFFFF wraps
    // to 0, then becomes 1.
    EXPECT_EQ(counter(), 1u) << "counted twice from the erased FF FF";
    ASSERT_EQ(commands.execute("freeze 100"), "ok");
    const Bytes frozen = snapshot();
    bus.runUntil(millis(600000));
    EXPECT_TRUE(snapshot() == frozen);
    ASSERT_EQ(commands.execute("freeze 100 off"), "ok");
    bus.runUntil(millis(625000));
    // Two more counts in the 25 s after the thaw bring it to 3.
    EXPECT_EQ(counter(), 3u);
    EXPECT_FALSE(snapshot() == frozen);
}

TEST_F(ControlTest, BreakResetsMastersAndTraceGoesToAFile) {
    // The trace goes to a temporary file. Break resets the masters, so token 1 shows its starting
    // state again, and the trace must show master 1 sending the token to 2. trace off comes before
    // the file is read.
    const auto path = std::filesystem::temp_directory_path() / "orvane-sim-control-trace.txt";
    ASSERT_EQ(commands.execute("trace " + path.string()), "ok");
    fixture.runUntil([] { return false; }, millis(1000));
    ASSERT_EQ(commands.execute("break"), "ok");
    EXPECT_EQ(commands.execute("token 1"), "ok link=1 next=255 held=0");
    fixture.runUntil([] { return false; }, millis(300));
    ASSERT_EQ(commands.execute("trace off"), "ok");
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_NE(text.str().find("DA=02 SA=01 OBJ=A9 TOKEN"), std::string::npos) << text.str();
    std::filesystem::remove(path);
}

}  // namespace
}  // namespace orvane::sim

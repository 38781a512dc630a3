// Scenario files: what they set, and the clear reasons for what they refuse.
#include <gtest/gtest.h>

#include "assemble.h"

namespace orvane::sim {
namespace {

// Checks that scenario JSON sets stations, ports, logs, faults and the clock, and that bad input
// throws ScenarioError whose message names the field and the reason. parseScenario takes text and
// loadScenarioFile a path; assemble then builds a bus whose memories and fault plans hold what the
// scenario set. Memory contents are checked against the memory sizes only in assemble, so a
// scenario can parse and still fail there. Several tests read the results back through
// controller(address)->core().memories() or faults().
TEST(Scenario, ExampleFileSetsStationsLogsAndLimits) {
    // The path is a string macro joined to the file name by literal concatenation, so the build
    // must define ORVANE_SIM_SCENARIOS.
    const Scenario scenario = loadScenarioFile(ORVANE_SIM_SCENARIOS "/two-masters.json");
    ASSERT_EQ(scenario.stations.size(), 3u);
    const StationSetup& boiler = scenario.stations[0];
    EXPECT_EQ(boiler.config.address, 1);
    EXPECT_EQ(boiler.config.checksum, 0x5E1A3C4Du);
    EXPECT_EQ(boiler.polls, 100);
    EXPECT_EQ(boiler.config.dataLog.recordSize, 256u);
    EXPECT_EQ(boiler.dataRecords, 40u);
    EXPECT_EQ(scenario.stations[1].config.commands, (std::vector<std::uint8_t>{0x0F, 0x30, 0xF0}));
    EXPECT_EQ(scenario.stations[2].config.writeLimit[1], 8);
    AssembledBus bus = assemble(scenario);
    // These EEPROM bytes come from the file and are read back after assembly, showing that
    // contents from the file reach the controller's memory.
    auto eeprom = bus.bus->controller(1)->core().memories().read(MemoryType::Eeprom, 0x10, 3);
    ASSERT_TRUE(eeprom);
    EXPECT_EQ(Bytes(eeprom->begin(), eeprom->end()), (Bytes{0x03, 0x48, 0x37}));
    EXPECT_EQ(bus.ports.size(), 1u);
}

TEST(Scenario, RefusesWhatItCannotRun) {
    struct Case {
        const char* json;
        const char* reason;
    };
    // Each reason only needs to be a distinguishing part of the message, since it is matched as a
    // substring; the checksum rule, for example, gives the same message for 0 and 0xFFFFFFFF.
    const Case cases[] = {
        {"[", "not JSON"},
        {"[1]", "a scenario is a JSON object"},
        {R"({"baud": "fast"})", "scenario.baud: not a number"},
        {R"({"baud": 0})", "must not be 0"},
        {R"({"stations": [{"address": 254}]})", "out of range"},
        {R"({"stations": [{"checksum": 0}]})", "checksum: must not be 0"},
        {R"({"stations": [{"checksum": "0xFFFFFFFF"}]})", "checksum: must not be 0"},
        {R"({"stations": [{"address": 5}, {"address": 5}]})", "two stations at address 5"},
        {R"({"stations": [{"memory": [{"type": "rom"}]}]})", "memory type must be"},
        {R"({"stations": [{"memory": [{"type": "ram", "bytes": "1G"}]}]})", "not a hex byte"},
        {R"({"stations": [{"error_log": {"begin": 0, "size": 16}}]})", "must begin above 0"},
        {R"({"stations": [{"data_log": {"begin": "0x3F000", "size": "0x2000"}}]})",
         "inside the flash"},
        {R"({"stations": [{"live": "volcano"}]})", "expected boiler or room-unit"},
        {R"({"stations": [{"auto_mirror": 1}]})", "expected true or false"},
        {R"({"stations": [{"faults": [{"kind": "fire"}]}]})", "faults[0].kind: expected"},
        {R"({"stations": [{"faults": [{"kind": "gap", "param": 1.5}]}]})", "param: expected"},
        {R"({"stations": [{"faults": [{"kind": "nack", "code": 256}]}]})", "out of range"},
        {R"({"stations": [{"list_checksum": "FFFF"}]})", "list_checksum: expected"},
        {R"({"stations": [{"layout": 16}]})", "layout: 16 is out of range"},
        {R"({"stations": [{"list_file_lacks": ["RL_PC_ADDR"]}]})", "list_file_lacks: expected"},
        {R"({"stations": [{"read_only_eeprom": [{"address": 2047, "length": 2}]}]})",
         "read_only_eeprom[0]: the range must hold a byte and lie inside the EEPROM"},
        {R"({"stations": [{"read_only_eeprom": [{"address": 1, "name": "P SERIAL"}]}]})",
         "read_only_eeprom[0].name: letters"},
        {R"({"stations": [{"symbols": [{"address": 1}]}]})", "symbols[0].name: missing"},
        {R"({"stations": [{"symbols": [{"name": "W1", "kind": "word"}]}]})",
         "symbols[0].kind: expected data, const or bit"},
        {R"({"stations": [{"symbols": [{"name": "W1", "address": 65536}]}]})", "out of range"},
        {R"({"stations": [{"eeprom_counter": {"every_s": 0}}]})", "every_s: must not be 0"},
        {R"({"stations": [{"eeprom_write_ms": 1001}]})", "eeprom_write_ms: 1001 is out of range"},
        {R"({"stations": [{"firmware": ["0x12340000"]}]})", "firmware[0].checksum: must not"},
        {R"({"stations": [{"firmware": [{"layout": 2}]}]})", "firmware[0].checksum: not a number"},
        {R"({"clock": "2025-13-01 00:00:00"})", "clock: expected"},
        {R"({"clock": "1999-12-31 23:59:59"})", "clock: expected"},
        {R"({"clock": "2025-01-01 12:00"})", "clock: expected"},
        {R"({"ports": [{"name": "COM32"}]})", "expected COM1 to COM31"},
        {R"({"ports": [{"name": "COM0"}]})", "expected COM1 to COM31"},
        {R"({"ports": [{"name": "/dev/ttyS0"}]})", "expected COM1 to COM31"},
    };
    // A case passes only if parseScenario throws ScenarioError; an accepted scenario adds a
    // failure, and any other exception type escapes the try and fails the test.
    for (const Case& c : cases) {
        try {
            parseScenario(c.json);
            ADD_FAILURE() << "accepted " << c.json;
        } catch (const ScenarioError& error) {
            EXPECT_NE(std::string(error.what()).find(c.reason), std::string::npos)
                << c.json << " -> " << error.what();
        }
    }
}

// Each station's variables lie where its layout puts them: by default the one numbered as its
// place in the list. Logs the scenario does not place lie apart as well, with record sizes
// the record parser tells apart and that hold a block of samples.
TEST(Scenario, StationsTakeLayoutsAndLogPlacesOfTheirOwn) {
    // Stations 1 and 3 give no layout and so get layouts 0 and 2, their places in the list, while
    // station 2 asks for 5. Logs the JSON does not place are moved apart from station to station,
    // data_log version 0 changes the record size, and station 3's data log, absent from its JSON,
    // must equal a default LogGeometry.
    const Scenario scenario = parseScenario(R"({"stations": [
        {"address": 1, "error_log": {}, "data_log": {}},
        {"address": 2, "layout": 5, "error_log": {}, "data_log": {"version": 0}},
        {"address": 3, "error_log": {"begin": "0x9000", "record_size": 20}}]})");
    const struct {
        unsigned layout;
        LogGeometry errorLog;
        LogGeometry dataLog;
    } expected[] = {
        {0, {1, 0x8000, 0x1000, 16}, {1, 0x20000, 0x2000, 256}},
        {5, {1, 0xD000, 0x1000, 16}, {0, 0x2A000, 0x2000, 28}},
        {2, {1, 0x9000, 0x1000, 20}, {}},
    };
    for (std::size_t i = 0; i < 3; ++i) {
        const ControllerConfig& config = scenario.stations[i].config;
        EXPECT_EQ(scenario.stations[i].layoutNumber, expected[i].layout);
        // Layouts are compared through pcAddress alone, as a sample field of
        // VariableLayout::numbered.
        EXPECT_EQ(config.layout.pcAddress, VariableLayout::numbered(expected[i].layout).pcAddress);
        // Both logs are checked field by field, with the station index streamed so that a failure
        // names its station.
        for (const auto& [got, want] : {std::pair{config.errorLog, expected[i].errorLog},
                                        {config.dataLog, expected[i].dataLog}}) {
            EXPECT_EQ(got.version, want.version) << i;
            EXPECT_EQ(got.begin, want.begin) << i;
            EXPECT_EQ(got.size, want.size) << i;
            EXPECT_EQ(got.recordSize, want.recordSize) << i;
        }
    }
    // autoMirror stays false when the JSON leaves it out.
    EXPECT_FALSE(scenario.stations[0].config.autoMirror);
}

TEST(Scenario, PresetFaultsAreWaitingAtTheirController) {
    // The JSON uses decimal for code 11, which take(0x0B) finds; the length fault gives no code
    // and is found under 0x03.
    AssembledBus bus = assemble(parseScenario(R"({"stations": [{"address": 100, "faults": [
        {"kind": "gap", "code": "0x01", "param": 90, "always": true},
        {"kind": "length", "param": -2},
        {"kind": "nack", "code": 11}]}]})"));
    FaultPlan& faults = bus.bus->controller(100)->faults();
    // The gap marked "always" stays in the plan, so two takes in a row both return it.
    for (int round = 0; round < 2; ++round) {
        const auto gap = faults.take(0x01);
        ASSERT_TRUE(gap);
        EXPECT_EQ(gap->kind, FaultKind::Gap);
        EXPECT_EQ(gap->param, 90);
    }
    const auto length = faults.take(0x03);
    ASSERT_TRUE(length);
    EXPECT_EQ(length->param, -2);
    EXPECT_FALSE(faults.take(0x03)) << "a fault without \"always\" is used once";
    ASSERT_TRUE(faults.take(0x0B));
    // A second take of the one-shot NACK finds nothing.
    EXPECT_EQ(faults.take(0x0B), std::nullopt);
}

TEST(Scenario, ClockStartsWhereTheScenarioSays) {
    // COM31 is the highest name the port check accepts.
    AssembledBus bus = assemble(parseScenario(R"({"clock": "2031-02-28 23:59:58",
        "ports": [{"name": "COM31"}], "stations": [{"address": 100}]})"));
    const ControllerCore& core = bus.bus->controller(100)->core();
    const auto rtc = core.memories().read(MemoryType::Ram, core.config().layout.rtcYear, 6);
    ASSERT_TRUE(rtc);
    // The six RAM bytes at layout.rtcYear hold the year within the century (2031 gives 31), then
    // month, day, hour, minute and second.
    EXPECT_EQ(Bytes(rtc->begin(), rtc->end()), (Bytes{31, 2, 28, 23, 59, 58}));
    EXPECT_EQ(bus.ports.at(0).first.name, "COM31");
    // "now" reads the host clock rather than a fixed time.
    EXPECT_GE(parseClockTime("now").year, 2025);
}

TEST(Scenario, RamContentsOutlastTheColdStartAtAssembly) {
    // The JSON addresses are decimal: 128 is RAM 0x80 and 16 is EEPROM 0x10, and both survive the
    // cold start that assembly runs.
    const Scenario scenario = parseScenario(R"({"stations": [{"address": 100, "memory": [
        {"type": "ram", "address": 128, "bytes": "4B 7E"},
        {"type": "eeprom", "address": 16, "bytes": "01 02"}]}]})");
    AssembledBus bus = assemble(scenario);
    const Memories& memories = bus.bus->controller(100)->core().memories();
    const auto ram = memories.read(MemoryType::Ram, 0x80, 2);
    const auto eeprom = memories.read(MemoryType::Eeprom, 0x10, 2);
    ASSERT_TRUE(ram && eeprom);
    EXPECT_EQ(Bytes(ram->begin(), ram->end()), (Bytes{0x4B, 0x7E}));
    EXPECT_EQ(Bytes(eeprom->begin(), eeprom->end()), (Bytes{0x01, 0x02}));
}

TEST(Scenario, ContentsOutsideTheMemoryAreRefusedWhenAssembled) {
    // Two bytes at 4095 run one past the last RAM byte, which the slave tests read at 0x0FFF, yet
    // parsing accepts them and only assemble throws.
    const Scenario scenario =
        parseScenario(R"({"stations": [{"memory": [{"type": "ram", "address": 4095,
                                                     "bytes": "01 02"}]}]})");
    EXPECT_THROW(assemble(scenario), ScenarioError);
}

}  // namespace
}  // namespace orvane::sim

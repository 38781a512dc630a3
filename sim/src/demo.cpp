// The built-in demo bus. Both controllers run in lock mode: a PC writes only after it has
// announced itself (RL_PC_ADDR) or unlocked the memory (command 0x5A); reads need neither.
#include "scenario.h"

namespace orvane::sim {

namespace {

// A station whose variables lie where layout `layout` puts them.
StationSetup station(unsigned layout) {
    StationSetup setup;
    setup.layoutNumber = layout;
    setup.config.layout = VariableLayout::numbered(layout);
    setup.config.lockMode = true;
    return setup;
}

StationSetup boiler() {
    StationSetup setup = station(0);
    const VariableLayout& layout = setup.config.layout;
    setup.config.name = "Demo boiler";
    setup.config.address = 0x01;
    setup.config.checksum = 0x5E1A3C4D;
    setup.config.group = 0x0101;
    setup.config.errorLog = {1, 0x8000, 0x1000, 16};
    setup.config.dataLog = {1, 0x10000, 0x8000, 256};
    setup.errorRecords = 37;
    setup.dataRecords = 96;
    setup.live = "boiler";
    setup.polls = 0x64;
    setup.asksPc = 14;  // the program's own bus address unless set otherwise
    // Parameters in EEPROM: boiler type, set points, history counters.
    setup.contents.push_back({MemoryType::Eeprom, 0x0000, {0x00, 0x01, 0x02, 0x03}});
    setup.contents.push_back(
        {MemoryType::Eeprom, layout.parameters, {0x03, 0x48, 0x37, 0x0A, 0x1E, 0x50}});
    setup.contents.push_back(
        {MemoryType::Eeprom, layout.historyBegin, {0x12, 0x00, 0x07, 0x02, 0x00}});
    return setup;
}

StationSetup roomUnit() {
    StationSetup setup = station(1);
    setup.config.name = "Demo room unit";
    setup.config.address = 0x64;
    setup.config.checksum = 0x7C2E91B5;
    setup.config.group = 0x0202;
    setup.config.commands = {0x0F, 0x10, 0x50, 0x6A, 0xF0};
    // The older record layouts: error log and data log of version 0, in sections of their own.
    setup.config.errorLog = {0, 0x9000, 0x1000, 16};
    setup.config.dataLog = {0, 0x18000, 0x2000, 28};
    setup.errorRecords = 9;
    setup.dataRecords = 150;
    setup.live = "room-unit";
    setup.contents.push_back(
        {MemoryType::Eeprom, setup.config.layout.parameters, {0x00, 0xD2, 0x00, 0xBE}});
    return setup;
}

}  // namespace

Scenario demoScenario() {
    Scenario scenario;
    scenario.ports.push_back({"COM7", true});
    scenario.stations = {boiler(), roomUnit()};
    return scenario;
}

}  // namespace orvane::sim

// The built-in demo bus.
#include "scenario.h"

namespace orvane::sim {

namespace {

StationSpec boiler() {
    StationSpec spec;
    spec.config.name = "Demo boiler";
    spec.config.address = 0x01;
    spec.config.checksum = 0x5E1A3C4D;
    spec.config.group = 0x0101;
    spec.config.errorLog = {1, 0x8000, 0x1000, 16};
    spec.config.dataLog = {1, 0x10000, 0x8000, 256};
    spec.errorRecords = 37;
    spec.dataRecords = 96;
    spec.live = "boiler";
    spec.polls = 0x64;
    // Parameters in EEPROM: boiler type, set points, history counters.
    spec.contents.push_back({MemoryType::Eeprom, 0x0000, {0x00, 0x01, 0x02, 0x03}});
    spec.contents.push_back({MemoryType::Eeprom, 0x0010, {0x03, 0x48, 0x37, 0x0A, 0x1E, 0x50}});
    spec.contents.push_back({MemoryType::Eeprom, 0x01A0, {0x12, 0x00, 0x07, 0x02, 0x00}});
    return spec;
}

StationSpec roomUnit() {
    StationSpec spec;
    spec.config.name = "Demo room unit";
    spec.config.address = 0x64;
    spec.config.checksum = 0x7C2E91B5;
    spec.config.group = 0x0202;
    spec.config.commands = {0x0F, 0x10, 0x50, 0x5A, 0x6A, 0xF0};
    // The older record layouts: error log and data log of version 0.
    spec.config.errorLog = {0, 0x8000, 0x1000, 16};
    spec.config.dataLog = {0, 0x10000, 0x2000, 28};
    spec.errorRecords = 9;
    spec.dataRecords = 150;
    spec.live = "room-unit";
    spec.contents.push_back({MemoryType::Eeprom, 0x0010, {0x00, 0xD2, 0x00, 0xBE}});
    return spec;
}

}  // namespace

Scenario demoScenario() {
    Scenario scenario;
    scenario.ports.push_back({"COM7", true});
    scenario.stations = {boiler(), roomUnit()};
    return scenario;
}

}  // namespace orvane::sim

// A scenario: the line, the PC ports and the stations with their memories and behaviour.
// Read from a JSON file, or the built-in demo bus.
#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "controller_config.h"
#include "fault.h"
#include "pc_port.h"

namespace orvane::sim {

struct PortSpec {
    std::string name = "COM7";
    bool echo = true;
};

// A name of the scenario's own in the station's list file, at a fixed address (not moved by
// the layout): a RAM or XRAM variable ("DATA Label"), an EEPROM constant ("Symb.Const") or a
// bit ("BIT addr").
enum class SymbolKind { Data, Constant, Bit };

struct NamedSymbol {
    std::string name;
    SymbolKind kind = SymbolKind::Data;
    std::uint32_t address = 0;
};

struct MemoryContent {
    MemoryType type = MemoryType::Ram;
    std::uint32_t address = 0;
    Bytes bytes;
};

// What the checksum line of a station's list file says: the device's checksum, or one of
// the faults the program must catch.
enum class ListChecksum {
    Device,   // the low half of the device's checksum
    Garbled,  // "12G4": not a hex number
    Zero,     // "0000"
    Differs,  // another low half than the device reports
};

// What a station's list file leaves out, so that the program meets list files that lack them.
struct ListFileGaps {
    bool eepromSize = false;    // OV_E2PROM_SIZE
    bool flashSize = false;     // OV_NVS_FLASH_SIZE
    bool testModeTag = false;   // RLTAG_TestModeInputData
    bool pcAddress = false;     // RL_PC_ADDR: the program unlocks with the command 0x5A
    bool mirrorTables = false;  // the markers of the EEPROM mirror tables
};

struct StationSetup {
    ControllerConfig config;
    // Its variables sit where layout `layoutNumber` puts them (VariableLayout::numbered).
    unsigned layoutNumber = 0;
    // On a point-to-point line: its list file and device lists publish only what that
    // protocol reaches (RAM and XRAM below 0x100, EEPROM, no commands, no flash).
    bool pointToPoint = false;
    ListFileGaps listFileLacks;
    std::vector<NamedSymbol> symbols;  // listed after the firmware's own
    std::vector<MemoryContent> contents;
    std::uint32_t errorRecords = 0;  // history written into the logs at start
    std::uint32_t dataRecords = 0;
    std::string live;  // "", "boiler" or "room-unit"
    // A master polls this slave now and then while it holds the token (0 = none).
    std::uint8_t polls = 0;
    // A master asks the PC at this address for its firmware checksum and group, every period.
    std::optional<std::uint8_t> asksPc;
    Micros asksPcPeriod = millis(30000);
    ListChecksum listChecksum = ListChecksum::Device;
    // Faults the controller makes from the start, as set with the control command "fault".
    std::vector<Fault> faults;
};

// Where the controllers' real-time clocks start.
struct ClockTime {
    int year = 2025;
    int month = 11;
    int day = 30;
    int hour = 12;
    int minute = 0;
    int second = 0;
};

struct Scenario {
    LineSettings line;
    ClockTime clock;
    // The point-to-point protocol: one device, 8N1, ports without echo.
    bool pointToPoint = false;
    std::vector<PortSpec> ports;
    std::vector<StationSetup> stations;
};

class ScenarioError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// "YYYY-MM-DD hh:mm:ss" (years 2000-2255) or "now" (the current UTC time); throws
// ScenarioError with the reason.
ClockTime parseClockTime(const std::string& text);

// A COM name the bus library can open: "COM1" to "COM31".
bool isComPortName(const std::string& name);

// Parses scenario JSON; throws ScenarioError with a readable reason.
Scenario parseScenario(const std::string& json);
Scenario loadScenarioFile(const std::string& path);

// The demo bus: a boiler controller as master at 1, a room unit as slave at 100.
Scenario demoScenario();

}  // namespace orvane::sim

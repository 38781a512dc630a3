// How one simulated controller is set up: identity, memories, timing, commands, and where
// its named variables live. The variable addresses are the ones its list file publishes.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "flash_log.h"
#include "memories.h"
#include "sim_time.h"

namespace orvane::sim {

// Addresses of the variables the program and the commands work with.
struct VariableLayout {
    std::uint16_t bitArea = 0x20;             // RAM 0x20-0x3F: flag n is byte 0x20 + n/8, bit n%8
    std::uint8_t lockoutBit = 5;              // b_Lockout
    std::uint16_t lockoutError = 0x40;        // RAM: error number of the lockout, 0 when none
    std::uint16_t rtcYear = 0x50;             // RAM: year-2000, month, day, hour, minute, second
    std::uint16_t pcAddress = 0x58;           // RAM: RL_PC_ADDR
    std::uint16_t testModeActive = 0x5C;      // RAM: 1 while test mode runs
    std::uint16_t testModeMismatches = 0x5D;  // RAM: output frames with a wrong sequence number
    std::uint16_t firmwareUpdate = 0x5E;      // RAM: 1 after the firmware-update-enable command
    std::uint16_t idleRequest = 0x5F;         // RAM: 1 after the go-to-idle command
    std::uint16_t group = 0xFE;               // RAM 0xFE-0xFF: the group, high byte first
    std::uint16_t testModeTag = 0x200;        // XRAM: RLTAG_TestModeInputData (sequence, outputs)
    std::uint16_t historyBegin = 0x1A0;       // EEPROM: history counters
    std::uint16_t historyLength = 5;
    std::uint16_t protectedEnd = 0x10;    // EEPROM below this survives a restore-default
    std::uint16_t ramTableBegin = 0x100;  // EEPROM e mirrored at RAM begin + e
    std::uint16_t ramTableEnd = 0x900;
    // EEPROM e mirrored at XRAM begin + e - offset (none when begin >= end).
    std::uint16_t xramTableBegin = 0x800;
    std::uint16_t xramTableEnd = 0xC00;
    std::uint16_t xramTableOffset = 0x400;
};

// Every device command a controller can support.
std::vector<std::uint8_t> allCommands();

struct ControllerConfig {
    std::string name = "Controller";
    std::uint8_t address = 0x64;
    std::uint32_t checksum = 0x1A2B3C4D;  // never 0 or 0xFFFFFFFF
    std::uint16_t group = 0x0101;
    MemorySizes sizes;
    VariableLayout layout;
    int baud = 1200;
    Micros turnaround = millis(3);
    Micros activeTime = millis(150);
    // Largest write per frame for RAM, EEPROM, XRAM, XEEPROM; 0 takes any size.
    std::array<std::uint16_t, 4> writeLimit{};
    std::vector<std::uint8_t> commands = allCommands();
    bool autoMirror = true;  // EEPROM writes also appear in the RAM and XRAM tables
    bool lockMode = false;   // writes need RL_PC_ADDR or a recent unlock from the writer
    LogGeometry errorLog;    // sections in flash, erased by clear-history
    LogGeometry dataLog;
    Micros dataLogPeriod = millis(60000);  // a live sample into the data log (0: none)
    Micros testModeLease = millis(12000);
    Micros rebootSilence = millis(2000);

    bool isMaster() const { return address < 0x10; }
    bool supports(std::uint8_t command) const;
};

}  // namespace orvane::sim

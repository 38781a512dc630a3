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

// Addresses of the variables the program and the commands work with. Layout 0 is the one
// below; layout n moves every named variable and both mirror tables n × 4 bytes up and
// every flag n × 4 bits up, so that two firmwares never share an address for one name.
struct VariableLayout {
    static constexpr unsigned kCount = 16;  // layouts 0-15
    static constexpr unsigned kStep = 4;    // bytes (and flag bits) per layout number

    std::uint16_t bitArea = 0x20;  // RAM 0x20-0x3F: flag n is byte 0x20 + n/8, bit n%8
    std::uint8_t lockoutBit = 5;   // b_Lockout
    std::uint8_t pumpFlag = 8;     // b_Pump and b_Burner of the boiler profile
    std::uint8_t burnerFlag = 9;
    std::uint16_t lockoutError = 0x40;        // RAM: error number of the lockout, 0 when none
    std::uint16_t rtcYear = 0x50;             // RAM: year-2000, month, day, hour, minute, second
    std::uint16_t pcAddress = 0x58;           // RAM: RL_PC_ADDR
    std::uint16_t testModeActive = 0x5C;      // RAM: 1 while test mode runs
    std::uint16_t testModeMismatches = 0x5D;  // RAM: output frames with a wrong sequence number
    std::uint16_t firmwareUpdate = 0x5E;      // RAM: 1 after the firmware-update-enable command
    std::uint16_t idleRequest = 0x5F;         // RAM: 1 after the go-to-idle command
    std::uint16_t variant = 0x60;             // RAM: S_VARIANT, the boiler matrix's selection
    std::uint16_t live = 0x80;                // RAM: the values that move like an appliance's
    // RAM 0xFE-0xFF: the group, high byte first. It stays where the point-to-point protocol
    // reads it, whatever the layout.
    std::uint16_t group = 0xFE;
    std::uint16_t testModeTag = 0x200;   // XRAM: RLTAG_TestModeInputData (sequence, outputs)
    std::uint16_t boilerType = 0x240;    // XRAM: x_BoilerType, the matrix's shadow byte
    std::uint16_t parameters = 0x10;     // EEPROM: P_BOILERTYPE and the next 7 parameters
    std::uint16_t historyBegin = 0x1A0;  // EEPROM: history counters
    std::uint16_t historyLength = 5;
    std::uint16_t runCounter = 0x1B0;          // EEPROM: a counter the controller keeps running
    std::uint16_t xramTableParameter = 0x440;  // EEPROM: a parameter mirrored in the XRAM table
    std::uint16_t protectedEnd = 0x10;         // EEPROM below this survives a restore-default
    // EEPROM e mirrored at RAM begin + e (EEPROM below 0x400).
    std::uint16_t ramTableBegin = 0x200;
    std::uint16_t ramTableEnd = 0x600;
    // EEPROM e mirrored at XRAM begin + e - offset (EEPROM from 0x400; none when begin >= end).
    std::uint16_t xramTableBegin = 0x800;
    std::uint16_t xramTableEnd = 0xC00;
    std::uint16_t xramTableOffset = 0x400;

    // Layout number n (0-15).
    static VariableLayout numbered(unsigned n);
};

// Every device command a controller can support.
std::vector<std::uint8_t> allCommands();

// An EEPROM range that refuses writes (NACK); with a name, the list file names its first
// byte NAME and its last NAME_END.
struct ReadOnlyRange {
    std::uint32_t address = 0;
    std::uint32_t length = 0;
    std::string name;

    bool overlaps(std::size_t from, std::size_t count) const {
        return count > 0 && from < address + length && address < from + count;
    }
};

// Another firmware the controller can be rebooted into ("reboot ADDR CHECKSUM").
struct Firmware {
    std::uint32_t checksum = 0;
    VariableLayout layout;
};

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
    // The PC's EEPROM writes also appear in the RAM and XRAM tables (the controller's own
    // changes always do). Off: the PC writes the mirror itself.
    bool autoMirror = false;
    bool lockMode = false;  // writes need RL_PC_ADDR or a recent unlock from the writer
    // How long an EEPROM or XEEPROM write takes per byte: its acknowledgement comes so much later.
    Micros eepromWritePerByte = 0;
    std::vector<ReadOnlyRange> readOnlyEeprom;
    Micros runCounterPeriod = 0;  // the EEPROM run counter counts up this often (0: never)
    LogGeometry errorLog;         // sections in flash, erased by clear-history
    LogGeometry dataLog;
    Micros dataLogPeriod = millis(60000);  // a live sample into the data log (0: none)
    Micros testModeLease = millis(12000);
    Micros rebootSilence = millis(2000);
    std::vector<Firmware> otherFirmware;

    bool isMaster() const { return address < 0x10; }
    // The unlock command is understood by every controller in lock mode.
    bool supports(std::uint8_t command) const;
    bool readOnly(std::size_t eepromAddress, std::size_t length) const;
};

}  // namespace orvane::sim

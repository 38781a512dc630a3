/*
 * Turns a frame object code into a printable name for logs and displays. It searches a fixed table
 * of code and name pairs in order and returns the matching name, or "UNKNOWN" for a code the table
 * lacks. Each odd request code is followed by its answer code plus one, in line with isRequest.
 */
#include "object_codes.h"

#include <array>

namespace buslink {
namespace {

struct NamedCode {
    uint8_t code;
    const char* name;
};

// The search returns the first match, so adding a code twice would hide the later name. Entries
// here only name codes; the constants that build and parse frames are separate.
constexpr std::array kNamedCodes{
    NamedCode{0x01, "READ_RAM"},
    NamedCode{0x02, "READ_RAM_ACK"},
    NamedCode{0x03, "WRITE_RAM"},
    NamedCode{0x04, "WRITE_RAM_ACK"},
    NamedCode{0x05, "READ_EEPROM"},
    NamedCode{0x06, "READ_EEPROM_ACK"},
    NamedCode{0x07, "WRITE_EEPROM"},
    NamedCode{0x08, "WRITE_EEPROM_ACK"},
    NamedCode{0x09, "READ_ROM_CHECKSUM"},
    NamedCode{0x0A, "READ_ROM_CHECKSUM_ACK"},
    NamedCode{0x0B, "READ_GROUP"},
    NamedCode{0x0C, "READ_GROUP_ACK"},
    NamedCode{0x0D, "READ_EEPROM_CHECKSUM"},
    NamedCode{0x0E, "READ_EEPROM_CHECKSUM_ACK"},
    NamedCode{0x11, "READ_XRAM"},
    NamedCode{0x12, "READ_XRAM_ACK"},
    NamedCode{0x13, "WRITE_XRAM"},
    NamedCode{0x14, "WRITE_XRAM_ACK"},
    NamedCode{0x15, "READ_XEEPROM"},
    NamedCode{0x16, "READ_XEEPROM_ACK"},
    NamedCode{0x17, "WRITE_XEEPROM"},
    NamedCode{0x18, "WRITE_XEEPROM_ACK"},
    NamedCode{0x19, "READ_NVMEM32"},
    NamedCode{0x1A, "READ_NVMEM32_ACK"},
    NamedCode{0x21, "LOADER_ENABLE"},
    NamedCode{0x22, "LOADER_ENABLE_ACK"},
    NamedCode{0x23, "LOADER_RESET"},
    NamedCode{0x24, "LOADER_RESET_ACK"},
    NamedCode{0x25, "WRITE_ROM"},
    NamedCode{0x26, "WRITE_ROM_ACK"},
    NamedCode{0x27, "_COMMAND"},
    NamedCode{0x28, "_COMMAND_ACK"},
    NamedCode{0x29, "GET_UPDATE_STATUS"},
    NamedCode{0x2A, "GET_UPDATE_STATUS_ACK"},
    NamedCode{0x2B, "WRITE_FIRMWAREBLOCK"},
    NamedCode{0x2C, "WRITE_FIRMWAREBLOCK_ACK"},
    NamedCode{0x61, "READ_ERROR"},
    NamedCode{0x62, "READ_ERROR_ACK"},
    NamedCode{0xA1, "READ_CONFIGURATION"},
    NamedCode{0xA2, "READ_CONFIGURATION_ACK"},
    NamedCode{0xA9, "TOKEN"},
    NamedCode{0xAA, "TOKEN_ACK"},
    NamedCode{0xF0, "NACK"},
};

}  // namespace

// The returned pointers are string literals with static lifetime, so callers may keep them and
// must not free them.
const char* objectName(uint8_t code) {
    for (const auto& entry : kNamedCodes) {
        if (entry.code == code) {
            return entry.name;
        }
    }
    // For example, 0x10 falls between READ_EEPROM_CHECKSUM_ACK and READ_XRAM and is absent, so it
    // yields "UNKNOWN".
    return "UNKNOWN";
}

}  // namespace buslink

/*
 * Builds the numbered variable layouts by shifting the default addresses, lists every device
 * command, and answers the two questions a controller's configuration is asked: whether a command
 * is understood and whether an EEPROM range refuses writes.
 */
#include "controller_config.h"

#include <algorithm>

namespace orvane::sim {

namespace {

constexpr std::uint8_t kUnlock = 0x5A;

}  // namespace

VariableLayout VariableLayout::numbered(unsigned n) {
    VariableLayout layout;
    // The layout number wraps at kCount, so layout 17 is layout 1; layout 3 moves addresses 12
    // bytes and flags 12 bits, which fits a byte since the largest shift is 60.
    const auto bytes = static_cast<std::uint16_t>((n % kCount) * kStep);
    const auto bits = static_cast<std::uint8_t>(bytes);
    for (std::uint8_t* flag : {&layout.lockoutBit, &layout.pumpFlag, &layout.burnerFlag}) {
        *flag = static_cast<std::uint8_t>(*flag + bits);
    }
    // The bit area, the group, the history length, the protected end and the XRAM table offset are
    // not in this list and keep their layout-0 values.
    for (std::uint16_t* address :
         {&layout.lockoutError, &layout.rtcYear, &layout.pcAddress, &layout.testModeActive,
          &layout.testModeMismatches, &layout.firmwareUpdate, &layout.idleRequest, &layout.variant,
          &layout.live, &layout.testModeTag, &layout.boilerType, &layout.parameters,
          &layout.historyBegin, &layout.runCounter, &layout.xramTableParameter,
          &layout.ramTableBegin, &layout.ramTableEnd, &layout.xramTableBegin,
          &layout.xramTableEnd}) {
        *address = static_cast<std::uint16_t>(*address + bytes);
    }
    return layout;
}

std::vector<std::uint8_t> allCommands() {
    return {0x0F, 0x10, 0x20, 0x30, 0x40, 0x41, 0x50, kUnlock, 0x6A, 0xF0};
}

bool ControllerConfig::supports(std::uint8_t command) const {
    // In lock mode the unlock command is understood even when the commands list leaves it out.
    return (command == kUnlock && lockMode) ||
           std::find(commands.begin(), commands.end(), command) != commands.end();
}

// Refuses the write if any configured range shares a byte with it; an empty write overlaps
// nothing.
bool ControllerConfig::readOnly(std::size_t eepromAddress, std::size_t length) const {
    return std::any_of(
        readOnlyEeprom.begin(), readOnlyEeprom.end(),
        [&](const ReadOnlyRange& range) { return range.overlaps(eepromAddress, length); });
}

}  // namespace orvane::sim

#include "controller_config.h"

#include <algorithm>

namespace orvane::sim {

std::vector<std::uint8_t> allCommands() {
    return {0x0F, 0x10, 0x20, 0x30, 0x40, 0x41, 0x50, 0x5A, 0x6A, 0xF0};
}

bool ControllerConfig::supports(std::uint8_t command) const {
    return std::find(commands.begin(), commands.end(), command) != commands.end();
}

}  // namespace orvane::sim

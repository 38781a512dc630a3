// Values that move like a running appliance, written into a controller's RAM.
#pragma once

#include "controller_core.h"

namespace orvane::sim {

// RAM addresses of the live values of the boiler profile.
struct BoilerValues {
    static constexpr std::uint16_t flowTemperature = 0x80;      // 0.1 degC, signed, big-endian
    static constexpr std::uint16_t returnTemperature = 0x82;    // 0.1 degC
    static constexpr std::uint16_t hotWaterTemperature = 0x84;  // 0.1 degC
    static constexpr std::uint16_t waterFlow = 0x86;            // 0.1 l/min
    static constexpr std::uint16_t fanSpeed = 0x88;             // rpm
    static constexpr std::uint16_t pressure = 0x8A;             // 0.01 bar
    static constexpr std::uint8_t pumpFlag = 8;                 // flag numbers in the bit area
    static constexpr std::uint8_t burnerFlag = 9;
};

// One heating cycle: the burner fires, the flow warms up to its set point, the burner stops
// and the water cools down again. Pure function of time, so runs repeat exactly.
void stepBoiler(ControllerCore& core, Micros now);

// A room unit: a slowly swinging room temperature at RAM 0x80.
void stepRoomUnit(ControllerCore& core, Micros now);

}  // namespace orvane::sim

// Values that move like a running appliance, written into a controller's RAM.
#pragma once

#include "controller_core.h"

namespace orvane::sim {

// Where the live values of the boiler profile lie, from the layout's live values on; its
// pump and burner flags are the layout's.
struct BoilerValues {
    static constexpr std::uint16_t flowTemperature = 0;      // 0.1 degC, signed, big-endian
    static constexpr std::uint16_t returnTemperature = 2;    // 0.1 degC
    static constexpr std::uint16_t hotWaterTemperature = 4;  // 0.1 degC
    static constexpr std::uint16_t waterFlow = 6;            // 0.1 l/min
    static constexpr std::uint16_t fanSpeed = 8;             // rpm
    static constexpr std::uint16_t pressure = 10;            // 0.01 bar
    static constexpr std::uint16_t modulation = 12;          // % of full output, one byte
};

// One heating cycle: the burner fires, the flow warms up to its set point, the burner stops
// and the water cools down again. Pure function of time, so runs repeat exactly.
void stepBoiler(ControllerCore& core, Micros now);

// A room unit: a slowly swinging room temperature, the first of its live values.
void stepRoomUnit(ControllerCore& core, Micros now);

}  // namespace orvane::sim

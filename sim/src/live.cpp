/*
 * Produces time-driven live values for simulated controllers by writing them straight into each
 * controller's RAM image. stepBoiler maps the simulated time onto a 120-second heating cycle and
 * writes signed big-endian words, one modulation byte and two bit flags at the BoilerValues
 * offsets from the layout's live base. stepRoomUnit writes one temperature word at that base.
 * Outputs depend only on `now`, so the same time always gives the same RAM contents.
 */
#include "live.h"

#include <cmath>

namespace orvane::sim {

namespace {

constexpr double kPi = 3.14159265358979;

// A word at `offset` from the controller's live values.
void putWord(ControllerCore& core, std::uint16_t offset, int value) {
    // Going through int16_t turns negative values into two's complement, so -5 is stored as
    // 0xFFFB. The high byte comes first.
    const std::uint16_t word = static_cast<std::uint16_t>(static_cast<std::int16_t>(value));
    const std::uint8_t bytes[2] = {static_cast<std::uint8_t>(word >> 8),
                                   static_cast<std::uint8_t>(word)};
    core.memories().write(MemoryType::Ram, core.config().layout.live + offset, bytes);
}

void putByte(ControllerCore& core, std::uint16_t offset, int value) {
    const std::uint8_t bytes[1] = {static_cast<std::uint8_t>(value)};
    core.memories().write(MemoryType::Ram, core.config().layout.live + offset, bytes);
}

void putFlag(ControllerCore& core, std::uint8_t flag, bool on) {
    Bytes& ram = core.memories().area(MemoryType::Ram);
    // Flags are bit numbers counted from the bit area. Flag 13 lands in byte bitArea + 1 under
    // mask 1 << 5.
    const std::size_t address = core.config().layout.bitArea + flag / 8u;
    const auto mask = static_cast<std::uint8_t>(1u << (flag % 8));
    // A flag whose byte lies past the end of RAM is silently skipped.
    if (address < ram.size()) {
        ram[address] = on ? (ram[address] | mask) : (ram[address] & ~mask);
    }
}

}  // namespace

void stepBoiler(ControllerCore& core, Micros now) {
    constexpr double kCycleSeconds = 120.0;
    // t is the fraction of the 120-second cycle. At now = 150 s, fmod gives 30 s, so t = 0.25 and
    // the burner is on for the first 72 s of each cycle.
    const double t = std::fmod(static_cast<double>(now) / 1e6, kCycleSeconds) / kCycleSeconds;
    const bool burner = t < 0.6;
    // Warm up towards 72 degC while firing, cool down towards 45 degC after.
    const double flow = burner ? 45.0 + 27.0 * (1.0 - std::exp(-t * 8.0))
                               : 45.0 + 27.0 * std::exp(-(t - 0.6) * 6.0);
    // A 7-second wave of ±0.3 degC that also jitters the flow, fan and pressure values.
    const double ripple = 0.3 * std::sin(static_cast<double>(now) / 1e6 * 2.0 * kPi / 7.0);
    // Values are in tenths and truncated: 65.37 degC becomes 653.
    putWord(core, BoilerValues::flowTemperature, static_cast<int>((flow + ripple) * 10.0));
    putWord(core, BoilerValues::returnTemperature, static_cast<int>((flow - 11.5) * 10.0));
    putWord(core, BoilerValues::hotWaterTemperature, static_cast<int>((52.0 + 2.0 * t) * 10.0));
    putWord(core, BoilerValues::waterFlow, burner ? 124 + static_cast<int>(ripple * 10.0) : 0);
    putWord(core, BoilerValues::fanSpeed, burner ? 3800 + static_cast<int>(ripple * 200.0) : 0);
    putWord(core, BoilerValues::pressure, 148 + static_cast<int>(ripple * 3.0));
    // Full output to heat up, then modulating down as the flow nears its set point.
    putByte(core, BoilerValues::modulation,
            burner ? 30 + static_cast<int>(70.0 * std::exp(-t * 5.0)) : 0);
    // The pump flag is set on every step, and the burner flag follows the cycle.
    putFlag(core, core.config().layout.pumpFlag, true);
    putFlag(core, core.config().layout.burnerFlag, burner);
}

void stepRoomUnit(ControllerCore& core, Micros now) {
    // One full swing every 600 s of simulated time, 20.5 ± 0.8 degC, written in tenths.
    const double hours = static_cast<double>(now) / 1e6 / 600.0;
    putWord(core, 0, static_cast<int>((20.5 + 0.8 * std::sin(hours * 2.0 * kPi)) * 10.0));
}

}  // namespace orvane::sim

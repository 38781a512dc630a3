#include "log_history.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace orvane::sim {

namespace {

// The history ends on 2025-11-30 12:00:00 in the logs' calendar.
constexpr std::uint32_t kHistoryEnd = 25 * 32140800u + 10 * 2678400u + 29 * 86400u + 12 * 3600u;

std::uint8_t temperatureByte(double celsius) {
    return static_cast<std::uint8_t>(std::clamp(celsius * 2.0, 0.0, 252.0));
}

// Operating values of sample n: a boiler cycling between heating and standby.
std::array<std::uint8_t, 60> operatingValues(std::uint32_t n, std::uint32_t block) {
    std::array<std::uint8_t, 60> values{};
    const double phase = static_cast<double>(n * 4 + block) * 0.37;
    const bool burning = std::sin(phase) > -0.2;
    const double flow = burning ? 62.0 + 8.0 * std::sin(phase * 1.7) : 41.0;
    values[0] = temperatureByte(flow);
    values[1] = temperatureByte(flow - 12.0);
    values[2] = temperatureByte(54.0 + 3.0 * std::cos(phase));
    values[3] = temperatureByte(8.0 + 4.0 * std::sin(phase / 9.0));
    values[4] = burning ? 1 : 0;
    values[5] = burning ? static_cast<std::uint8_t>(55 + 20 * std::sin(phase)) : 0;
    values[6] = burning ? 0x03 : 0x00;
    values[7] = 148;
    for (std::size_t i = 8; i < values.size() - 1; ++i) {
        values[i] = static_cast<std::uint8_t>((i * 7 + n) % 200);
    }
    return values;
}

void writeErrors(ControllerCore& core, std::uint32_t count) {
    const LogGeometry& log = core.config().errorLog;
    LogRing ring(core.memories().area(MemoryType::Flash), log);
    const auto& errors = firmwareErrors();
    for (std::uint32_t i = 0; i < count; ++i) {
        const std::uint32_t age = (count - i) * 86400u * 3 / 2 + (i * 3917u) % 7200u;
        ring.append(
            errorLogRecord(log, kHistoryEnd - age, errors[(i * 5 + i / 3) % errors.size()].number));
    }
}

void writeSamples(ControllerCore& core, std::uint32_t count) {
    const LogGeometry& log = core.config().dataLog;
    LogRing ring(core.memories().area(MemoryType::Flash), log);
    constexpr std::uint16_t kStep = 60;
    for (std::uint32_t n = 0; n < count; ++n) {
        const std::uint32_t timestamp = kHistoryEnd - (count - n) * 900u;
        if (log.version == 0) {
            std::vector<std::array<std::uint8_t, 5>> blocks((log.recordSize - 8) / 5);
            for (std::uint32_t b = 0; b < blocks.size(); ++b) {
                const auto values = operatingValues(n, b);
                std::copy(values.begin(), values.begin() + 5, blocks[b].begin());
            }
            ring.append(dataLogRecordV0(log, timestamp, blocks));
        } else {
            std::vector<std::array<std::uint8_t, 60>> blocks((log.recordSize - 4) / 62);
            for (std::uint32_t b = 0; b < blocks.size(); ++b) {
                blocks[b] = operatingValues(n, b);
            }
            ring.append(dataLogRecordV1(log, timestamp, kStep, blocks));
        }
    }
}

}  // namespace

const std::vector<NamedError>& firmwareErrors() {
    static const std::vector<NamedError> errors{
        {1, "E_IGNITION_FAILURE"}, {4, "E_FLOW_SENSOR"}, {7, "E_LOW_WATER_PRESSURE"},
        {12, "E_FLAME_LOSS"},      {21, "E_FAN_SPEED"},  {30, "E_OVERHEAT"},
        {44, "E_RETURN_SENSOR"},
    };
    return errors;
}

void writeLogHistory(ControllerCore& core, std::uint32_t errors, std::uint32_t samples) {
    if (core.config().errorLog.present()) {
        writeErrors(core, errors);
    }
    if (core.config().dataLog.present() && core.config().dataLog.recordSize >= 13) {
        writeSamples(core, samples);
    }
}

}  // namespace orvane::sim

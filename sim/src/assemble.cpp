#include "assemble.h"

#include "live.h"
#include "log_history.h"

namespace orvane::sim {

namespace {

constexpr Micros kLivePeriod = millis(100);
constexpr Micros kPollPeriod = millis(1000);

// A master's own traffic: now and then it reads the live value of a slave.
std::function<std::optional<Frame>(Micros)> slavePoller(std::uint8_t own, std::uint8_t slave) {
    auto lastPoll = std::make_shared<Micros>(-kPollPeriod);
    return [own, slave, lastPoll](Micros now) -> std::optional<Frame> {
        if (now - *lastPoll < kPollPeriod) {
            return std::nullopt;
        }
        *lastPoll = now;
        return Frame{slave, own, code::ReadRam, {0x00, 0x80, 0x00, 0x02}};
    };
}

// Memories, logs and clock as the scenario gives them.
void loadContents(ControllerCore& core, const StationSpec& spec) {
    for (const MemoryContent& content : spec.contents) {
        if (!core.memories().write(content.type, content.address, content.bytes)) {
            throw ScenarioError(spec.config.name + ": memory contents outside the memory");
        }
    }
    writeLogHistory(core, spec.errorRecords, spec.dataRecords);
    core.setFactoryEeprom(core.memories().area(MemoryType::Eeprom));
    core.coldStart();
    core.setClock(2025, 11, 30, 12, 0, 0, 0);
}

void load(Controller& controller, const StationSpec& spec) {
    loadContents(controller.core(), spec);
    if (spec.live == "boiler") {
        controller.setLive(stepBoiler, kLivePeriod);
    } else if (spec.live == "room-unit") {
        controller.setLive(stepRoomUnit, kLivePeriod);
    }
    if (spec.polls != 0 && spec.config.isMaster()) {
        controller.setWork(slavePoller(spec.config.address, spec.polls));
    }
}

}  // namespace

AssembledBus assemble(const Scenario& scenario) {
    AssembledBus assembled;
    assembled.bus = std::make_unique<Bus>(scenario.line);
    for (const StationSpec& spec : scenario.stations) {
        if (scenario.pointToPoint) {
            loadContents(assembled.bus->addPointToPointDevice(spec.config).core(), spec);
        } else {
            load(assembled.bus->addController(spec.config), spec);
        }
    }
    for (const PortSpec& port : scenario.ports) {
        assembled.ports.emplace_back(port, &assembled.bus->addPcPort(port.echo));
    }
    return assembled;
}

}  // namespace orvane::sim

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
void loadContents(ControllerCore& core, const StationSetup& setup) {
    for (const MemoryContent& content : setup.contents) {
        if (!core.memories().write(content.type, content.address, content.bytes)) {
            throw ScenarioError(setup.config.name + ": memory contents outside the memory");
        }
    }
    writeLogHistory(core, setup.errorRecords, setup.dataRecords);
    core.setFactoryEeprom(core.memories().area(MemoryType::Eeprom));
    core.coldStart();
    core.setClock(2025, 11, 30, 12, 0, 0, 0);
}

void load(Controller& controller, const StationSetup& setup) {
    loadContents(controller.core(), setup);
    if (setup.live == "boiler") {
        controller.setLive(stepBoiler, kLivePeriod);
    } else if (setup.live == "room-unit") {
        controller.setLive(stepRoomUnit, kLivePeriod);
    }
    if (setup.polls != 0 && setup.config.isMaster()) {
        controller.setWork(slavePoller(setup.config.address, setup.polls));
    }
}

}  // namespace

AssembledBus assemble(const Scenario& scenario) {
    AssembledBus assembled;
    assembled.bus = std::make_unique<Bus>(scenario.line);
    for (const StationSetup& setup : scenario.stations) {
        if (scenario.pointToPoint) {
            loadContents(assembled.bus->addPointToPointDevice(setup.config).core(), setup);
        } else {
            load(assembled.bus->addController(setup.config), setup);
        }
    }
    for (const PortSpec& port : scenario.ports) {
        assembled.ports.emplace_back(port, &assembled.bus->addPcPort(port.echo));
    }
    return assembled;
}

}  // namespace orvane::sim

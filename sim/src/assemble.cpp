#include "assemble.h"

#include "live.h"
#include "log_history.h"

namespace orvane::sim {

namespace {

constexpr Micros kLivePeriod = millis(100);
constexpr Micros kPollPeriod = millis(1000);

// A request a master sends now and then while it holds the token.
struct PeriodicRequest {
    Frame frame;
    Micros period;
    Micros last;
};

// A master's own traffic: the requests that are due, one per call, in their order.
std::function<std::optional<Frame>(Micros)> masterWork(std::vector<PeriodicRequest> requests) {
    auto state = std::make_shared<std::vector<PeriodicRequest>>(std::move(requests));
    return [state](Micros now) -> std::optional<Frame> {
        for (PeriodicRequest& request : *state) {
            if (now - request.last >= request.period) {
                request.last = now;
                return request.frame;
            }
        }
        return std::nullopt;
    };
}

// Where the polled station keeps its live values (layout 0's place when it is not on the bus).
std::uint16_t liveValuesOf(const Scenario& scenario, std::uint8_t station) {
    for (const StationSetup& setup : scenario.stations) {
        if (setup.config.address == station) {
            return setup.config.layout.live;
        }
    }
    return VariableLayout{}.live;
}

// It reads the live value of a slave, and asks the PC who it is (firmware checksum and group).
std::vector<PeriodicRequest> masterRequests(const StationSetup& setup, const Scenario& scenario) {
    const std::uint8_t own = setup.config.address;
    std::vector<PeriodicRequest> requests;
    if (setup.polls != 0) {
        const std::uint16_t live = liveValuesOf(scenario, setup.polls);
        requests.push_back({Frame{setup.polls,
                                  own,
                                  code::ReadRam,
                                  {static_cast<std::uint8_t>(live >> 8),
                                   static_cast<std::uint8_t>(live), 0x00, 0x02}},
                            kPollPeriod, -kPollPeriod});
    }
    if (setup.asksPc) {
        const Micros period = setup.asksPcPeriod;
        requests.push_back({Frame{*setup.asksPc, own, code::ReadRomChecksum, {}}, period, -period});
        requests.push_back({Frame{*setup.asksPc, own, code::ReadGroup, {}}, period, -period});
    }
    return requests;
}

bool isVolatile(MemoryType type) {
    return type == MemoryType::Ram || type == MemoryType::Xram;
}

// Writes the scenario's contents of either the volatile memories (RAM, XRAM) or the
// lasting ones (EEPROM, XEEPROM).
void writeContents(ControllerCore& core, const StationSetup& setup, bool volatileMemories) {
    for (const MemoryContent& content : setup.contents) {
        if (isVolatile(content.type) != volatileMemories) {
            continue;
        }
        if (!core.memories().write(content.type, content.address, content.bytes)) {
            throw ScenarioError(setup.config.name + ": memory contents outside the memory");
        }
    }
}

// Memories, logs and clock as the scenario gives them. The cold start fills RAM and XRAM
// afresh from the EEPROM, so the scenario's RAM and XRAM contents are written after it.
void loadContents(ControllerCore& core, const StationSetup& setup, const ClockTime& clock) {
    writeContents(core, setup, false);
    writeLogHistory(core, setup.errorRecords, setup.dataRecords);
    core.setFactoryEeprom(core.memories().area(MemoryType::Eeprom));
    core.coldStart();
    writeContents(core, setup, true);
    core.setClock(clock.year, clock.month, clock.day, clock.hour, clock.minute, clock.second, 0);
}

void load(Controller& controller, const StationSetup& setup, const Scenario& scenario) {
    loadContents(controller.core(), setup, scenario.clock);
    if (setup.live == "boiler") {
        controller.setLive(stepBoiler, kLivePeriod);
    } else if (setup.live == "room-unit") {
        controller.setLive(stepRoomUnit, kLivePeriod);
    }
    for (const Fault& fault : setup.faults) {
        controller.faults().add(fault);
    }
    if (setup.config.isMaster()) {
        if (auto requests = masterRequests(setup, scenario); !requests.empty()) {
            controller.setWork(masterWork(std::move(requests)));
        }
    }
}

}  // namespace

AssembledBus assemble(const Scenario& scenario) {
    AssembledBus assembled;
    assembled.bus = std::make_unique<Bus>(scenario.line);
    for (const StationSetup& setup : scenario.stations) {
        if (scenario.pointToPoint) {
            loadContents(assembled.bus->addPointToPointDevice(setup.config).core(), setup,
                         scenario.clock);
        } else {
            load(assembled.bus->addController(setup.config), setup, scenario);
        }
    }
    for (const PortSpec& port : scenario.ports) {
        assembled.ports.emplace_back(port, &assembled.bus->addPcPort(port.echo));
    }
    return assembled;
}

}  // namespace orvane::sim

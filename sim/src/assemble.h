// Puts a scenario on a bus: controllers with their memories and behaviour, and the PC ports.
#pragma once

#include <memory>
#include <utility>
#include <vector>

#include "bus.h"
#include "scenario.h"

namespace orvane::sim {

struct AssembledBus {
    std::unique_ptr<Bus> bus;
    std::vector<std::pair<PortSpec, PcPort*>> ports;
};

AssembledBus assemble(const Scenario& scenario);

}  // namespace orvane::sim

/*
 * Builds a bus by creating controllers, PC ports and at most one point-to-point device, attaching
 * each to the shared wire, and looks stations up by address. Every added controller or device gets
 * the line's baud rate, overriding whatever its config held.
 */
#include "bus.h"

namespace orvane::sim {

Controller& Bus::addController(ControllerConfig config) {
    config.baud = line_.baud;
    auto& added = controllers_.emplace_back(std::make_unique<Controller>(std::move(config), wire_));
    wire_.attach(added.get());
    return *added;
}

PcPort& Bus::addPcPort(bool echo) {
    auto& added = ports_.emplace_back(std::make_unique<PcPort>(line_));
    wire_.attach(added.get(), echo);
    return *added;
}

PointToPointDevice& Bus::addPointToPointDevice(ControllerConfig config) {
    config.baud = line_.baud;
    config.address = 0;
    // Replacing an existing device detaches the old one first, so the wire never keeps a pointer
    // to the object that the next assignment destroys.
    if (device_) {
        wire_.detach(device_.get());
    }
    device_ = std::make_unique<PointToPointDevice>(std::move(config));
    wire_.attach(device_.get());
    return *device_;
}

Controller* Bus::controller(std::uint8_t address) {
    for (auto& controller : controllers_) {
        if (controller->address() == address) {
            return controller.get();
        }
    }
    return nullptr;
}

ControllerCore* Bus::core(std::uint8_t address) {
    if (Controller* found = controller(address)) {
        return &found->core();
    }
    return address == 0 && device_ ? &device_->core() : nullptr;
}

}  // namespace orvane::sim

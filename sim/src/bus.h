// One simulated bus: the line, its controllers and the PC ports, without any operating
// system parts. Tests drive it in virtual time; the runner drives it in real time.
#pragma once

#include <memory>
#include <vector>

#include "controller.h"
#include "heard.h"
#include "pc_port.h"
#include "point_to_point.h"
#include "wire.h"

namespace orvane::sim {

class Bus {
public:
    explicit Bus(LineSettings line) : line_(line), wire_(line.baud) {
        wire_.observe([this](std::uint8_t byte, Micros at) { heard_.byte(byte, at); });
    }
    Bus(const Bus&) = delete;
    Bus& operator=(const Bus&) = delete;

    Controller& addController(ControllerConfig config);
    PcPort& addPcPort(bool echo = true);
    // The device of the point-to-point protocol (one per line, station 0).
    PointToPointDevice& addPointToPointDevice(ControllerConfig config);
    PointToPointDevice* pointToPointDevice() { return device_.get(); }

    // The controller at a bus address (null when there is none).
    Controller* controller(std::uint8_t address);
    // The firmware at a bus address: a controller's, or the point-to-point device's at 0.
    ControllerCore* core(std::uint8_t address);
    const std::vector<std::unique_ptr<Controller>>& controllers() const { return controllers_; }

    Wire& wire() { return wire_; }
    // Every good frame on the line, by source and object code.
    const HeardFrames& heard() const { return heard_; }
    const LineSettings& line() const { return line_; }
    void runUntil(Micros until) { wire_.runUntil(until); }
    void runFor(Micros duration) { wire_.runUntil(wire_.now() + duration); }

private:
    LineSettings line_;
    Wire wire_;
    HeardFrames heard_;
    std::vector<std::unique_ptr<Controller>> controllers_;
    std::vector<std::unique_ptr<PcPort>> ports_;
    std::unique_ptr<PointToPointDevice> device_;
};

}  // namespace orvane::sim

// The device end of the point-to-point echo protocol (8N1, station 0, no frames): it answers
// each command byte with the byte AND 0x7F, echoes every parameter byte and every byte the
// PC writes, and sends read data one byte at a time, each after the PC has echoed the last.
#pragma once

#include <deque>

#include "controller_core.h"
#include "station.h"

namespace orvane::sim {

class PointToPointDevice : public Station {
public:
    static constexpr Micros kIdleReset = millis(100);
    static constexpr Micros kTurnaround = millis(2);

    explicit PointToPointDevice(ControllerConfig config);

    ControllerCore& core() { return core_; }

    std::optional<std::uint8_t> transmit(Micros now) override;
    void hear(std::uint8_t byte, Micros at, bool own) override;
    void tick(Micros now) override;
    Micros wakeAt() const override;
    void lineBreak(Micros now) override;

private:
    enum class Phase { Command, Parameters, AwaitEcho, ReceiveData };

    void onCommand(std::uint8_t byte, Micros at);
    void onParameter(std::uint8_t byte, Micros at);
    void onEcho(std::uint8_t byte, Micros at);
    void onWriteData(std::uint8_t byte, Micros at);
    void startData(Micros at);
    void sendByte(std::uint8_t byte, Micros at);
    void finish() { phase_ = Phase::Command; }
    std::uint32_t address() const;
    MemoryType memory() const;

    ControllerCore core_;
    Phase phase_ = Phase::Command;
    std::uint8_t command_ = 0;
    std::size_t parametersWanted_ = 0;
    Bytes parameters_;
    Bytes data_;
    std::size_t position_ = 0;
    Micros lastActivity_ = 0;
    std::deque<std::pair<std::uint8_t, Micros>> out_;
};

}  // namespace orvane::sim

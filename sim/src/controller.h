// A simulated controller on the line: its firmware core, the receiver that cuts frames,
// its transmitter and, at addresses 0-15, its part in token passing.
#pragma once

#include <memory>

#include "controller_core.h"
#include "frame_cutter.h"
#include "station.h"
#include "token_master.h"
#include "transmitter.h"
#include "wire.h"

namespace orvane::sim {

class Controller : public Station {
public:
    Controller(ControllerConfig config, Wire& wire);

    ControllerCore& core() { return core_; }
    const ControllerCore& core() const { return core_; }
    std::uint8_t address() const { return core_.config().address; }
    // The token side (null for a slave).
    TokenMaster* master() { return master_.get(); }

    // What the master does while it holds the token (polls, identity questions).
    void setWork(std::function<std::optional<Frame>(Micros)> work);

    // Values the controller keeps moving by itself, updated every `period`.
    using LiveStep = std::function<void(ControllerCore&, Micros)>;
    void setLive(LiveStep step, Micros period);

    std::optional<std::uint8_t> transmit(Micros now) override;
    void hear(std::uint8_t byte, Micros at, bool own) override;
    void tick(Micros now) override;
    Micros wakeAt() const override;
    void lineBreak(Micros now) override;

private:
    void frameHeard(const Frame& frame, Micros at);
    void send(const Frame& frame, bool isAnswer);
    bool lineIdle() const;

    Wire& wire_;
    ControllerCore core_;
    FrameCutter cutter_;
    Transmitter transmitter_;
    std::unique_ptr<TokenMaster> master_;
    std::function<std::optional<Frame>(Micros)> work_;
    LiveStep live_;
    Micros livePeriod_ = 0;
    Micros nextLive_ = kNever;
    Micros lastHeard_ = 0;
    Micros now_ = 0;
};

}  // namespace orvane::sim

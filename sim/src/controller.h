// A simulated controller on the line: its firmware core, the receiver that cuts frames,
// its transmitter and, at addresses 0-15, its part in token passing.
#pragma once

#include <memory>

#include "controller_core.h"
#include "fault.h"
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

    struct Counters {
        std::uint32_t framesHeard = 0;     // good frames, its own included
        std::uint32_t badFramesHeard = 0;  // frames with a wrong check byte
        std::uint32_t answersSent = 0;     // answers to requests, NACKs included
        std::uint32_t nacksSent = 0;
        std::uint32_t faultsMade = 0;
    };
    const Counters& counters() const { return counters_; }
    FaultPlan& faults() { return faults_; }

    // Values the controller keeps moving by itself, updated every `period`.
    using LiveStep = std::function<void(ControllerCore&, Micros)>;
    void setLive(LiveStep step, Micros period);
    // Frozen, the controller changes nothing by itself: no live values, no data-log samples,
    // no run counter (its clock runs on). Thawed, each starts its period afresh.
    void setFrozen(bool frozen);
    bool frozen() const { return frozen_; }

    std::optional<std::uint8_t> transmit(Micros now) override;
    void hear(std::uint8_t byte, Micros at, bool own) override;
    void tick(Micros now) override;
    Micros wakeAt() const override;
    void lineBreak(Micros now) override;

private:
    void frameHeard(const Frame& frame, Micros at);
    std::optional<Frame> replyTo(const Frame& request, const std::optional<Fault>& fault,
                                 Micros at);
    void send(const Frame& frame, bool isAnswer);
    void answer(const Frame& request, Frame answer, const std::optional<Fault>& fault);
    void runOwnChanges(Micros now);
    void scheduleOwnChanges(Micros from);
    bool lineIdle() const;

    Wire& wire_;
    ControllerCore core_;
    FrameCutter cutter_;
    Transmitter transmitter_;
    std::unique_ptr<TokenMaster> master_;
    std::function<std::optional<Frame>(Micros)> work_;
    Counters counters_;
    FaultPlan faults_;
    LiveStep live_;
    Micros livePeriod_ = 0;
    Micros nextLive_ = kNever;
    Micros nextSample_ = kNever;
    Micros nextCount_ = kNever;
    bool frozen_ = false;
    Micros lastHeard_ = 0;
    Micros now_ = 0;
};

}  // namespace orvane::sim

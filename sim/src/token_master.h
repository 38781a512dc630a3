// Token passing of a master controller: the same ring search, holding and watchdogs as the
// PC's bus library, so that a simulated ring behaves like a real one.
#pragma once

#include <functional>
#include <optional>

#include "frame.h"
#include "sim_time.h"

namespace orvane::sim {

class TokenMaster {
public:
    // How the master reaches the line.
    struct Line {
        // Sends a frame: an answer right after the turnaround, or a frame of its own once
        // the line is quiet.
        std::function<void(const Frame& frame, bool isAnswer)> send;
        // Holds the line in the break state (bus init).
        std::function<void()> busInit;
        // A request to send while holding the token (nothing when there is no work).
        std::function<std::optional<Frame>(Micros now)> work;
    };

    static constexpr Micros kTokenAckWatchdog = millis(15000);
    static constexpr Micros kOwnAckWatchdog = millis(30000);
    static constexpr Micros kExtraWait = millis(100);
    static constexpr std::uint8_t kNone = 0xFF;

    TokenMaster(std::uint8_t own, int baud, Micros activeTime, Line line);

    // Bus reset: after power-up, a line break or a reboot.
    void reset(Micros now);
    // Any byte on the line cancels the pending first TOKEN.
    void heardByte() { connectDeadline_ = kNever; }
    // Every good frame on the line, own frames included.
    void heardFrame(const Frame& frame, Micros now);
    // Timers and the token step; `lineIdle` when nothing is being sent or received.
    void tick(Micros now, bool lineIdle);
    Micros wakeAt() const;

    void setDisabled(bool disabled) { disabled_ = disabled; }
    bool holdsToken() const { return tokenHeld_; }
    std::uint8_t nextMaster() const { return nextMaster_; }
    // 1 while searching the ring, 2 holding the token, 3 token elsewhere.
    int linkState() const { return linkState_; }

private:
    struct Request {
        Frame frame;
        int transmissions = 0;
        Micros deadline = kNever;  // set once the request's echo is heard
    };

    void request(Frame frame);
    void transmitRequest();
    void requestGivenUp(Micros now);
    void offerToken(std::uint8_t to);
    void tokenStep(Micros now);
    void passToken(Micros now);
    void handleTokenAck(const Frame& frame, Micros now);
    bool isAnswerToRequest(const Frame& frame) const;
    Micros answerAllowance(const Frame& frame) const;

    std::uint8_t own_;
    int baud_;
    Micros activeTime_;
    Line line_;
    std::uint8_t nextMaster_ = kNone;
    bool tokenHeld_ = false;
    bool disabled_ = false;
    int linkState_ = 1;
    Micros tokenStart_ = 0;
    Micros lastTokenAck_ = 0;
    Micros lastOwnAck_ = 0;
    Micros connectDeadline_ = kNever;
    std::optional<Request> request_;
};

}  // namespace orvane::sim

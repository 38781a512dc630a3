// The link layer of the bus: receives frames through the receiver, sends requests and
// waits for their answers (allowance, one repeat, give-up), sends everything else once,
// keeps the bus state, and performs bus init, bus reset and line-break handling.
// Deterministic: time comes in as `now` (feed, tick) or from the injected clock.
#pragma once

#include <atomic>
#include <cstdint>
#include <optional>
#include <vector>

#include "clock.h"
#include "link_listener.h"
#include "port_channel.h"
#include "receiver.h"
#include "settings.h"
#include "statistics.h"

namespace buslink {

enum class BusState : uint8_t {
    Idle = 0,
    Transmitting = 1,
    AwaitingAnswer = 2,
    Receiving = 3,
    NotSet = 0xFF,
};

class Link {
public:
    static constexpr Millis kByteTimeout = 71;       // longer gaps drop a half frame
    static constexpr Millis kExtraAnswerWait = 100;  // after the answer allowance
    static constexpr Millis kBreakLength = 200;      // line held in break for a bus init
    static constexpr Millis kBreakResetSpacing = 250;
    static constexpr unsigned kTransmissions = 2;  // first transmission and one repeat

    Link(PortChannel& port, const Settings& settings, Statistics& statistics, const Clock& clock,
         LinkListener& listener);

    // Bytes read from the port at time now.
    void feed(const uint8_t* bytes, size_t count, Millis now);
    // Timers, run when no byte is waiting: end of a bus-init break, byte timeout, answer
    // deadline (repeat or give up).
    void tick(Millis now);

    // Sends a frame: a request (odd OBJ) is awaited and repeated, anything else is written
    // once. Returns true when the frame reached the port; false when a request is refused
    // for its length or the port took nothing (closed, never opened, lost).
    bool sendFrame(uint8_t da, uint8_t sa, uint8_t obj, const uint8_t* data, uint16_t length);

    // Holds the line in the break state; tick releases it 200 ms later and resets the bus.
    void busInit(Millis now);
    bool busInitInProgress() const { return breakUntil_.has_value(); }
    // Purges the port, resets the receiver, forgets the request in progress and lets the
    // listener reset its state.
    void busReset(Millis now);
    // The port saw a break on the line (or was reopened): counted, and the bus is reset at
    // most once per 250 ms.
    void lineBreak(Millis now);

    // When tick next has work to do (break end, byte timeout, answer deadline, the end of
    // a quiet line after a repeated request), if ever.
    std::optional<Millis> nextTimer() const;

    // Whether the PC may start a request of its own now: the bus is idle, no bus init runs,
    // and a request that needed its repeat has had its quiet line (a late duplicate answer
    // then comes while nothing else is awaited, and is dropped as a stray).
    bool mayStartRequest(Millis now) const;

    BusState busState() const { return busState_.load(); }
    // The header of the last request sent (a NACK that answers it refers to its code).
    struct RequestHeader {
        uint8_t da = 0;
        uint8_t sa = 0;
        uint8_t obj = 0;
    };
    const RequestHeader& lastRequest() const { return lastRequest_; }
    bool awaitingAnswer() const { return expectedAnswer_.has_value(); }
    const Receiver& receiver() const { return receiver_; }

private:
    void takeByte(uint8_t byte, Millis now);
    void frameComplete(Millis now);
    // True when the frame is the awaited answer, which then ends the wait.
    bool endWaitIfAnswer(const FrameView& frame, Millis now);
    bool answersRequest(const FrameView& frame) const;
    void countStray(const FrameView& frame);
    void receiverRestarted();
    void byteTimeout();
    bool lineSilentForRepeat(Millis now) const;
    Millis repeatSilence() const;
    bool transmitRequest();
    Millis requestAllowance() const;
    void giveUpRequest(Millis now);
    void keepQuietAfterRepeat(Millis now);
    void forgetRequest();
    bool write(const std::vector<uint8_t>& frame);
    void setBusState(BusState state) { busState_.store(state); }
    uint32_t baud() const;

    PortChannel& port_;
    const Settings& settings_;
    Statistics& statistics_;
    const Clock& clock_;
    LinkListener& listener_;

    Receiver receiver_;
    std::atomic<BusState> busState_{BusState::NotSet};

    std::vector<uint8_t> request_;  // kept for the repeat
    unsigned transmissions_ = 0;
    Millis firstSentAt_ = 0;
    Millis repeatSentAt_ = 0;
    std::optional<Millis> answerDeadline_;
    std::optional<uint8_t> expectedAnswer_;
    std::optional<uint16_t> requestedLength_;  // of a read: its answer carries exactly this
    RequestHeader lastRequest_;
    std::optional<Millis> quietUntil_;
    std::optional<Millis> lastByteAt_;  // any byte on the line

    std::optional<Millis> breakUntil_;
    std::optional<Millis> lastBreakReset_;
    unsigned resetGeneration_ = 0;  // a bus reset discards bytes already read
};

}  // namespace buslink

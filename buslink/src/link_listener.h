// What the link reports upward: the seam where the protocol handler (token passing,
// device table, cache snooping, callbacks) plugs onto the link layer. Every call comes
// from the thread that drives the engine.
#pragma once

#include <cstdint>
#include <optional>

#include "clock.h"
#include "frame.h"

namespace buslink {

class Link;

// The request the link gave up on after its repeat.
struct GivenUpRequest {
    uint8_t da = 0;
    uint8_t obj = 0;
};

enum class StatusEvent : uint32_t {
    BusReset = 0,
    FrameWritten = 5,
    CheckByteError = 6,
    ByteTimeout = 7,
};

class LinkListener {
public:
    virtual ~LinkListener() = default;

    // The link of a new engine, through which the listener sends, and its end. An engine
    // may end after the next one began (its connection released late), so detaching
    // forgets only the link given.
    virtual void attach(Link& /*link*/) {}
    virtual void detach(const Link& /*link*/) {}

    // A complete frame with a good check byte, the PC's own frames included.
    virtual void frameReceived(const FrameView& frame, Millis now) = 0;
    // The link has purged the port, reset its receiver and forgotten the request in
    // progress; the handler resets its own state and reports the bus reset.
    virtual void busReset(Millis now) = 0;
    // A request got no answer after its second transmission.
    virtual void requestGivenUp(const GivenUpRequest& request, Millis now) = 0;
    // A status event of the link itself (frame written, check-byte error, byte timeout).
    virtual void status(StatusEvent event, uint32_t value) = 0;

    // A byte arrived (any pending connect timer is cancelled by this).
    virtual void byteArrived(Millis /*now*/) {}
    // The header of a TOKEN frame has arrived.
    virtual void tokenHeaderArrived() {}
    // The awaited answer (or a NACK) arrived from station sa.
    virtual void answerArrived(uint8_t /*sa*/, Millis /*now*/) {}
    // What was on the line is lost: a damaged frame, a half frame dropped for a byte
    // timeout, or a receive buffer overrun. A read request seen before is not followed by
    // its answer next.
    virtual void lineDisturbed() {}
    // True while the ring is being searched after a reset: collisions are expected then,
    // so check-byte errors are neither counted nor reported.
    virtual bool inBusInitPhase() const { return false; }

    // A connection starts (on the thread that starts it, before its worker runs) and ends
    // (on the worker, after the port closed).
    virtual void connectionStarting(Millis /*now*/) {}
    virtual void connectionEnded() {}

    // When the handler next needs a poll for its own timers (now + 1 while it works every
    // millisecond, for example while holding the token), if ever.
    virtual std::optional<Millis> nextTimer(Millis /*now*/) const { return std::nullopt; }

    // Poll steps when no byte is waiting: before the link's own timers (connect and
    // supervision timers) and after them (the token step).
    virtual void idleBeforeLinkTimers(Millis /*now*/) {}
    virtual void idleAfterLinkTimers(Millis /*now*/) {}
};

}  // namespace buslink

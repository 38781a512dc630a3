#include "link.h"

#include <algorithm>
#include <cstdio>

#include "object_codes.h"
#include "trace.h"

namespace buslink {

Link::Link(PortChannel& port, const Settings& settings, Statistics& statistics, const Clock& clock,
           LinkListener& listener)
    : port_(port),
      settings_(settings),
      statistics_(statistics),
      clock_(clock),
      listener_(listener) {}

uint32_t Link::baud() const {
    const uint32_t baud = settings_.baud.load();
    return baud != 0 ? baud : kDefaultBaud;
}

// ---- receiving ----------------------------------------------------------------------------

void Link::feed(const uint8_t* bytes, size_t count, Millis now) {
    const unsigned generation = resetGeneration_;
    for (size_t i = 0; i < count && generation == resetGeneration_; ++i) {
        takeByte(bytes[i], now);
    }
}

void Link::takeByte(uint8_t byte, Millis now) {
    listener_.byteArrived(now);
    lastByteAt_ = now;
    if (busState() != BusState::AwaitingAnswer) {
        setBusState(BusState::Receiving);
    }
    switch (receiver_.push(byte, now)) {
        case Receiver::Step::HeaderComplete:
            if (receiver_.frame().obj == obj::kToken) {
                listener_.tokenHeaderArrived();
            }
            break;
        case Receiver::Step::FrameComplete:
            frameComplete(now);
            break;
        case Receiver::Step::Overflow:
            listener_.lineDisturbed();
            break;
        case Receiver::Step::Stored:
            break;
    }
}

void Link::frameComplete(Millis now) {
    const FrameView frame = receiver_.frame();
    const bool good = receiver_.checkOk();
    // The answer ends the wait before its check byte is judged: a damaged answer is not
    // repeated for.
    const bool answer = endWaitIfAnswer(frame, now);
    receiver_.reset();
    if (good) {
        if (frame.sa != settings_.ownAddress.load()) {
            statistics_.add(Counter::RxFrames);
            statistics_.add(Counter::RxBytes, static_cast<uint32_t>(frame.size()));
        }
        if (!answer) {
            countStray(frame);
        }
        listener_.frameReceived(frame, now);
    } else {
        listener_.lineDisturbed();
        if (!listener_.inBusInitPhase()) {
            statistics_.add(Counter::CrcErrors);
            listener_.status(StatusEvent::CheckByteError, 0);
        }
    }
    if (!awaitingAnswer()) {
        setBusState(BusState::Idle);
    }
}

bool Link::answersRequest(const FrameView& frame) const {
    if (!expectedAnswer_ || (frame.obj != *expectedAnswer_ && frame.obj != obj::kNack)) {
        return false;
    }
    // From the station asked to the station that asked, and a read's answer with exactly
    // the bytes asked for: anything else answers some other request.
    if (frame.sa != request_[0] || frame.da != request_[1]) {
        return false;
    }
    return frame.obj == obj::kNack || !requestedLength_ || frame.length == *requestedLength_;
}

bool Link::endWaitIfAnswer(const FrameView& frame, Millis now) {
    if (!answersRequest(frame)) {
        return false;
    }
    answerDeadline_.reset();
    expectedAnswer_.reset();
    if (transmissions_ > 1) {
        keepQuietAfterRepeat(now);
    }
    listener_.answerArrived(frame.sa, now);
    return true;
}

// An answer addressed to the PC (or to the request in progress) that answers nothing the
// PC is waiting for: late, from another station, or of another length. Counted and
// traced; the snooping does not store it either.
void Link::countStray(const FrameView& frame) {
    const uint8_t own = settings_.ownAddress.load();
    const bool toPc = frame.da == own || (awaitingAnswer() && frame.da == request_[1]);
    if (!toPc || frame.sa == own || frame.obj == 0 || isRequest(frame.obj)) {
        return;
    }
    statistics_.add(Counter::StrayAnswers);
    if (traceEnabled()) {
        char line[96];
        std::snprintf(line, sizeof line, "stray answer DA=%02X SA=%02X OBJ=%02X L=%u\r\n",
                      frame.da, frame.sa, frame.obj, static_cast<unsigned>(frame.length));
        trace(line);
    }
}

// ---- timers -------------------------------------------------------------------------------

void Link::tick(Millis now) {
    if (breakUntil_) {
        if (now >= *breakUntil_) {
            breakUntil_.reset();
            port_.setBreak(false);
            busReset(now);
        }
        return;
    }
    if (const auto last = receiver_.lastByteTime(); last && now > *last + kByteTimeout) {
        byteTimeout();
    }
    if (quietUntil_ && now >= *quietUntil_) {
        quietUntil_.reset();
    }
    if (!receiver_.lastByteTime() && answerDeadline_ && now > *answerDeadline_ + kExtraAnswerWait &&
        lineSilentForRepeat(now)) {
        transmitRequest();
    }
}

void Link::byteTimeout() {
    statistics_.add(Counter::ByteTimeouts);
    listener_.status(StatusEvent::ByteTimeout, 0);
    listener_.lineDisturbed();
    // A broken answer leaves the request awaited: its deadline alone repeats or gives it up,
    // so nothing else may be sent meanwhile.
    setBusState(awaitingAnswer() ? BusState::AwaitingAnswer : BusState::Idle);
    receiver_.reset();
}

// A repeat waits for two byte times of silence, so that it does not collide with the tail
// of a broken answer that arrives as whole frames.
bool Link::lineSilentForRepeat(Millis now) const {
    return !lastByteAt_ || now >= *lastByteAt_ + repeatSilence();
}

Millis Link::repeatSilence() const {
    // Rounded up, and a millisecond more: the clock counts whole milliseconds.
    return (2 * kBitTimesPerByte * 1000 + baud() - 1) / baud() + 1;
}

std::optional<Millis> Link::nextTimer() const {
    if (breakUntil_) {
        return breakUntil_;
    }
    if (const auto last = receiver_.lastByteTime()) {
        return *last + kByteTimeout + 1;
    }
    std::optional<Millis> due = quietUntil_;
    if (answerDeadline_) {
        Millis at = *answerDeadline_ + kExtraAnswerWait + 1;
        if (lastByteAt_) {
            at = std::max(at, *lastByteAt_ + repeatSilence());
        }
        due = due ? std::min(*due, at) : at;
    }
    return due;
}

bool Link::mayStartRequest(Millis now) const {
    return busState() == BusState::Idle && !busInitInProgress() &&
           (!quietUntil_ || now >= *quietUntil_);
}

// ---- sending ------------------------------------------------------------------------------

bool Link::write(const std::vector<uint8_t>& frame) {
    return port_.write(frame.data(), frame.size());
}

bool Link::sendFrame(uint8_t da, uint8_t sa, uint8_t obj, const uint8_t* data, uint16_t length) {
    if (!isRequest(obj)) {
        const bool written = write(encodeFrame(da, sa, obj, data, length));
        if (written) {
            listener_.status(StatusEvent::FrameWritten, 0);
        }
        return written;
    }
    // Refused before anything changes: the request in progress keeps its repeat, and a
    // frame that never goes out is not counted.
    if (length > kLongestRequestData) {
        trace("mmp_tx_frame() L > 512 bytes\r\n");
        return false;
    }
    lastRequest_ = {da, sa, obj};
    request_ = encodeFrame(da, sa, obj, data, length);
    requestedLength_ = requestedLength(obj, data, length);
    transmissions_ = 0;
    statistics_.add(Counter::TxFrames);
    statistics_.add(Counter::TxBytes, static_cast<uint32_t>(request_.size()));
    return transmitRequest();
}

bool Link::transmitRequest() {
    const Millis now = clock_.now();
    if (transmissions_ == kTransmissions) {
        giveUpRequest(now);
        return false;
    }
    if (transmissions_ != 0) {
        statistics_.add(Counter::FrameRetries);
        repeatSentAt_ = now;
    } else {
        firstSentAt_ = now;
    }
    ++transmissions_;
    setBusState(BusState::Transmitting);
    // A request the port did not take is still awaited: its deadline repeats it or gives it
    // up as if the line had lost it.
    const bool written = write(request_);

    const uint8_t da = request_[0];
    const uint8_t obj = request_[2];
    if (da == kBroadcast) {
        // Nobody answers a broadcast.
        expectedAnswer_.reset();
        answerDeadline_.reset();
        setBusState(BusState::Idle);
    } else {
        answerDeadline_ = clock_.now() + requestAllowance();
        expectedAnswer_ = static_cast<uint8_t>(obj + 1);
        setBusState(BusState::AwaitingAnswer);
    }
    // Reported last, so that a status callback finds the request's state complete.
    if (written) {
        listener_.status(StatusEvent::FrameWritten, 0);
    }
    return written;
}

Millis Link::requestAllowance() const {
    const auto length = static_cast<uint16_t>(request_.size() - kFrameOverhead);
    const uint32_t answer = expectedAnswerSize(request_[2], request_.data() + kHeaderSize, length);
    return answerAllowanceMs(static_cast<uint32_t>(request_.size()), answer, baud());
}

void Link::giveUpRequest(Millis now) {
    statistics_.add(Counter::FrameTimeouts);
    receiver_.reset();
    const GivenUpRequest request{request_[0], request_[2]};
    answerDeadline_.reset();
    expectedAnswer_.reset();
    keepQuietAfterRepeat(now);
    transmissions_ = 0;
    setBusState(BusState::Idle);
    listener_.requestGivenUp(request, now);
}

// The station may still answer the first transmission and then the repeat, as late as the
// repeat was after the first: the line stays quiet that long, and an allowance more. (A
// late TOKEN_ACK is taken for what it is whenever it comes, so token offers need none.)
void Link::keepQuietAfterRepeat(Millis now) {
    if (request_[2] != obj::kToken) {
        quietUntil_ = now + (repeatSentAt_ - firstSentAt_) + requestAllowance();
    }
}

void Link::forgetRequest() {
    request_.clear();
    transmissions_ = 0;
    answerDeadline_.reset();
    expectedAnswer_.reset();
    requestedLength_.reset();
    quietUntil_.reset();
}

// ---- bus init, reset and line breaks ------------------------------------------------------

void Link::busInit(Millis now) {
    port_.setBreak(true);
    breakUntil_ = now + kBreakLength;
}

void Link::busReset(Millis now) {
    setBusState(BusState::NotSet);
    port_.purge();
    receiver_.reset();
    forgetRequest();
    ++resetGeneration_;
    setBusState(BusState::Idle);
    listener_.busReset(now);
}

void Link::lineBreak(Millis now) {
    statistics_.add(Counter::BusInits);
    if (!lastBreakReset_ || now >= *lastBreakReset_ + kBreakResetSpacing) {
        lastBreakReset_ = now;
        busReset(now);
    }
}

}  // namespace buslink

#include "link.h"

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
        case Receiver::Step::Stored:
        case Receiver::Step::Overflow:
            break;
    }
}

void Link::frameComplete(Millis now) {
    const FrameView frame = receiver_.frame();
    const bool good = receiver_.checkOk();
    // The answer ends the wait before its check byte is judged: a damaged answer is not
    // repeated for.
    endWaitIfAnswer(frame, now);
    receiver_.reset();
    if (good) {
        if (frame.sa != settings_.ownAddress.load()) {
            statistics_.add(Counter::RxFrames);
            statistics_.add(Counter::RxBytes, static_cast<uint32_t>(frame.size()));
        }
        listener_.frameReceived(frame, now);
    } else if (!listener_.inBusInitPhase()) {
        statistics_.add(Counter::CrcErrors);
        listener_.status(StatusEvent::CheckByteError, 0);
    }
    if (!awaitingAnswer()) {
        setBusState(BusState::Idle);
    }
}

void Link::endWaitIfAnswer(const FrameView& frame, Millis now) {
    if (!expectedAnswer_ || (frame.obj != *expectedAnswer_ && frame.obj != obj::kNack)) {
        return;
    }
    answerDeadline_.reset();
    expectedAnswer_.reset();
    listener_.answerArrived(frame.sa, now);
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
        statistics_.add(Counter::ByteTimeouts);
        listener_.status(StatusEvent::ByteTimeout, 0);
        setBusState(BusState::Idle);
        receiver_.reset();
    }
    if (!receiver_.lastByteTime() && answerDeadline_ && now > *answerDeadline_ + kExtraAnswerWait) {
        transmitRequest();
    }
}

std::optional<Millis> Link::nextTimer() const {
    if (breakUntil_) {
        return breakUntil_;
    }
    if (const auto last = receiver_.lastByteTime()) {
        return *last + kByteTimeout + 1;
    }
    if (answerDeadline_) {
        return *answerDeadline_ + kExtraAnswerWait + 1;
    }
    return std::nullopt;
}

// ---- sending ------------------------------------------------------------------------------

bool Link::sendFrame(uint8_t da, uint8_t sa, uint8_t obj, const uint8_t* data, uint16_t length) {
    if (!isRequest(obj)) {
        const auto frame = encodeFrame(da, sa, obj, data, length);
        port_.write(frame.data(), frame.size());
        listener_.status(StatusEvent::FrameWritten, 0);
        return true;
    }
    // Refused before anything changes: the request in progress keeps its repeat, and a
    // frame that never goes out is not counted.
    if (length > kLongestRequestData) {
        trace("mmp_tx_frame() L > 512 bytes\r\n");
        return false;
    }
    lastRequestWasReadGroup_ = obj == obj::kReadGroup;
    request_ = encodeFrame(da, sa, obj, data, length);
    transmissions_ = 0;
    statistics_.add(Counter::TxFrames);
    statistics_.add(Counter::TxBytes, static_cast<uint32_t>(request_.size()));
    transmitRequest();
    return true;
}

void Link::transmitRequest() {
    if (transmissions_ == kTransmissions) {
        giveUpRequest(clock_.now());
        return;
    }
    if (transmissions_ != 0) {
        statistics_.add(Counter::FrameRetries);
    }
    ++transmissions_;
    setBusState(BusState::Transmitting);
    port_.write(request_.data(), request_.size());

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
    listener_.status(StatusEvent::FrameWritten, 0);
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
    transmissions_ = 0;
    setBusState(BusState::Idle);
    listener_.requestGivenUp(request, now);
}

void Link::forgetRequest() {
    request_.clear();
    transmissions_ = 0;
    answerDeadline_.reset();
    expectedAnswer_.reset();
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

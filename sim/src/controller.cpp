#include "controller.h"

#include <algorithm>

#include "log_history.h"

namespace orvane::sim {

Controller::Controller(ControllerConfig config, Wire& wire)
    : wire_(wire), core_(std::move(config)), transmitter_(wire.byteTime()), now_(wire.now()) {
    const ControllerConfig& cfg = core_.config();
    if (cfg.dataLogPeriod > 0 && cfg.dataLog.present()) {
        nextSample_ = now_ + cfg.dataLogPeriod;
    }
    if (!cfg.isMaster()) {
        return;
    }
    TokenMaster::Line line;
    line.send = [this](const Frame& frame, bool isAnswer) { send(frame, isAnswer); };
    line.busInit = [this] { wire_.sendBreak(); };
    line.work = [this](Micros now) { return work_ ? work_(now) : std::nullopt; };
    master_ = std::make_unique<TokenMaster>(cfg.address, wire.baud(), cfg.activeTime, line);
    master_->reset(wire.now());
}

void Controller::setWork(std::function<std::optional<Frame>(Micros)> work) {
    work_ = std::move(work);
}

void Controller::setLive(LiveStep step, Micros period) {
    live_ = std::move(step);
    livePeriod_ = std::max<Micros>(period, 1);
    nextLive_ = live_ ? now_ : kNever;
}

void Controller::send(const Frame& frame, bool isAnswer) {
    const Micros earliest = isAnswer ? now_ + core_.config().turnaround : now_;
    transmitter_.send(encodeFrame(frame), earliest, !isAnswer);
}

void Controller::answer(const Frame& request, Frame reply) {
    Micros earliest = now_ + core_.config().turnaround;
    FrameGap gap;
    const std::optional<Fault> fault = faults_.take(request.obj);
    if (fault) {
        ++counters_.faultsMade;
        switch (fault->kind) {
            case FaultKind::Silence:
                return;
            case FaultKind::Nack:
                reply = Frame{reply.da, reply.sa, code::Nack, {}};
                break;
            case FaultKind::Late:
                earliest += millis(fault->param);
                break;
            case FaultKind::WrongLength:
                reply.data.resize(static_cast<std::size_t>(
                    std::max<int>(0, static_cast<int>(reply.data.size()) + fault->param)));
                break;
            case FaultKind::Gap:
                // The gap is what a receiver's byte timeout measures: from the end of the
                // byte before to the end of the byte after, so the pause is a byte time shorter.
                gap = {kHeaderSize, std::max<Micros>(0, millis(fault->param) - wire_.byteTime())};
                break;
            case FaultKind::Interloper:
                transmitter_.send(encodeFrame({0x7F, address(), code::ReadGroup, {}}), earliest,
                                  false);
                break;
            case FaultKind::BadCheckByte:
                break;
        }
    }
    Bytes bytes = encodeFrame(reply);
    if (fault && fault->kind == FaultKind::BadCheckByte) {
        bytes.back() ^= 0x5A;
    }
    ++counters_.answersSent;
    counters_.nacksSent += reply.obj == code::Nack ? 1 : 0;
    transmitter_.send(std::move(bytes), earliest, false, gap);
}

bool Controller::lineIdle() const {
    return transmitter_.idle() && !cutter_.halfReceived();
}

std::optional<std::uint8_t> Controller::transmit(Micros now) {
    now_ = now;
    return transmitter_.next(now, lastHeard_, cutter_.halfReceived());
}

void Controller::hear(std::uint8_t byte, Micros at, bool own) {
    (void)own;
    now_ = at;
    lastHeard_ = at;
    if (core_.silent(at)) {
        return;
    }
    if (master_) {
        master_->heardByte();
    }
    if (auto cut = cutter_.feed(byte, at)) {
        if (cut->checkOk) {
            frameHeard(cut->frame, at);
        } else {
            ++counters_.badFramesHeard;
        }
    }
}

void Controller::frameHeard(const Frame& frame, Micros at) {
    ++counters_.framesHeard;
    if (auto reply = core_.handle(frame, at)) {
        answer(frame, std::move(*reply));
    }
    if (!master_) {
        return;
    }
    master_->setDisabled(core_.masterDisabled());
    master_->heardFrame(frame, at);
}

void Controller::tick(Micros now) {
    now_ = now;
    core_.tick(now);
    cutter_.expire(now);
    if (now >= nextLive_) {
        live_(core_, now);
        nextLive_ = now + livePeriod_;
    }
    if (now >= nextSample_) {
        appendLiveSample(core_);
        nextSample_ = now + core_.config().dataLogPeriod;
    }
    if (core_.takeRebooted()) {
        cutter_.reset();
        if (master_) {
            master_->setDisabled(false);
            master_->reset(now);
        }
    }
    if (master_ && !core_.silent(now)) {
        master_->setDisabled(core_.masterDisabled());
        master_->tick(now, lineIdle());
    }
}

Micros Controller::wakeAt() const {
    Micros next = std::min({core_.wakeAt(), cutter_.expiryTime(), nextLive_, nextSample_});
    Micros sendAt = transmitter_.wakeAt(lastHeard_);
    if (cutter_.halfReceived() && !transmitter_.sending()) {
        // Someone else's frame is half received: wait for it (or for its byte timeout).
        sendAt = std::max(sendAt, cutter_.expiryTime());
    }
    next = std::min(next, sendAt);
    if (master_ && !core_.silent(now_)) {
        next = std::min(next, master_->wakeAt());
    }
    return next;
}

void Controller::lineBreak(Micros now) {
    now_ = now;
    cutter_.reset();
    transmitter_.clear();
    if (master_) {
        master_->reset(now);
    }
}

}  // namespace orvane::sim

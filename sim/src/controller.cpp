/*
 * Simulates one station on the wire. hear feeds received bytes into a frame cutter, good frames go
 * to the firmware core for a reply, and answer schedules the encoded reply on the transmitter,
 * applying any fault taken for that request. Masters also own a TokenMaster whose sends, bus
 * breaks and work polling are routed back through this controller. The wire drives the station
 * through tick, transmit, hear and wakeAt; now_ holds the latest time any of them passed in, and
 * answer timing is based on it. Periodic live steps, data-log samples and run counts are scheduled
 * here and suspended while frozen.
 */
#include "controller.h"

#include <algorithm>

#include "log_history.h"

namespace orvane::sim {

Controller::Controller(ControllerConfig config, Wire& wire)
    : wire_(wire), core_(std::move(config)), transmitter_(wire.byteTime()), now_(wire.now()) {
    const ControllerConfig& cfg = core_.config();
    scheduleOwnChanges(now_);
    // Non-masters return here, so master_ stays null for them and every master step below is
    // skipped.
    if (!cfg.isMaster()) {
        return;
    }
    TokenMaster::Line line;
    line.send = [this](const Frame& frame, bool isAnswer) { send(frame, isAnswer); };
    line.busInit = [this] { wire_.sendBreak(); };
    // The master polls for work through work_, which setWork may install later; until then it gets
    // nullopt.
    line.work = [this](Micros now) { return work_ ? work_(now) : std::nullopt; };
    master_ = std::make_unique<TokenMaster>(cfg.address, wire.baud(), cfg.activeTime, line);
    master_->reset(wire.now());
}

void Controller::setWork(std::function<std::optional<Frame>(Micros)> work) {
    work_ = std::move(work);
}

void Controller::setLive(LiveStep step, Micros period) {
    live_ = std::move(step);
    // A period below one microsecond is raised to 1, so nextLive_ always moves forward after a
    // step.
    livePeriod_ = std::max<Micros>(period, 1);
    nextLive_ = live_ && !frozen_ ? now_ : kNever;
}

void Controller::setFrozen(bool frozen) {
    frozen_ = frozen;
    scheduleOwnChanges(now_);
}

void Controller::scheduleOwnChanges(Micros from) {
    const ControllerConfig& cfg = core_.config();
    // A frozen station, a missing data log or a zero period gives kNever, so that change never
    // fires. Example: from 1000 with dataLogPeriod 500 gives the first sample at 1500, while the
    // live step runs at 1000 itself.
    const auto after = [&](Micros period, bool present) {
        return !frozen_ && present && period > 0 ? from + period : kNever;
    };
    nextLive_ = live_ && !frozen_ ? from : kNever;
    nextSample_ = after(cfg.dataLogPeriod, cfg.dataLog.present());
    nextCount_ = after(cfg.runCounterPeriod, true);
}

void Controller::runOwnChanges(Micros now) {
    // Each change fires at most once per call and is rescheduled from the actual now, not from its
    // planned time, so late calls do not catch up on missed steps.
    if (now >= nextLive_) {
        live_(core_, now);
        nextLive_ = now + livePeriod_;
    }
    if (now >= nextSample_) {
        appendLiveSample(core_);
        nextSample_ = now + core_.config().dataLogPeriod;
    }
    if (now >= nextCount_) {
        core_.countRun();
        nextCount_ = now + core_.config().runCounterPeriod;
    }
}

void Controller::send(const Frame& frame, bool isAnswer) {
    // Answers from the token master wait the configured turnaround; other frames may start as soon
    // as now_.
    const Micros earliest = isAnswer ? now_ + core_.config().turnaround : now_;
    transmitter_.send(encodeFrame(frame), earliest, !isAnswer);
}

void Controller::answer(const Frame& request, Frame reply, const std::optional<Fault>& fault) {
    // now_ was set to the time the request's last byte was heard. Turnaround and the core's work
    // time for this request and reply are added to it.
    Micros earliest = now_ + core_.config().turnaround + core_.workTime(request, reply);
    FrameGap gap;
    bool damaged = false;
    if (fault) {
        switch (fault->kind) {
            // Silence drops the answer entirely, and answersSent is not counted.
            case FaultKind::Silence:
                return;
            case FaultKind::Late:
                earliest += millis(fault->param);
                break;
            case FaultKind::WrongLength:
                // WrongLength adds param to the data length, clamped at zero. A 4-byte reply
                // becomes empty with param -6, and gains two zero bytes with param 2.
                reply.data.resize(static_cast<std::size_t>(
                    std::max<int>(0, static_cast<int>(reply.data.size()) + fault->param)));
                break;
            case FaultKind::Gap:
                // The gap is what a receiver's byte timeout measures: from the end of the byte
                // before to the end of the byte after, so the pause is a byte time shorter.
                gap = {kHeaderSize, std::max<Micros>(0, millis(fault->param) - wire_.byteTime())};
                break;
            case FaultKind::Interloper:
                // The interloper frame is queued at the same earliest time, before the real
                // answer.
                transmitter_.send(encodeFrame({0x7F, address(), code::ReadGroup, {}}), earliest,
                                  false);
                break;
            case FaultKind::BadCheckByte:
                damaged = true;
                break;
            case FaultKind::Nack:  // decided before the answer: see replyTo()
            case FaultKind::AckNoStore:
                break;
        }
    }
    Bytes bytes = encodeFrame(reply);
    if (damaged) {
        // Only the last byte of the already encoded frame is changed; the bytes before it are sent
        // unchanged.
        bytes.back() ^= 0x5A;
    }
    ++counters_.answersSent;
    // A refusal built for a Nack fault counts in nacksSent as well as in answersSent.
    counters_.nacksSent += reply.obj == code::Nack ? 1 : 0;
    transmitter_.send(std::move(bytes), earliest, false, gap);
}

bool Controller::lineIdle() const {
    // The line counts as busy while this station is sending, or while a frame from elsewhere is
    // partly received.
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
    // A silent station still records lastHeard_, so its send timing follows the line, but it cuts
    // no frames and its master hears nothing.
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
    std::optional<Fault> fault;
    // Faults are taken only for requests addressed to this station, so a queued fault waits for a
    // matching request instead of being used up by other traffic.
    if (core_.addressedRequest(frame, at)) {
        fault = faults_.take(frame.obj);
        counters_.faultsMade += fault ? 1 : 0;
    }
    if (auto reply = replyTo(frame, fault, at)) {
        answer(frame, std::move(*reply), fault);
    }
    if (!master_) {
        return;
    }
    // The disabled state is refreshed before the master sees the frame, since handling the request
    // may just have changed it.
    master_->setDisabled(core_.masterDisabled());
    master_->heardFrame(frame, at);
}

// A NACK is a refusal: nothing of the request happens. An acknowledgement without storing
// leaves a write or a command undone; every other request is carried out as usual.
std::optional<Frame> Controller::replyTo(const Frame& request, const std::optional<Fault>& fault,
                                         Micros at) {
    if (fault && fault->kind == FaultKind::Nack) {
        return core_.refusal(request);
    }
    if (fault && fault->kind == FaultKind::AckNoStore) {
        if (auto acknowledgement = core_.acknowledgementOnly(request)) {
            return acknowledgement;
        }
    }
    return core_.handle(request, at);
}

// Order matters here: the core ticks and the cutter expires a stale partial frame before periodic
// steps run. A reboot noticed in this tick clears the cutter, then restarts the master re-enabled
// before it ticks.
void Controller::tick(Micros now) {
    now_ = now;
    core_.tick(now);
    cutter_.expire(now);
    runOwnChanges(now);
    if (core_.takeRebooted()) {
        cutter_.reset();
        if (master_) {
            master_->setDisabled(false);
            master_->reset(now);
        }
    }
    // A silent station's master is not ticked at all.
    if (master_ && !core_.silent(now)) {
        master_->setDisabled(core_.masterDisabled());
        master_->tick(now, lineIdle());
    }
}

Micros Controller::wakeAt() const {
    Micros next =
        std::min({core_.wakeAt(), cutter_.expiryTime(), nextLive_, nextSample_, nextCount_});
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

// A break discards any partly cut frame and everything queued to send, and restarts the token
// master.
void Controller::lineBreak(Micros now) {
    now_ = now;
    cutter_.reset();
    transmitter_.clear();
    if (master_) {
        master_->reset(now);
    }
}

}  // namespace orvane::sim

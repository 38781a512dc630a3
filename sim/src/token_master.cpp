/*
 * Runs one master's share of the token ring through the callbacks in line_: reset arms a first
 * token offer staggered by address, heardFrame and tick drive every change, and wakeAt tells the
 * caller when tick is next due. At most one request is pending; it is tracked from its echo, which
 * starts the answer deadline, to its answer, one retransmission or giving up. A given-up TOKEN
 * moves nextMaster_ on to the following address. While holding the token the master asks
 * line_.work for requests until activeTime_ runs out, then offers the token on; linkState_ and two
 * watchdogs follow the TOKEN_ACK frames it hears.
 */
#include "token_master.h"

#include <algorithm>

namespace orvane::sim {

TokenMaster::TokenMaster(std::uint8_t own, int baud, Micros activeTime, Line line)
    : own_(own), baud_(baud), activeTime_(activeTime), line_(std::move(line)) {}

void TokenMaster::reset(Micros now) {
    request_.reset();
    nextMaster_ = kNone;
    tokenHeld_ = false;
    linkState_ = 1;
    lastTokenAck_ = now;
    lastOwnAck_ = now;
    // The first offer waits 100 ms per unit of address, e.g. 300 ms at address 3; any byte or
    // frame heard before then cancels it.
    connectDeadline_ = now + millis(100) * own_;
}

Micros TokenMaster::answerAllowance(const Frame& frame) const {
    const std::size_t expected = expectedAnswerSize(frame);
    const std::int64_t perByte = 11'000'000 / std::max(baud_, 1);
    const std::int64_t x =
        static_cast<std::int64_t>(frame.data.size() + kFrameOverhead + expected) * perByte / 1000 +
        1;
    // Request and expected answer bytes at 11 bit times each, in whole milliseconds plus one,
    // raised to the next 1000/n below a second: e.g. 10 bytes at 1200 baud give 91 ms, so x = 92,
    // 1000/92 = 10, and the allowance is 100 ms.
    const std::int64_t allowance = x > 1000 ? x : 1000 / (1000 / x);
    return millis(allowance);
}

void TokenMaster::request(Frame frame) {
    request_ = Request{std::move(frame)};
    transmitRequest();
}

void TokenMaster::transmitRequest() {
    ++request_->transmissions;
    request_->deadline = kNever;
    line_.send(request_->frame, false);
}

void TokenMaster::offerToken(std::uint8_t to) {
    request(Frame{to, own_, code::Token, {}});
}

bool TokenMaster::isAnswerToRequest(const Frame& frame) const {
    return request_ && frame.da == own_ && frame.sa == request_->frame.da &&
           (frame.obj == request_->frame.obj + 1 || frame.obj == code::Nack);
}

void TokenMaster::heardFrame(const Frame& frame, Micros now) {
    connectDeadline_ = kNever;
    // Only the echo of the request starts its answer deadline; until it is heard the deadline
    // stays kNever and tick neither repeats nor gives up the request.
    if (request_ && frame.sa == own_ && frame == request_->frame) {
        request_->deadline = now + answerAllowance(frame);
    } else if (isAnswerToRequest(frame)) {
        request_.reset();
    }
    // A disabled master still settles its pending request but no longer answers tokens or follows
    // acknowledgements.
    if (disabled_) {
        return;
    }
    if (frame.obj == code::Token && frame.da == own_) {
        line_.send(Frame{frame.sa, own_, code::TokenAck, {}}, true);
    } else if (frame.obj == code::TokenAck) {
        handleTokenAck(frame, now);
    }
}

void TokenMaster::handleTokenAck(const Frame& frame, Micros now) {
    lastTokenAck_ = now;
    if (frame.da == own_) {
        tokenHeld_ = false;
        linkState_ = 3;
        lastOwnAck_ = now;
    }
    if (frame.sa != own_) {
        return;
    }
    // The echo of our own TOKEN_ACK: the token is ours.
    if (nextMaster_ != kNone) {
        // The ring is already known: hold the token for activeTime_ from now.
        tokenHeld_ = true;
        linkState_ = 2;
        tokenStart_ = now;
        return;
    }
    // No ring yet: the search starts at the address above this one, wrapping at 16, so 15 goes on
    // to 0.
    nextMaster_ = static_cast<std::uint8_t>((own_ + 1) % 16);
    linkState_ = 1;
    offerToken(nextMaster_);
}

void TokenMaster::requestGivenUp(Micros now) {
    (void)now;
    const Frame failed = request_->frame;
    request_.reset();
    if (failed.obj != code::Token) {
        return;
    }
    if (linkState_ != 1) {
        // Nobody took the pass: the next master has gone. The following address gets the
        // token at the next step; back at its own address the master keeps it.
        const std::uint8_t from = nextMaster_ == kNone ? own_ : nextMaster_;
        nextMaster_ = static_cast<std::uint8_t>((from + 1) % 16);
        return;
    }
    // Still searching: offer at once to the next address, e.g. 5 after 4 gave no answer.
    const std::uint8_t from = nextMaster_ == kNone ? own_ : nextMaster_;
    nextMaster_ = static_cast<std::uint8_t>((from + 1) % 16);
    offerToken(nextMaster_);
}

void TokenMaster::tick(Micros now, bool lineIdle) {
    if (disabled_) {
        return;
    }
    // Nobody spoke before the staggered deadline, so this master opens the ring by offering the
    // token itself.
    if (now >= connectDeadline_) {
        connectDeadline_ = kNever;
        if (nextMaster_ == kNone) {
            nextMaster_ = static_cast<std::uint8_t>((own_ + 1) % 16);
        }
        linkState_ = 1;
        offerToken(nextMaster_);
        return;
    }
    // No TOKEN_ACK to this master for 30 s, or none on the line for 15 s: both clocks restart and
    // the line is broken so every station resets.
    if (now - lastOwnAck_ > kOwnAckWatchdog || now - lastTokenAck_ > kTokenAckWatchdog) {
        lastOwnAck_ = lastTokenAck_ = now;
        line_.busInit();
        return;
    }
    if (request_ && request_->deadline != kNever && now > request_->deadline + kExtraWait) {
        // Each request goes out at most twice; a second silent deadline gives it up.
        if (request_->transmissions < 2) {
            transmitRequest();
        } else {
            requestGivenUp(now);
        }
        return;
    }
    if (tokenHeld_ && lineIdle && !request_) {
        tokenStep(now);
    }
}

void TokenMaster::tokenStep(Micros now) {
    if (now - tokenStart_ >= activeTime_) {
        passToken(now);
        return;
    }
    if (line_.work) {
        if (auto frame = line_.work(now)) {
            request(std::move(*frame));
        }
    }
}

void TokenMaster::passToken(Micros now) {
    // A ring of one: the master keeps the token, restarting its time and feeding both watchdogs.
    if (nextMaster_ == own_) {
        lastOwnAck_ = lastTokenAck_ = tokenStart_ = now;
        return;
    }
    // Backdated so that, if this offer is given up and nextMaster_ moves on, the next tokenStep
    // passes again at once; tokenHeld_ stays true until a TOKEN_ACK addressed here arrives.
    tokenStart_ = now - activeTime_;
    offerToken(nextMaster_);
}

Micros TokenMaster::wakeAt() const {
    if (disabled_) {
        return kNever;
    }
    // The +1 matches the strict greater-than checks in tick, so the wake falls on the first
    // instant they fire.
    Micros next = std::min({connectDeadline_, lastOwnAck_ + kOwnAckWatchdog + 1,
                            lastTokenAck_ + kTokenAckWatchdog + 1});
    if (request_ && request_->deadline != kNever) {
        next = std::min(next, request_->deadline + kExtraWait + 1);
    }
    if (tokenHeld_ && !request_) {
        next = std::min(next, tokenStart_ + activeTime_);
    }
    return next;
}

}  // namespace orvane::sim

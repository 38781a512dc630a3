#include "protocol_handler.h"

#include <algorithm>

#include "byte_order.h"
#include "link.h"
#include "object_codes.h"

namespace buslink {
namespace {

Millis elapsedSince(Millis start, Millis now) {
    return now > start ? now - start : 0;
}

Millis before(Millis now, Millis span) {
    return now > span ? now - span : 0;
}

uint8_t following(uint8_t address) {
    return static_cast<uint8_t>((address + 1) % kMasterAddressLimit);
}

// The identity answers the library gives for the PC when the program gives none.
const std::vector<uint8_t> kOwnChecksumAnswer{0xFF, 0xFF, 0xFF, 0xFF};
const std::vector<uint8_t> kOwnGroupAnswer{0x81, 0x00};

// The half of a station's identity a question asks for, if it is one.
std::optional<DeviceTable::Half> identityHalf(uint8_t code) {
    if (code == obj::kReadRomChecksum) {
        return DeviceTable::Half::Checksum;
    }
    if (code == obj::kReadGroup) {
        return DeviceTable::Half::Group;
    }
    return std::nullopt;
}

}  // namespace

void ProtocolHandler::send(uint8_t da, uint8_t obj, const std::vector<uint8_t>& data) {
    if (link_ != nullptr) {
        link_->sendFrame(da, own(), obj, data.data(), static_cast<uint16_t>(data.size()));
    }
}

void ProtocolHandler::setLinkState(LinkState state) {
    const LinkState previous = linkState_.exchange(state);
    if (previous == LinkState::BusInit && state != LinkState::BusInit) {
        parts_.callbacks.report(Event::BusInitFinished);
    }
}

Millis ProtocolHandler::activeTimer(Millis now) const {
    return elapsedSince(tokenStart_.load(), now);
}

// ---- connection and bus reset -------------------------------------------------------------

void ProtocolHandler::connectionStarting(Millis now) {
    parts_.queue.clear();
    parts_.cache.online();
    lastCacheRequest_ = now;
    unaskedDropped_ = false;
}

void ProtocolHandler::connectionEnded() {
    parts_.queue.clear();
    parts_.cache.offline();
}

void ProtocolHandler::busReset(Millis now) {
    nextMaster_ = kNoMaster;
    tokenHeld_ = false;
    linkState_ = LinkState::BusInit;  // through "not set": no event for leaving a state
    parts_.devices.clearAll(own());
    parts_.cache.cancelSnoop();
    lastTokenAck_ = now;
    lastOwnAck_ = now;
    connectDeadline_.reset();
    if (parts_.settings.isMaster()) {
        connectDeadline_ =
            now + (parts_.settings.fastConnect.load() ? kFastConnectDelay : own() * kTimeUnit);
    }
    parts_.callbacks.report(Event::BusReset);
}

void ProtocolHandler::status(StatusEvent event, uint32_t value) {
    parts_.callbacks.report(static_cast<Event>(event), value);
}

// ---- frames -------------------------------------------------------------------------------

void ProtocolHandler::frameReceived(const FrameView& frame, Millis now) {
    if (frame.obj == 0) {
        return;
    }
    if (frame.obj == obj::kNack) {
        noteRefusal(frame);
    }
    parts_.cache.snoop(frame.da, frame.sa, frame.obj, frame.data, frame.length);
    frameSinceStep_ = true;
    noteTokenOffer(frame);
    learnIdentity(frame, now);
    if (!parts_.callbacks.frame(frame)) {
        answerIdentity(frame);
    }
    if (!parts_.settings.isMaster()) {
        return;
    }
    if (frame.obj == obj::kToken) {
        tokenReceived(frame);
    } else if (frame.obj == obj::kTokenAck) {
        tokenAckReceived(frame, now);
    }
}

// A NACK to the PC's identity question: the station refuses that half.
void ProtocolHandler::noteRefusal(const FrameView& nack) {
    if (link_ == nullptr) {
        return;
    }
    const Link::RequestHeader& asked = link_->lastRequest();
    if (nack.sa != asked.da || nack.da != asked.sa) {
        return;  // not the answer to the PC's last request
    }
    if (asked.obj == obj::kReadGroup) {
        parts_.devices.setGroup(nack.sa, DeviceTable::kGroupRefused);
    } else if (asked.obj == obj::kReadRomChecksum) {
        parts_.devices.refuse(nack.sa, DeviceTable::Half::Checksum);
        parts_.cache.endHolding(nack.sa, false);
    }
}

void ProtocolHandler::learnIdentity(const FrameView& frame, Millis now) {
    DeviceTable& devices = parts_.devices;
    if ((frame.obj == obj::kLoaderEnable || frame.obj == obj::kLoaderReset) &&
        devices.group(frame.da) != 0) {
        devices.clear(frame.da, own());  // it restarts in its loader
    }
    recheckIdentity(frame);
    bool changed = false;
    // An answer shorter than its layout, or a zero value, carries no identity: the station
    // refuses that half, and is not asked for it again.
    if (frame.obj == obj::kReadRomChecksumAck && devices.checksum(frame.sa) == 0) {
        const uint32_t sum = frame.length >= 4 ? readBigEndian(frame.data, 4) : 0;
        if (sum != 0) {
            devices.setChecksum(frame.sa, sum);
            changed = true;
        } else {
            devices.refuse(frame.sa, DeviceTable::Half::Checksum);
        }
    }
    if (frame.obj == obj::kReadGroupAck && devices.group(frame.sa) == 0) {
        const auto group =
            static_cast<uint16_t>(frame.length >= 2 ? readBigEndian(frame.data, 2) : 0);
        if (group != 0) {
            devices.setGroup(frame.sa, group);
            changed = true;
        } else {
            devices.refuse(frame.sa, DeviceTable::Half::Group);
        }
    }
    if (changed) {
        parts_.callbacks.report(Event::IdentityKnown, frame.sa);
    }
    if (parts_.settings.isMaster()) {
        askIdentity(frame.sa, now);
    }
}

// The checksum of a station asked again after it missed an answer: the same one confirms
// it; another means it restarted as another firmware, so it is lost and learnt anew.
void ProtocolHandler::recheckIdentity(const FrameView& frame) {
    DeviceTable& devices = parts_.devices;
    if (frame.obj != obj::kReadRomChecksumAck || !devices.recheckPending(frame.sa)) {
        return;
    }
    const uint32_t sum = frame.length >= 4 ? readBigEndian(frame.data, 4) : 0;
    if (sum == 0 || sum == devices.checksum(frame.sa)) {
        devices.endRecheck(frame.sa);
        // Only the checksum known confirms what the station answered meanwhile.
        parts_.cache.endHolding(frame.sa, sum != 0);
        return;
    }
    const uint8_t station = frame.sa;
    parts_.queue.drop(
        [station](const FrameRecord& r) { return r.da == station && isMemoryWrite(r.obj); });
    forgetStation(station);
}

// A master whose token offer nobody takes is searching for the ring: it may have just
// started again, maybe as another firmware, so its checksum is asked for again.
void ProtocolHandler::noteTokenOffer(const FrameView& frame) {
    if (tokenOffer_ && !(frame.obj == obj::kTokenAck && frame.sa == tokenOffer_->to &&
                         frame.da == tokenOffer_->from)) {
        parts_.devices.markRecheck(tokenOffer_->from);
    }
    tokenOffer_.reset();
    // An offer to the PC is always taken: the PC answers it.
    if (frame.obj == obj::kToken && frame.sa != own() && frame.da != own()) {
        tokenOffer_ = TokenOffer{frame.sa, frame.da};
    }
}

// Nothing the library knew of the station stays: its identity and its cached bytes.
void ProtocolHandler::forgetStation(uint8_t station) {
    parts_.devices.clear(station, own());
    parts_.cache.dropStation(station);
    parts_.callbacks.report(Event::StationLost, station);
}

// Queues a question for what is still wanted of a station's identity, one at a time and
// at most one a second: the cache's requests always get their turn.
void ProtocolHandler::askIdentity(uint8_t station, Millis now) {
    if (const auto half = parts_.devices.nextQuestion(station, now)) {
        parts_.queue.pushUnlessWaiting(station, own(),
                                       *half == DeviceTable::Half::Checksum ? obj::kReadRomChecksum
                                                                            : obj::kReadGroup);
    }
}

void ProtocolHandler::answerIdentity(const FrameView& frame) {
    if (frame.da != own()) {
        return;
    }
    if (frame.obj == obj::kReadRomChecksum) {
        send(frame.sa, obj::kReadRomChecksumAck, kOwnChecksumAnswer);
    } else if (frame.obj == obj::kReadGroup) {
        send(frame.sa, obj::kReadGroupAck, kOwnGroupAnswer);
    }
}

void ProtocolHandler::tokenReceived(const FrameView& frame) {
    if (frame.da == own()) {
        if (nextMaster_.load() == own() && frame.sa != own()) {
            // The PC held the token alone: the master offering it (back after a reboot or a
            // bus init the port did not report) joins the ring, or it would never get the
            // token and start the ring again every 15 s.
            nextMaster_ = frame.sa;
        }
        send(frame.sa, obj::kTokenAck);
    } else if (parts_.settings.fastConnect.load() && frame.sa != own()) {
        // Fast connect takes a token offered to another station.
        send(frame.sa, obj::kTokenAck);
        nextMaster_ = frame.sa;
    }
}

void ProtocolHandler::tokenAckReceived(const FrameView& frame, Millis now) {
    lastTokenAck_ = now;
    activeMaster_ = frame.sa;
    if (frame.da == own()) {
        // Another station took the PC's token.
        tokenHeld_ = false;
        setLinkState(LinkState::Elsewhere);
        lastOwnAck_ = now;
    }
    if (frame.sa != own()) {
        return;
    }
    // The echo of the PC's own TOKEN_ACK: the PC holds the token now.
    if (nextMaster_.load() != kNoMaster) {
        tokenHeld_ = true;
        setLinkState(LinkState::Holding);
        tokenStart_ = now;
        passRequested_ = false;
    } else {
        nextMaster_ = following(own());
        sendToken(nextMaster_.load());
    }
}

void ProtocolHandler::requestGivenUp(const GivenUpRequest& request, Millis now) {
    const bool searching = linkState() == LinkState::BusInit;
    if (!searching) {
        parts_.callbacks.report(Event::RequestGivenUp);
    }
    parts_.cache.requestUnanswered();
    // The station the given-up request was addressed to.
    if (elapsedSince(parts_.devices.lastAnswer(request.da), now) > kLostStationAfter) {
        forgetStation(request.da);
    } else {
        parts_.devices.markRecheck(request.da);
    }
    if (searching && parts_.settings.isMaster()) {
        // Nobody took the offered token: offer it to the next address.
        const uint8_t current = nextMaster_.load();
        uint8_t next = following(current == kNoMaster ? own() : current);
        if (parts_.settings.slaveConnect.load()) {
            next = own();
        }
        nextMaster_ = next;
        sendToken(next);
    }
}

// ---- timers and the token step ------------------------------------------------------------

std::optional<Millis> ProtocolHandler::nextTimer(Millis now) const {
    std::optional<Millis> due = connectDeadline_;
    const auto consider = [&due](Millis at) {
        if (!due || at < *due) {
            due = at;
        }
    };
    if (parts_.settings.isMaster()) {
        consider(lastOwnAck_ + kNoOwnAckLimit + 1);
        consider(lastTokenAck_ + kNoTokenAckLimit + 1);
        if (!unaskedDropped_ && parts_.cache.hasRequests()) {
            consider(lastCacheRequest_ + kUnaskedLimit + 1);
        }
        // While the link cannot start a request, its own timers and the line wake the worker.
        if (tokenHeld() && stepPossible(now)) {
            consider(nextStepAt(now));
        }
    }
    return due;
}

// The token step is due at once when a frame has ended, work waits or the token is to be
// passed. With nothing to send it is due when the holding may end: at the minimum active
// time (the token goes to the next master), or, for a PC alone in the ring, at the end of
// the active time (it keeps the token and starts a new holding).
Millis ProtocolHandler::nextStepAt(Millis now) const {
    const Millis start = tokenStart_.load();
    const Millis activeEnd = start + activeLimit();
    if (frameSinceStep_ || passRequested_.load() || now >= activeEnd || workWaiting()) {
        return now;
    }
    if (nextMaster_.load() == own()) {
        return activeEnd;
    }
    const Millis minimumEnd = start + parts_.settings.minActiveTime.load() * kTimeUnit;
    return std::max(now, std::min(minimumEnd, activeEnd));
}

bool ProtocolHandler::workWaiting() const {
    return parts_.queue.size() > 0 || parts_.cache.hasRequests();
}

void ProtocolHandler::idleBeforeLinkTimers(Millis now) {
    if (connectDeadline_ && now >= *connectDeadline_) {
        connectDeadline_.reset();
        if (nextMaster_.load() == kNoMaster) {
            nextMaster_ = parts_.settings.fastConnect.load() ? own() : following(own());
        }
        setLinkState(LinkState::BusInit);
        sendToken(nextMaster_.load());
    }
    if (parts_.settings.isMaster()) {
        superviseRing(now);
    }
}

void ProtocolHandler::superviseRing(Millis now) {
    // Nobody took the PC's token for 30 s, or no token was acknowledged at all for 15 s:
    // the ring is broken, and a bus init makes every master start again.
    if (elapsedSince(lastOwnAck_, now) > kNoOwnAckLimit ||
        elapsedSince(lastTokenAck_, now) > kNoTokenAckLimit) {
        forceRingRestart(now);
    }
}

void ProtocolHandler::forceRingRestart(Millis now) {
    lastOwnAck_ = now;
    lastTokenAck_ = now;
    if (link_ != nullptr) {
        link_->busInit(now);
    }
}

bool ProtocolHandler::stepPossible(Millis now) const {
    return link_ != nullptr && link_->mayStartRequest(now);
}

void ProtocolHandler::idleAfterLinkTimers(Millis now) {
    if (parts_.settings.isMaster() && tokenHeld() && stepPossible(now) && nextStepAt(now) <= now) {
        tokenStep(now);
    }
    dropUnasked(now);
}

// A master kept from asking (no token, a long bus init, a queue of writes) cannot say what
// the stations hold now: what it asked for goes stale once, until it asks again.
void ProtocolHandler::dropUnasked(Millis now) {
    if (unaskedDropped_ || !parts_.settings.isMaster() || !parts_.cache.hasRequests() ||
        elapsedSince(lastCacheRequest_, now) <= kUnaskedLimit) {
        return;
    }
    unaskedDropped_ = true;
    parts_.cache.dropRequested();
}

void ProtocolHandler::tokenStep(Millis now) {
    frameSinceStep_ = false;
    // The link has finished the last request: a cache read still awaiting its answer got
    // none it could use.
    parts_.cache.requestUnanswered();
    parts_.callbacks.report(Event::HoldingIdle, own());
    if (passRequested_.exchange(false) || elapsedSince(tokenStart_.load(), now) >= activeLimit()) {
        passToken(now);
        return;
    }
    if (sendQueuedFrame(now) || sendCacheRequest(now)) {
        return;
    }
    if (elapsedSince(tokenStart_.load(), now) >= parts_.settings.minActiveTime.load() * kTimeUnit) {
        passToken(now);
    }
}

// A memory write to a station whose firmware is being asked for again waits for the answer:
// it is aimed at the addresses of the firmware the station had, which another firmware
// may use for something else.
bool ProtocolHandler::writeWaitsForIdentity(const FrameRecord& record) const {
    const DeviceTable& devices = parts_.devices;
    return isMemoryWrite(record.obj) && devices.recheckPending(record.da) &&
           devices.wanted(record.da, DeviceTable::Half::Checksum);
}

bool ProtocolHandler::sendQueuedFrame(Millis now) {
    const auto record =
        parts_.queue.popFirst([this](const FrameRecord& r) { return writeWaitsForIdentity(r); });
    if (!record) {
        return false;
    }
    if (const auto half = identityHalf(record->obj)) {
        // Dropped when answered or refused meanwhile, or when the station was asked within
        // the last second (it is asked again when next heard).
        DeviceTable& devices = parts_.devices;
        if (!devices.wanted(record->da, *half) || !devices.questionDue(record->da, now)) {
            return true;
        }
        devices.setAsked(record->da, *half, now);
    }
    if (link_ != nullptr) {
        link_->sendFrame(record->da, record->sa, record->obj, record->data.data(),
                         static_cast<uint16_t>(record->data.size()));
    }
    return true;
}

bool ProtocolHandler::sendCacheRequest(Millis now) {
    const auto next = parts_.cache.nextRequest();
    if (!next) {
        return false;
    }
    lastCacheRequest_ = now;
    unaskedDropped_ = false;
    const ReadRequest& request = next->request;
    send(request.device, request.code,
         {static_cast<uint8_t>(request.address >> 8), static_cast<uint8_t>(request.address),
          static_cast<uint8_t>(request.length >> 8), static_cast<uint8_t>(request.length)});
    if (next->passComplete) {
        tokenStart_ = before(now, activeLimit());  // passed at the next step
    }
    return true;
}

void ProtocolHandler::passToken(Millis now) {
    const uint8_t next = nextMaster_.load();
    if (next == own()) {
        // The PC is the only master: it keeps the token.
        lastTokenAck_ = now;
        lastOwnAck_ = now;
        tokenStart_ = now;
        return;
    }
    tokenStart_ = before(now, activeLimit());
    sendToken(next);
}

}  // namespace buslink

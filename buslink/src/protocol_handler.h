// The protocol handler: makes the PC one of the bus masters. It joins the token ring
// after a bus reset, holds and passes the token, sends the queued frames and one pass
// over the cache's read requests while it holds it, learns every station's identity,
// lets the cache snoop every frame, and reports frames and events to the program.
// It runs on the worker (every LinkListener call); callers' threads only read its state
// and move the token start.
#pragma once

#include <atomic>
#include <cstdint>
#include <optional>

#include "callbacks.h"
#include "clock.h"
#include "device_table.h"
#include "link_listener.h"
#include "memory_cache.h"
#include "settings.h"
#include "transmit_queue.h"

namespace buslink {

enum class LinkState : uint8_t {
    BusInit = 1,    // the ring is being searched
    Holding = 2,    // the PC holds the token
    Elsewhere = 3,  // another master holds it
    NotSet = 0xFF,  // before the first bus reset
};

// What the handler shares with the library.
struct HandlerParts {
    Settings& settings;
    Callbacks& callbacks;
    DeviceTable& devices;
    TransmitQueue& queue;
    MemoryCache& cache;
};

class ProtocolHandler final : public LinkListener {
public:
    static constexpr uint8_t kNoMaster = 0xFF;
    static constexpr Millis kLostStationAfter = 5000;
    // A master with read requests that has sent none for this long no longer knows what
    // the stations hold: the requested ranges go stale until answered again.
    static constexpr Millis kUnaskedLimit = 5000;
    static constexpr Millis kNoTokenAckLimit = 15000;
    static constexpr Millis kNoOwnAckLimit = 30000;
    static constexpr Millis kFastConnectDelay = 100;
    static constexpr Millis kTimeUnit = 100;  // active times are counted in 100 ms

    explicit ProtocolHandler(const HandlerParts& parts) : parts_(parts) {}

    // LinkListener
    void attach(Link& link) override { link_ = &link; }
    void detach(const Link& link) override {
        if (link_ == &link) {
            link_ = nullptr;
        }
    }
    void frameReceived(const FrameView& frame, Millis now) override;
    void busReset(Millis now) override;
    void requestGivenUp(const GivenUpRequest& request, Millis now) override;
    void status(StatusEvent event, uint32_t value) override;
    void byteArrived(Millis) override { connectDeadline_.reset(); }
    void tokenHeaderArrived() override { connectDeadline_.reset(); }
    void answerArrived(uint8_t sa, Millis now) override { parts_.devices.setLastAnswer(sa, now); }
    void lineDisturbed() override { parts_.cache.cancelSnoop(); }
    bool inBusInitPhase() const override { return linkState() == LinkState::BusInit; }
    void connectionStarting(Millis now) override;
    void connectionEnded() override;
    std::optional<Millis> nextTimer(Millis now) const override;
    void idleBeforeLinkTimers(Millis now) override;
    void idleAfterLinkTimers(Millis now) override;

    // State for the query exports.
    uint8_t nextMaster() const { return nextMaster_.load(); }
    uint8_t currentActiveMaster() const { return activeMaster_.load(); }
    LinkState linkState() const { return linkState_.load(); }
    bool tokenHeld() const { return tokenHeld_.load(); }
    Millis activeTimer(Millis now) const;
    // The holder passes the token at its next step (a request while the token is
    // elsewhere is forgotten when the next holding begins).
    void passTokenSoon() { passRequested_.store(true); }

private:
    uint8_t own() const { return parts_.settings.ownAddress.load(); }
    Millis activeLimit() const { return parts_.settings.activeTime.load() * kTimeUnit; }
    void setLinkState(LinkState state);
    void send(uint8_t da, uint8_t obj, const std::vector<uint8_t>& data = {});
    void sendToken(uint8_t to) { send(to, obj::kToken); }
    void noteRefusal(const FrameView& nack);
    void learnIdentity(const FrameView& frame, Millis now);
    void recheckIdentity(const FrameView& frame);
    bool writeWaitsForIdentity(const FrameRecord& record) const;
    void noteTokenOffer(const FrameView& frame);
    void forgetStation(uint8_t station);
    void dropUnasked(Millis now);
    void askIdentity(uint8_t station, Millis now);
    void answerIdentity(const FrameView& frame);
    void tokenReceived(const FrameView& frame);
    void tokenAckReceived(const FrameView& frame, Millis now);
    void superviseRing(Millis now);
    // The holder may step now: the link may start a request.
    bool stepPossible(Millis now) const;
    Millis nextStepAt(Millis now) const;
    bool workWaiting() const;
    void tokenStep(Millis now);
    bool sendQueuedFrame(Millis now);
    bool sendCacheRequest(Millis now);
    void passToken(Millis now);
    void forceRingRestart(Millis now);

    HandlerParts parts_;
    Link* link_ = nullptr;

    std::atomic<uint8_t> nextMaster_{kNoMaster};
    std::atomic<uint8_t> activeMaster_{kNoMaster};
    std::atomic<bool> tokenHeld_{false};
    std::atomic<LinkState> linkState_{LinkState::NotSet};
    std::atomic<Millis> tokenStart_{0};
    std::atomic<bool> passRequested_{false};
    Millis lastTokenAck_ = 0;
    Millis lastOwnAck_ = 0;
    std::optional<Millis> connectDeadline_;
    // A frame has ended since the last token step: the next step is due at once, so that
    // the holder's next request follows an answer directly.
    bool frameSinceStep_ = false;
    // Another master's token offer, until the frame after it shows whether it was taken.
    struct TokenOffer {
        uint8_t from = 0;
        uint8_t to = 0;
    };
    std::optional<TokenOffer> tokenOffer_;
    Millis lastCacheRequest_ = 0;
    bool unaskedDropped_ = false;
};

}  // namespace buslink

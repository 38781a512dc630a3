// A link engine on a memory line and virtual time, with a listener that records what
// the link reports upward.
#pragma once

#include <atomic>
#include <utility>
#include <vector>

#include "engine.h"
#include "frame.h"
#include "memory_transport.h"

namespace buslink::testing {

// A copy of a handed-up frame, so the record does not depend on the storage behind the view.
struct ReceivedFrame {
    uint8_t da, sa, obj;
    std::vector<uint8_t> data;
    bool operator==(const ReceivedFrame&) const = default;
};

class RecordingListener final : public LinkListener {
public:
    void frameReceived(const FrameView& frame, Millis) override {
        frames.push_back({frame.da, frame.sa, frame.obj, {frame.data, frame.data + frame.length}});
    }
    void busReset(Millis) override { ++resets; }
    void requestGivenUp(const GivenUpRequest& request, Millis) override {
        givenUp.push_back(request);
    }
    void status(StatusEvent event, uint32_t value) override {
        events.emplace_back(static_cast<uint32_t>(event), value);
    }
    // Lets a test put the link into its bus-init phase, in which damaged frames are dropped
    // without being counted.
    bool inBusInitPhase() const override { return busInitPhase; }
    void answerArrived(uint8_t sa, Millis now) override { answers.emplace_back(sa, now); }

    size_t countEvents(StatusEvent event) const {
        size_t n = 0;
        for (const auto& e : events) {
            // The comparison adds 1 or 0.
            n += e.first == static_cast<uint32_t>(event);
        }
        return n;
    }

    std::vector<ReceivedFrame> frames;
    std::vector<GivenUpRequest> givenUp;
    std::vector<std::pair<uint32_t, uint32_t>> events;
    std::vector<std::pair<uint8_t, Millis>> answers;
    unsigned resets = 0;
    bool busInitPhase = false;
};

// Encodes header, data and check byte as the engine would send them. The data size is cast to 16
// bits.
inline std::vector<uint8_t> frameBytes(uint8_t da, uint8_t sa, uint8_t obj,
                                       const std::vector<uint8_t>& data = {}) {
    return encodeFrame(da, sa, obj, data.data(), static_cast<uint16_t>(data.size()));
}

// Joins byte strings so a test can deliver several frames back to back in one piece.
inline std::vector<uint8_t> operator+(std::vector<uint8_t> a, const std::vector<uint8_t>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

class LinkFixture {
public:
    // The port is opened in bus mode directly, so a test can send and receive without
    // engine.start, and therefore without a break or a bus reset.
    LinkFixture() { engine.port().open(OpenMode::Bus); }

    // Advances virtual time to t and runs one worker poll.
    void pollAt(Millis t) {
        // Set before polling so that the engine's clock and the time passed in agree.
        clock.time = t;
        engine.poll(t);
    }
    // Delivers bytes from the line at time t and polls until they are taken.
    void arriveAt(Millis t, const std::vector<uint8_t>& bytes) {
        transport.deliver(bytes);
        clock.time = t;
        // One poll may not take every waiting byte, so polling repeats at the same time until the
        // port is empty.
        while (engine.port().bytesWaiting().count > 0) {
            engine.poll(t);
        }
    }
    bool send(uint8_t da, uint8_t sa, uint8_t obj, const std::vector<uint8_t>& data = {}) {
        return engine.link().sendFrame(da, sa, obj, data.data(),
                                       static_cast<uint16_t>(data.size()));
    }
    uint32_t count(Counter counter) const { return statistics.get(counter); }

    MemoryTransport transport;
    Settings settings;
    Statistics statistics;
    ManualClock clock;
    RecordingListener listener;
    // Never set in these tests.
    std::atomic<bool> stop{false};
    // Declared last so that every member it is built from already exists.
    Engine engine{transport, settings, statistics, clock, listener, stop};
};

}  // namespace buslink::testing

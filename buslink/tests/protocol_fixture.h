// The protocol handler on a link engine over an echoing memory line (a bus hears its own
// frames) and virtual time, with what the callbacks reported and what went on the line.
// A scripted peer may answer the frames the PC writes.
#pragma once

#include <functional>
#include <optional>
#include <vector>

#include "library_state.h"
#include "link.h"
#include "link_fixture.h"

namespace buslink::testing {

// The status callback is a plain function: it reports into the one current recorder.
struct EventRecorder {
    static EventRecorder*& current() {
        static EventRecorder* recorder = nullptr;
        return recorder;
    }
    static void onStatus(uint32_t value, uint32_t event, const char*) {
        current()->events.emplace_back(event, value);
    }
    size_t count(Event event) const {
        size_t n = 0;
        for (const auto& e : events) {
            n += e.first == static_cast<uint32_t>(event);
        }
        return n;
    }
    std::vector<uint32_t> values(Event event) const {
        std::vector<uint32_t> found;
        for (const auto& e : events) {
            if (e.first == static_cast<uint32_t>(event)) {
                found.push_back(e.second);
            }
        }
        return found;
    }
    std::vector<std::pair<uint32_t, uint32_t>> events;
};

struct WrittenFrame {
    Millis at;
    ReceivedFrame frame;
};

// Splits bytes written to the line into frames (the library writes whole frames).
inline std::vector<ReceivedFrame> splitFrames(const std::vector<uint8_t>& bytes) {
    std::vector<ReceivedFrame> frames;
    for (size_t at = 0; at + kFrameOverhead <= bytes.size();) {
        const size_t length = (size_t{bytes[at + 3]} << 8) | bytes[at + 4];
        const auto data = bytes.begin() + static_cast<std::ptrdiff_t>(at + kHeaderSize);
        frames.push_back({bytes[at],
                          bytes[at + 1],
                          bytes[at + 2],
                          {data, data + static_cast<std::ptrdiff_t>(length)}});
        at += length + kFrameOverhead;
    }
    return frames;
}

class ProtocolFixture : public LibraryState {
public:
    // Answers a frame the PC wrote with bytes arriving a millisecond later (or nothing).
    using Peer = std::function<std::vector<uint8_t>(const ReceivedFrame&)>;

    explicit ProtocolFixture(uint8_t own) {
        EventRecorder::current() = &recorder;
        callbacks.setStatus(&EventRecorder::onStatus);
        settings.ownAddress = own;
        transport.setEcho(true);
        engine.port().open(OpenMode::Bus);
        handler.connectionStarting(clock.time);
        engine.link().busReset(clock.time);
    }
    ~ProtocolFixture() { EventRecorder::current() = nullptr; }

    // Runs the worker millisecond by millisecond up to time t.
    void runUntil(Millis t) {
        while (clock.time < t) {
            step(clock.time + 1);
        }
    }
    // Runs until the condition holds or time t passes; true when it held.
    bool runUntil(Millis t, const std::function<bool()>& condition) {
        while (clock.time < t && !condition()) {
            step(clock.time + 1);
        }
        return condition();
    }
    void deliver(const std::vector<uint8_t>& bytes) { transport.deliver(bytes); }

    // Frames the PC wrote with the given object code, in order.
    std::vector<WrittenFrame> written(uint8_t obj) const {
        std::vector<WrittenFrame> found;
        for (const auto& w : writes) {
            if (w.frame.obj == obj) {
                found.push_back(w);
            }
        }
        return found;
    }
    std::optional<Millis> breakStarted;

    MemoryTransport transport;
    ProtocolHandler handler{handlerParts()};
    ManualClock clock;
    std::atomic<bool> stop{false};
    Engine engine{transport, settings, statistics, clock, handler, stop};
    EventRecorder recorder;
    Peer peer;
    std::vector<WrittenFrame> writes;

private:
    void step(Millis t) {
        clock.time = t;
        for (const auto& bytes : pendingAnswers_) {
            transport.deliver(bytes);
        }
        pendingAnswers_.clear();
        while (engine.poll(t)) {
            collectWrites(t);
        }
        collectWrites(t);
        if (transport.breakOn() && !breakStarted) {
            breakStarted = t;
        }
    }
    void collectWrites(Millis t) {
        for (const auto& frame : splitFrames(transport.takeWritten())) {
            writes.push_back({t, frame});
            if (peer) {
                if (auto answer = peer(frame); !answer.empty()) {
                    pendingAnswers_.push_back(std::move(answer));
                }
            }
        }
    }
    std::vector<std::vector<uint8_t>> pendingAnswers_;
};

}  // namespace buslink::testing

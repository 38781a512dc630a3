// A bus in virtual time with one PC port that a test plays by hand, and a record of every
// frame on the line with the times of its first and last byte.
#pragma once

#include <gtest/gtest.h>

#include <functional>

#include "bus.h"
#include "frame_cutter.h"

namespace orvane::sim::testing {

struct LineFrame {
    CutFrame cut;
    Micros firstByteEnd;
    Micros lastByteEnd;
};

class BusFixture {
public:
    explicit BusFixture(LineSettings line = {1200, 2}, bool pcEcho = true)
        : bus(line), pc(bus.addPcPort(pcEcho)) {
        bus.wire().observe([this](std::uint8_t byte, Micros at) { observe(byte, at); });
    }

    // The PC writes a frame to its port; it goes onto the line at once if the line is free.
    void pcSends(const Frame& frame) {
        pc.fromPc(encodeFrame(frame));
        bus.runUntil(bus.wire().now());
    }

    // Runs virtual time until the condition holds or `limit` has passed; true when it held.
    bool runUntil(const std::function<bool()>& condition, Micros limit) {
        const Micros deadline = bus.wire().now() + limit;
        while (!condition()) {
            const Micros now = bus.wire().now();
            if (now >= deadline) {
                return false;
            }
            const Micros next = bus.wire().nextEvent();
            bus.runUntil(std::clamp(next, now + 1, deadline));
        }
        return true;
    }

    // Runs until `count` more frames have been on the line.
    bool waitForFrames(std::size_t count, Micros limit = millis(5000)) {
        const std::size_t target = frames.size() + count;
        return runUntil([&] { return frames.size() >= target; }, limit);
    }

    const Frame& last() const { return frames.back().cut.frame; }

    Bus bus;
    PcPort& pc;
    std::vector<LineFrame> frames;

private:
    void observe(std::uint8_t byte, Micros at) {
        if (!cutter_.halfReceived() || at >= cutter_.expiryTime()) {
            firstByteEnd_ = at;
        }
        if (auto cut = cutter_.feed(byte, at)) {
            frames.push_back({*cut, firstByteEnd_, at});
        }
    }

    FrameCutter cutter_;
    Micros firstByteEnd_ = 0;
};

}  // namespace orvane::sim::testing

#include "port_channel.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <thread>

#include "frame.h"

namespace buslink {
namespace {

constexpr auto kWritePause = std::chrono::milliseconds(1);
// A write not on the line after its transfer time plus this is abandoned.
constexpr auto kDrainSlack = std::chrono::milliseconds(1000);

}  // namespace

PortChannel::PortChannel(Transport& transport, const Settings& settings,
                         const std::atomic<bool>& stop)
    : transport_(transport), settings_(settings), stop_(stop) {}

OpenResult PortChannel::open(OpenMode mode) {
    mode_ = mode;
    transport_.close();
    const OpenResult result = transport_.open(mode, settings_.baud.load());
    if (result == OpenResult::Opened) {
        state_ = PortState::Open;
    } else {
        // A serial port is tried again at the next poll; an FTDI adapter stays failed.
        state_ = transport_.retriesAfterLoss() ? PortState::Closed : PortState::Failed;
    }
    return result;
}

void PortChannel::close() {
    transport_.close();
    state_ = PortState::Closed;
}

void PortChannel::purge() {
    transport_.purge();
    loopback_.clear();
    loopbackRead_ = 0;
}

bool PortChannel::write(const uint8_t* bytes, size_t count) {
    // A line that takes nothing (a peer that never reads) must not hold the worker: the
    // write is abandoned after its transfer time plus a second.
    const uint64_t baud = std::max<uint64_t>(settings_.baud.load(), 1);
    const auto transfer = std::chrono::milliseconds(count * kBitTimesPerByte * 1000 / baud);
    const auto giveUpAt = std::chrono::steady_clock::now() + transfer + kDrainSlack;
    const size_t written = writeAll(bytes, count, giveUpAt);
    if (settings_.loopback.load()) {
        // What went out comes back: appended rather than replaced, so that every written
        // frame comes back once even when two writes happen between polls.
        loopback_.insert(loopback_.end(), bytes, bytes + written);
    }
    waitUntilSent(giveUpAt);
    return written == count;
}

size_t PortChannel::writeAll(const uint8_t* bytes, size_t count, SteadyTime giveUpAt) {
    size_t written = 0;
    while (written < count && !stop_.load() && transport_.isOpen() &&
           std::chrono::steady_clock::now() <= giveUpAt) {
        const size_t taken = transport_.write(bytes + written, count - written);
        written += taken;
        if (taken == 0) {
            std::this_thread::sleep_for(kWritePause);
        }
    }
    return written;
}

void PortChannel::waitUntilSent(SteadyTime giveUpAt) {
    while (!stop_.load() && transport_.isOpen()) {
        const LineStatus status = transport_.status();
        if (status.lineBreak) {
            pendingBreak_ = true;
        }
        if (status.lost || status.lineBreak || status.outQueue == 0 ||
            std::chrono::steady_clock::now() > giveUpAt) {
            return;
        }
        std::this_thread::sleep_for(kWritePause);
    }
}

size_t PortChannel::read(uint8_t* buffer, size_t count) {
    if (settings_.loopback.load() && loopbackUnread() > 0) {
        const size_t n = std::min(count, loopbackUnread());
        std::memcpy(buffer, loopback_.data() + loopbackRead_, n);
        loopbackRead_ += n;
        if (loopbackRead_ == loopback_.size()) {
            loopback_.clear();
            loopbackRead_ = 0;
        }
        return n;
    }
    return transport_.read(buffer, count);
}

PortChannel::Waiting PortChannel::bytesWaiting() {
    if (settings_.loopback.load() && loopbackUnread() > 0) {
        return {loopbackUnread(), false};
    }
    const LineStatus status = transport_.status();
    if (status.lost) {
        if (state_ == PortState::Failed) {
            return {};
        }
        return reopenLostPort();
    }
    if (status.lineBreak || pendingBreak_) {
        pendingBreak_ = false;
        return {0, true};
    }
    return {status.inQueue, false};
}

PortChannel::Waiting PortChannel::reopenLostPort() {
    state_ = PortState::Failed;
    open(mode_);
    // The reopen counts as a line break: the bus may have changed meanwhile.
    return {0, true};
}

}  // namespace buslink

// The port as the link uses it: a transport plus the loopback of transmitted bytes, the
// port state, lost-port detection with reopen, and writes that return only once the
// bytes are on the line.
#pragma once

#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "settings.h"
#include "transport.h"

namespace buslink {

enum class PortState : uint8_t { Closed = 0, Open = 1, Failed = 2 };

class PortChannel {
public:
    struct Waiting {
        size_t count = 0;        // bytes ready to be read
        bool lineBreak = false;  // a break, or a reopen after the port was lost
    };

    // stop is honoured inside the write loops, so that a stopping worker never hangs.
    PortChannel(Transport& transport, const Settings& settings, const std::atomic<bool>& stop);

    OpenResult open(OpenMode mode);
    void close();
    void purge();
    // True when the port took every byte (false: not open, lost, or the line took nothing
    // for the transfer time and a second more).
    bool write(const uint8_t* bytes, size_t count);
    size_t read(uint8_t* buffer, size_t count);
    Waiting bytesWaiting();
    void setBreak(bool on) { transport_.setBreak(on); }
    int pollHandle() const { return transport_.pollHandle(); }
    bool hasLoopbackBytes() const { return settings_.loopback.load() && loopbackUnread() > 0; }
    // A serial port that is not open is tried again at every poll.
    bool retrying() const { return state_ != PortState::Open && transport_.retriesAfterLoss(); }

    PortState state() const { return state_; }

private:
    using SteadyTime = std::chrono::steady_clock::time_point;
    size_t writeAll(const uint8_t* bytes, size_t count, SteadyTime giveUpAt);
    void waitUntilSent(SteadyTime giveUpAt);
    size_t loopbackUnread() const { return loopback_.size() - loopbackRead_; }
    Waiting reopenLostPort();

    Transport& transport_;
    const Settings& settings_;
    const std::atomic<bool>& stop_;
    PortState state_ = PortState::Closed;
    OpenMode mode_ = OpenMode::Bus;
    bool pendingBreak_ = false;  // seen while waiting for a write to drain
    // Transmitted bytes not yet fed back to the receiver (loopback on).
    std::vector<uint8_t> loopback_;
    size_t loopbackRead_ = 0;
};

}  // namespace buslink

// One connection's deterministic core: the port channel over a transport and the link
// over the port. poll(now) is one step of the worker: read up to 512 waiting bytes into
// the receiver, handle a line break, or run the timers when the line is quiet.
#pragma once

#include <atomic>

#include "clock.h"
#include "link.h"
#include "link_listener.h"
#include "port_channel.h"
#include "settings.h"
#include "statistics.h"
#include "transport.h"

namespace buslink {

class Engine {
public:
    static constexpr size_t kBytesPerPoll = 512;

    Engine(Transport& transport, const Settings& settings, Statistics& statistics,
           const Clock& clock, LinkListener& listener, const std::atomic<bool>& stop);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // Opens the port for the bus protocol and starts the bus (busInit).
    void start(Millis now);
    // A bus init (200 ms break) when the own address makes the PC a master; a PC that only
    // listens drives no break and resets the bus at once.
    void busInit(Millis now);
    // Returns true when it took bytes from the line.
    bool poll(Millis now);
    // Milliseconds the worker may wait for input before the next poll has work to do
    // (0: poll at once), at most maxWait.
    int msUntilDue(Millis now, int maxWait) const;
    void stop() { port_.close(); }

    PortChannel& port() { return port_; }
    Link& link() { return link_; }

private:
    const Settings& settings_;
    LinkListener& listener_;
    PortChannel port_;
    Link link_;
};

}  // namespace buslink

/*
 * Builds the port channel and the link, and drives them one step per poll. The listener is
 * attached to the link for the engine's lifetime. msUntilDue merges the link's timer, the port's
 * retry and the listener's timer into the worker's next wait.
 */
#include "engine.h"

#include <algorithm>
#include <array>

namespace buslink {

Engine::Engine(Transport& transport, const Settings& settings, Statistics& statistics,
               const Clock& clock, LinkListener& listener, const std::atomic<bool>& stop)
    : settings_(settings),
      listener_(listener),
      port_(transport, settings, stop),
      link_(port_, settings, statistics, clock, listener) {
    listener_.attach(link_);
}

Engine::~Engine() {
    listener_.detach(link_);
}

void Engine::start(Millis now) {
    // A port that does not open is retried by the polls (serial) or stays failed (FTDI).
    port_.open(OpenMode::Bus);
    busInit(now);
}

void Engine::busInit(Millis now) {
    if (settings_.isMaster()) {
        link_.busInit(now);
    } else {
        link_.busReset(now);
    }
}

int Engine::msUntilDue(Millis now, int maxWait) const {
    // Loopback bytes have no descriptor to wake the worker, so they force an immediate poll.
    if (port_.hasLoopbackBytes()) {
        return 0;
    }
    std::optional<Millis> due = link_.nextTimer();
    // A retrying port is polled within a millisecond: at now 100 with a timer at 150, the wait
    // becomes 1.
    if (port_.retrying() && (!due || *due > now + 1)) {
        due = now + 1;
    }
    if (const auto handler = listener_.nextTimer(now); handler && (!due || *handler < *due)) {
        due = handler;
    }
    if (!due) {
        return maxWait;
    }
    // A timer already past gives 0; a timer at 130 with now 100 and maxWait 50 gives 30.
    return *due <= now ? 0 : static_cast<int>(std::min<Millis>(*due - now, maxWait));
}

bool Engine::poll(Millis now) {
    // While a bus init runs, the line is not read and only timers advance.
    if (link_.busInitInProgress()) {
        link_.tick(now);
        return false;
    }
    const PortChannel::Waiting waiting = port_.bytesWaiting();
    if (waiting.lineBreak) {
        link_.lineBreak(now);
        return false;
    }
    if (waiting.count > 0) {
        std::array<uint8_t, kBytesPerPoll> bytes;
        const size_t n = port_.read(bytes.data(), std::min(waiting.count, bytes.size()));
        link_.feed(bytes.data(), n, now);
        return n > 0;
    }
    // Timers run only when neither bytes nor a break are waiting, with the listener's idle hooks
    // on each side.
    listener_.idleBeforeLinkTimers(now);
    link_.tick(now);
    listener_.idleAfterLinkTimers(now);
    return false;
}

}  // namespace buslink

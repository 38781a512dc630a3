// Waiting on the GUI thread without blocking it: a local event loop runs (timers, window
// events, the bus session's queued work) until a condition holds or a time limit passes.
// Tests put a scripted waiter in its place.
#pragma once

#include "platform/Clock.h"

#include <functional>

namespace orvane {

class TEventWaiter {
public:
    virtual ~TEventWaiter() = default;
    // True as soon as `done` returns true, false when `timeoutMs` passed first. `done` is
    // asked at once and then every few milliseconds.
    virtual bool WaitUntil(const std::function<bool()>& done, TMonotonicMs timeoutMs) = 0;
};

// A local QEventLoop with a polling timer; the limit is measured on `clock`.
class TEventLoopWaiter : public TEventWaiter {
public:
    explicit TEventLoopWaiter(const TClock& clock) : clock_(clock) {}
    bool WaitUntil(const std::function<bool()>& done, TMonotonicMs timeoutMs) override;

private:
    const TClock& clock_;
};

}  // namespace orvane

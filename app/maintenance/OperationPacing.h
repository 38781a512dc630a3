// Time for the long device operations: sleeps and bounded waits that keep the window
// alive (a local event loop in the program, virtual time in tests).
#pragma once

#include "bus/EventWaiter.h"
#include "platform/Clock.h"

#include <functional>

namespace orvane {

class TOperationPacing {
public:
    TOperationPacing(const TClock& clock, TEventWaiter& waiter) : clock_(clock), waiter_(waiter) {}

    TMonotonicMs Now() const { return clock_.MonotonicMs(); }
    void Sleep(TMonotonicMs ms) {
        if (ms > 0)
            waiter_.WaitUntil([] { return false; }, ms);
    }
    bool WaitUntil(const std::function<bool()>& done, TMonotonicMs limitMs) {
        return waiter_.WaitUntil(done, limitMs);
    }
    const TClock& Clock() const { return clock_; }

private:
    const TClock& clock_;
    TEventWaiter& waiter_;
};

}  // namespace orvane

// A timer of the bus session (the indicator and watchdog timer, the communication check,
// the PC-address announcement, the GSM check, the window-work turn). The program runs
// them on Qt timers of the GUI thread; tests put manual timers in their place and call
// the bodies on virtual time.
#pragma once

#include <functional>
#include <memory>

namespace orvane {

class TSessionTimer {
public:
    virtual ~TSessionTimer() = default;
    // Changing the interval of a running timer starts its period afresh.
    virtual void SetInterval(int milliseconds) = 0;
    virtual int Interval() const = 0;
    virtual void SetEnabled(bool enabled) = 0;
    virtual bool Enabled() const = 0;
};

// Makes a timer that calls `onTimeout` on the GUI thread; it starts disabled with the given
// interval.
using TTimerFactory = std::function<std::unique_ptr<TSessionTimer>(
    int milliseconds, std::function<void()> onTimeout)>;

// Timers on the Qt event loop of the calling thread.
TTimerFactory QtTimerFactory();

}  // namespace orvane

// The timers that watch over a running communication: the indicator and watchdog timer
// (300 ms), the communication check, the one-shot GSM check, and the session's part of the
// update cycle's timer. Also redraws the indicator and refreshes the status bar texts.
// GUI thread.
#pragma once

#include "bus/RateMeter.h"
#include "bus/StatusIndicator.h"

namespace orvane {

class TBusSession;

class TSessionSupervisor {
public:
    explicit TSessionSupervisor(TBusSession& session) : session_(session) {}

    // Redraws the indicator and its hint; `step` advances the lamps.
    void UpdateStatusIndicator(bool step);
    // Status bar panels 0, 1, 3 and 4 from the current state.
    void RefreshStatusBar();
    // The byte rates start again (communication stopped).
    void ResetRates() { rates_.Reset(); }
    const TRateMeter& Rates() const { return rates_; }

    // UpdateIndicatorTimer: logging icons, indicator, the watchdog (communication restart
    // or program restart after the configured seconds without data; held off while a long
    // operation runs), fast connect switched off after repeated bus inits, status bar.
    void UpdateIndicatorTimerTimer();
    // CheckCommunicationTimer: whether data came within the timer's own interval.
    void CheckCommunicationTimerTimer();
    // RelayonToGSMConmmunicationTimer: once after the start, whether the library is the
    // GSM link; then the timer switches itself off.
    void RelayonToGSMConmmunicationTimerTimer();

    // The session's part of one update run, before the watches: switches the update timer
    // off for the run; stops when not connected (StopUpdateTimer), lets the device list
    // react to stations found or lost, waits out a bus init (unless the link has been
    // silent too long: then the watches must show it), and checks every device's
    // checksum. True when the run goes on with the watches.
    bool BeginUpdateRun();
    // The end of every update run: stops the communication when StopUpdateTimer is set
    // (the timer stays off), else switches the update timer on again.
    void EndUpdateRun();

private:
    // True when the watchdog restarted something (the timer run ends there).
    bool Watchdog();

    TBusSession& session_;
    TStatusIndicator indicator_;
    TRateMeter rates_;
};

}  // namespace orvane

// The bus session's program-side state: what the library's callbacks record on the worker
// thread and what the main window's timers and the update cycle read and set on the GUI
// thread. Values both threads touch are atomics, read and written whole; the others belong
// to the GUI thread alone. Times are milliseconds of the monotonic clock, 0 for "never".
#pragma once

#include "bus/MonitorBuffer.h"
#include "platform/Clock.h"

#include <QString>
#include <array>
#include <atomic>
#include <cstdint>

namespace orvane {

struct TSessionState {
    // Worker and GUI thread.
    std::atomic<TMonotonicMs> LastFrameTime{0};          // every frame; drives the cache clear
    std::atomic<bool> AutoCacheClearDone{false};         // reset by every frame and connection
    std::atomic<TMonotonicMs> BusInitSince{0};           // when the running bus init began
    std::atomic<TMonotonicMs> LastCommunicationTime{0};  // frames, start and stop; watchdog
    std::atomic<bool> RunDeviceDiscoveredOrLost{false};  // the set of devices may have changed
    std::atomic<bool> searchCompleted{false};            // data seen since the connection began
    std::atomic<bool> MonitorListening{false};           // the monitor wants frame lines
    std::atomic<std::uint64_t> Generation{1};            // the connection queued work belongs to
    std::array<std::atomic<TMonotonicMs>, 256> LastFrameFrom{};  // by source address
    TMonitorBuffer Monitor;  // the monitor's rows while it listens

    // GUI thread only.
    bool InputEnabled = false;
    bool StopUpdateTimer = false;
    bool GSMFound = false;
    QString comInterface;
    QString strRelayon_to_GPRS_Status;
    int TimeOutForAutoReconnect = 0;  // seconds; 0 or less: off
    int TimeOutForAutoRestart = 0;    // seconds; 0 or less: off
    bool NoMatchingPort = false;      // the last Connect found no port to open
};

}  // namespace orvane

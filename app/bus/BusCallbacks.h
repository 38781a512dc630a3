// The library's two callbacks. Both run on the library's worker thread and must return
// quickly: they store single values (times, flags, the active master, the frame time-out
// count) in atomics, answer the identity questions other stations ask the PC, and post
// everything that concerns windows (monitor lines, indicator redraws, switching the
// update timer on) to the GUI thread through the work queue.
//
// The library takes plain C functions without a context pointer: two trampolines forward
// to the handler registered last. The handler must outlive every callback, so the session
// switches the callbacks off and stops the connection before it lets a handler go.
#pragma once

#include "bus/BusLibrary.h"
#include "bus/BusWorkQueue.h"
#include "bus/KSCommunication.h"
#include "bus/SessionState.h"
#include "platform/Clock.h"

#include <atomic>
#include <cstdint>

namespace orvane {

// What the receive callback saw for the statistics window since it was last asked.
struct TBusStatisticsNews {
    int Master = -1;       // SA of the last TOKEN_ACK, -1 when none came
    int Destination = -1;  // DA of the last frame not addressed to the PC, -1 when none
    std::uint32_t DestinationFrames = 0;  // frames not addressed to the PC
};

class TBusCallbackHandler {
public:
    TBusCallbackHandler(TKSCommunication& comm, TSessionState& state, TBusLibrary& library,
                        TBusWorkQueue& queue, const TClock& clock);
    ~TBusCallbackHandler();
    TBusCallbackHandler(const TBusCallbackHandler&) = delete;
    TBusCallbackHandler& operator=(const TBusCallbackHandler&) = delete;

    // Makes this the handler the trampolines reach and registers them with the library.
    void Register();
    // A connection starts (GUI thread, no worker running): the own address and protocol
    // the worker answers with, the token not held.
    void BeginConnection();

    // The callbacks' bodies (worker thread; tests and the fuzzer call them directly).
    void OnFrame(const void* timestamp, std::uint32_t da, std::uint32_t sa, std::uint32_t obj,
                 std::uint32_t length, const std::uint8_t* data, std::uint32_t check);
    void OnStatus(std::uint32_t value, std::uint32_t event, const char* text);

    // The statistics values gathered since the last call (GUI thread).
    TBusStatisticsNews TakeStatisticsNews();

private:
    void TrackToken(std::uint8_t da, std::uint8_t sa, std::uint8_t obj);
    // Counts a NACK to the PC's last write frame (or the library giving that frame up).
    void TrackWriteAnswer(std::uint8_t da, std::uint8_t sa, std::uint8_t obj);
    void AnswerIdentityRequest(std::uint8_t sa, std::uint8_t obj);
    void PostFrame(const void* timestamp, std::uint8_t da, std::uint8_t sa, std::uint8_t obj,
                   std::uint32_t length, const std::uint8_t* data, std::uint8_t check,
                   TMonotonicMs now);
    void Post(TBusWorkItem::TKind kind, QString text = {});
    void BusInitStarted();

    TKSCommunication& comm_;
    TSessionState& state_;
    TBusLibrary& library_;
    TBusWorkQueue& queue_;
    const TClock& clock_;

    std::atomic<std::uint8_t> ownAddress_{14};
    std::atomic<bool> busProtocol_{true};
    std::atomic<bool> tokenHeld_{false};
    std::atomic<bool> writeAwaitingAnswer_{false};
    std::atomic<int> newsMaster_{-1};
    std::atomic<int> newsDestination_{-1};
    std::atomic<std::uint32_t> newsDestinationFrames_{0};
};

}  // namespace orvane

/*
 * Receives the bus library's frame and status callbacks on its worker thread and turns them into
 * shared state, automatic replies and GUI work. Two free trampolines reach the handler through the
 * atomic g_handler. Register sets it, and the destructor clears it only if it still points at this
 * handler. OnFrame updates times and counters, follows token ownership and the answer to the PC's
 * last write, replies to ROM-checksum and group requests addressed to the PC, and copies frames to
 * the monitor while it listens. OnStatus drives the bus-init flags and posts redraws, the timer
 * switch and GPRS text to the work queue. BeginConnection sets the own address that OnFrame
 * compares every frame against.
 */
#include "bus/BusCallbacks.h"

#include "bus/BusObjects.h"
#include "bus/MonitorLine.h"
#include "platform/DebugTrace.h"

#include <cstring>

namespace orvane {

namespace {

// The status events the handler reacts to.
enum : std::uint32_t {
    kEventBusReset = 0,  // what this library reports where a bus init begins
    kEventDeviceIdentified = 1,
    kEventBusInit = 2,
    kEventDeviceLost = 3,
    kEventFrameTimeout = 4,
    // The handler reacts to this event only to end a running bus init.
    kEventTokenHeldIdle = 8,
    kEventBusInitFinished = 11,
    kEventGprsStatus = 1000,
};

// The PC's identity as other stations ask for it: no firmware checksum, device group 0x7640.
constexpr std::uint8_t kPcChecksum[] = {0xFF, 0xFF, 0xFF, 0xFF};
// The replies send sizeof of these arrays as their length, so the checksum answer carries 4 bytes
// and the group answer 2.
constexpr std::uint8_t kPcGroup[] = {0x76, 0x40};

// Null until Register runs; while null, both trampolines return without doing anything. Acquire
// here pairs with the release store in Register, so the worker sees a fully built handler.
std::atomic<TBusCallbackHandler*> g_handler{nullptr};

// The catch-all keeps any exception from leaving the handler and unwinding into the library's C
// caller; it is traced and dropped.
void RxTrampoline(const void* timestamp, std::uint32_t da, std::uint32_t sa, std::uint32_t obj,
                  std::uint32_t length, const std::uint8_t* data, std::uint32_t check) {
    try {
        if (TBusCallbackHandler* handler = g_handler.load(std::memory_order_acquire))
            handler->OnFrame(timestamp, da, sa, obj, length, data, check);
    } catch (...) {
        DebugTrace(QStringLiteral("mmpReceive: catched exception"));
    }
}

void StatusTrampoline(std::uint32_t value, std::uint32_t event, const char* text) {
    try {
        if (TBusCallbackHandler* handler = g_handler.load(std::memory_order_acquire))
            handler->OnStatus(value, event, text);
    } catch (...) {
        DebugTrace(QStringLiteral("mmpStatus: catched exception"));
    }
}

}  // namespace

TBusCallbackHandler::TBusCallbackHandler(TKSCommunication& comm, TSessionState& state,
                                         TBusLibrary& library, TBusWorkQueue& queue,
                                         const TClock& clock)
    : comm_(comm), state_(state), library_(library), queue_(queue), clock_(clock) {}

// Passing a local copy of this to compare_exchange clears the global only when it still names this
// handler, so destroying an older handler leaves a newer registration in place.
TBusCallbackHandler::~TBusCallbackHandler() {
    TBusCallbackHandler* self = this;
    g_handler.compare_exchange_strong(self, nullptr);
}

// The global is stored before the callbacks are registered, so the first callback already finds
// this handler.
void TBusCallbackHandler::Register() {
    g_handler.store(this, std::memory_order_release);
    library_.phcRegisterRxCallback(&RxTrampoline);
    library_.phcRegisterStatusCallback(&StatusTrampoline);
}

void TBusCallbackHandler::BeginConnection() {
    ownAddress_ = comm_.mmpMYA;
    // For the point-to-point protocol this is false, and BusInitStarted then only drops the token.
    busProtocol_ = comm_.CommunicationProtocol != kPointToPointProtocol;
    tokenHeld_ = false;
}

void TBusCallbackHandler::OnFrame(const void* timestamp, std::uint32_t da32, std::uint32_t sa32,
                                  std::uint32_t obj32, std::uint32_t length,
                                  const std::uint8_t* data, std::uint32_t check) {
    const TMonotonicMs now = clock_.MonotonicMs();
    // The library passes 32-bit values, but only the low byte is kept, so 0x10E becomes address
    // 0x0E.
    const auto da = static_cast<std::uint8_t>(da32);
    const auto sa = static_cast<std::uint8_t>(sa32);
    const auto obj = static_cast<std::uint8_t>(obj32);
    // Read once so every check on this frame uses the same own address.
    const std::uint8_t own = ownAddress_;
    state_.LastFrameTime = now;
    state_.AutoCacheClearDone = false;
    // Counts only frames addressed to other stations; the statistics window collects them through
    // TakeStatisticsNews.
    if (da != own) {
        newsDestination_ = da;
        newsDestinationFrames_.fetch_add(1, std::memory_order_relaxed);
    }
    state_.searchCompleted = true;
    // Frames the PC sent itself do not count as received data and do not refresh the per-station
    // time, which is indexed by the 8-bit source address.
    if (sa != own) {
        comm_.LastDataReceived = now;
        state_.LastFrameFrom[sa].store(now, std::memory_order_relaxed);
    }
    // The sender of a TOKEN_ACK becomes the active master and triggers a device discovered-or-lost
    // run.
    if (obj == obj::kTokenAck) {
        newsMaster_ = sa;
        comm_.activeMaster = sa;
        state_.RunDeviceDiscoveredOrLost = true;
    }
    TrackToken(da, sa, obj);
    TrackWriteAnswer(da, sa, obj);
    if (da == own)
        AnswerIdentityRequest(sa, obj);
    if (state_.MonitorListening.load(std::memory_order_relaxed))
        PostFrame(timestamp, da, sa, obj, data != nullptr ? length : 0, data,
                  static_cast<std::uint8_t>(check), now);
    state_.LastCommunicationTime = now;
}

// The PC holds the token from the echo of its own TOKEN_ACK until its own TOKEN goes out
// (or another station acknowledges a token the PC passed).
void TBusCallbackHandler::TrackToken(std::uint8_t da, std::uint8_t sa, std::uint8_t obj) {
    // Example with own address 14: an echo of 14's TOKEN_ACK sets the flag, a TOKEN from 14 clears
    // it, and a TOKEN_ACK sent to 14 by another station also clears it.
    const std::uint8_t own = ownAddress_;
    if (obj == obj::kTokenAck && sa == own)
        tokenHeld_ = true;
    else if ((obj == obj::kToken && sa == own) || (obj == obj::kTokenAck && da == own))
        tokenHeld_ = false;
}

void TBusCallbackHandler::TrackWriteAnswer(std::uint8_t da, std::uint8_t sa, std::uint8_t obj) {
    const std::uint8_t own = ownAddress_;
    // Each frame the PC sends replaces the flag, so only the last one decides. The first frame
    // addressed back to the PC consumes it through exchange, and a NACK in that frame adds one
    // write error.
    if (sa == own)
        writeAwaitingAnswer_ = obj::IsMemoryWrite(obj);
    else if (da == own && writeAwaitingAnswer_.exchange(false) && obj == obj::kNack)
        comm_.WriteErrors.fetch_add(1);
}

// Only requests addressed to the PC reach here. The reply goes back to the requester sa with the
// PC's own address as source.
void TBusCallbackHandler::AnswerIdentityRequest(std::uint8_t sa, std::uint8_t obj) {
    const std::uint8_t own = ownAddress_;
    if (obj == obj::kReadRomChecksum)
        library_.phcTxFrame(0, 0, sa, own, obj::kReadRomChecksumAck, sizeof kPcChecksum,
                            kPcChecksum);
    else if (obj == obj::kReadGroup)
        library_.phcTxFrame(0, 0, sa, own, obj::kReadGroupAck, sizeof kPcGroup, kPcGroup);
}

void TBusCallbackHandler::PostFrame(const void* timestamp, std::uint8_t da, std::uint8_t sa,
                                    std::uint8_t obj, std::uint32_t length,
                                    const std::uint8_t* data, std::uint8_t check,
                                    TMonotonicMs now) {
    TCapturedRow row;
    row.Kind = TMonitorRowKind::Frame;
    row.DA = da;
    row.SA = sa;
    row.OBJ = obj;
    row.Check = check;
    row.Length = length;
    // The eight timestamp bytes are read as a little-endian number: bytes 10 27 00 00 00 00 00 00
    // give 0x2710, that is 10000. With no timestamp, HasStamp stays unset.
    if (timestamp != nullptr) {
        std::uint8_t bytes[8];
        std::memcpy(bytes, timestamp, sizeof bytes);
        for (int i = 7; i >= 0; --i) row.Stamp = (row.Stamp << 8) | bytes[i];
        row.HasStamp = true;
    }
    row.ReceivedAt = now;
    state_.Monitor.Add(row, data);
}

// Each item carries the session generation current at the time of posting.
void TBusCallbackHandler::Post(TBusWorkItem::TKind kind, QString text) {
    TBusWorkItem item;
    item.Kind = kind;
    item.Generation = state_.Generation;
    item.Text = std::move(text);
    queue_.Post(std::move(item));
}

void TBusCallbackHandler::BusInitStarted() {
    tokenHeld_ = false;
    if (!busProtocol_)
        return;
    // exchange(true) records the start time only on the first start; a repeated reset or init
    // event during the same bus init keeps the earlier BusInitSince.
    if (!comm_.Performing_Bus_Init.exchange(true))
        state_.BusInitSince = clock_.MonotonicMs();
    comm_.Bus_Init_Finished = false;
    Post(TBusWorkItem::TKind::RedrawIndicator);
}

void TBusCallbackHandler::OnStatus(std::uint32_t, std::uint32_t event, const char* text) {
    switch (event) {
        case kEventBusReset:
        case kEventBusInit:
            BusInitStarted();
            break;
        case kEventDeviceIdentified:
        case kEventDeviceLost:
            state_.RunDeviceDiscoveredOrLost = true;
            break;
        case kEventFrameTimeout:
            // A time-out also ends the wait for a write answer and counts as a write error, but it
            // counts as a frame time-out only while the PC holds the token.
            if (writeAwaitingAnswer_.exchange(false))
                comm_.WriteErrors.fetch_add(1);
            if (tokenHeld_)
                comm_.FrameTimeouts.fetch_add(1);
            break;
        case kEventTokenHeldIdle:
            // Redraws only if a bus init was actually running, so idle events outside a bus init
            // post nothing.
            if (comm_.Performing_Bus_Init.exchange(false))
                Post(TBusWorkItem::TKind::RedrawIndicator);
            break;
        case kEventBusInitFinished:
            comm_.Performing_Bus_Init = false;
            state_.RunDeviceDiscoveredOrLost = true;
            Post(TBusWorkItem::TKind::EnableUpdateTimer);
            // Set last, after the discovery flag and the timer request.
            comm_.Bus_Init_Finished = true;
            break;
        case kEventGprsStatus:
            Post(TBusWorkItem::TKind::GprsStatus,
                 text != nullptr ? QString::fromLatin1(text) : QString());
            break;
        default:
            break;
    }
    // Status rows go to the monitor only while it listens and only for events
    // StatusEventMonitorText accepts.
    if (state_.MonitorListening.load(std::memory_order_relaxed) &&
        StatusEventMonitorText(event)) {
        TCapturedRow row;
        row.Kind = TMonitorRowKind::Event;
        row.Value = event;
        row.ReceivedAt = clock_.MonotonicMs();
        state_.Monitor.Add(row);
    }
}

// Each exchange resets its value, so every piece of news is reported once: a second call right
// after the first returns -1, -1 and 0.
TBusStatisticsNews TBusCallbackHandler::TakeStatisticsNews() {
    TBusStatisticsNews news;
    news.Master = newsMaster_.exchange(-1);
    news.Destination = newsDestination_.exchange(-1);
    news.DestinationFrames = newsDestinationFrames_.exchange(0);
    return news;
}

}  // namespace orvane

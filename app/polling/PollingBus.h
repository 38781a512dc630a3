// What the update cycle needs from the bus session: the connection's flags and the cache
// calls. The main window hands the cycle a TSessionPollingBus over its session; tests put
// the session over a scripted library underneath.
#pragma once

#include "devices/DeviceTable.h"
#include "watches/WatchLocation.h"

#include <QString>
#include <cstdint>

namespace orvane {

class TBusSession;

// One range of controller memory, as the cache calls take it.
struct TMemoryRange {
    int MemoryType = kMemoryNone;
    std::uint32_t DeviceAddress = 0;
    std::uint32_t Address = 0;
    int Length = 0;
    bool operator==(const TMemoryRange&) const = default;
};

class TPollingBus {
public:
    virtual ~TPollingBus() = default;

    virtual bool Connected() = 0;
    virtual TSessionAddressing Addressing() = 0;  // protocol and settable device address
    virtual bool BusInitRunning() = 0;
    virtual void ClearBusInit() = 0;
    // A run may read although a bus init runs: the link is silent or the bus init long
    // (see TCacheAccess::ReadDuringBusInit).
    virtual bool ReadDuringBusInit() = 0;
    virtual bool Searching() = 0;  // a device search runs
    virtual int Baudrate() = 0;
    // StopUpdateTimer: end the cycle and stop communication at the end of the run.
    virtual bool StopUpdateTimer() = 0;
    virtual void SetStopUpdateTimer(bool stop) = 0;
    // RunDeviceDiscoveredOrLost, cleared as it is taken.
    virtual bool TakeDeviceDiscoveredOrLost() = 0;
    // The session's InputEnabled, which other commands consult.
    virtual void SetInputEnabled(bool enabled) = 0;

    // Clears the queue and the cache requests; false when a device search runs and
    // `wait` was not asked for (or a wait ran out of time).
    virtual bool ClearRequests(bool wait) = 0;
    virtual bool CacheRequest(const TMemoryRange& range) = 0;
    // Copies the cached bytes; true only when every byte is fresh.
    virtual bool CacheRead(const TMemoryRange& range, std::uint8_t* bytes) = 0;
    virtual bool CacheWrite(const TMemoryRange& range, const std::uint8_t* bytes) = 0;
    // Marks the cached bytes of the range stale.
    virtual void MarkStale(const TMemoryRange& range) = 0;
    // Queues one read of the range behind the frames already queued.
    virtual bool RequestOnce(const TMemoryRange& range) = 0;
    virtual std::uint32_t ItemsInQueue() = 0;
    virtual std::uint32_t DeviceChecksum(std::uint32_t device) = 0;
    virtual QString LibraryVersion() = 0;
};

// The bus session as the cycle sees it.
class TSessionPollingBus : public TPollingBus {
public:
    explicit TSessionPollingBus(TBusSession& session) : session_(session) {}

    bool Connected() override;
    TSessionAddressing Addressing() override;
    bool BusInitRunning() override;
    void ClearBusInit() override;
    bool ReadDuringBusInit() override;
    bool Searching() override;
    int Baudrate() override;
    bool StopUpdateTimer() override;
    void SetStopUpdateTimer(bool stop) override;
    bool TakeDeviceDiscoveredOrLost() override;
    void SetInputEnabled(bool enabled) override;
    bool ClearRequests(bool wait) override;
    bool CacheRequest(const TMemoryRange& range) override;
    bool CacheRead(const TMemoryRange& range, std::uint8_t* bytes) override;
    bool CacheWrite(const TMemoryRange& range, const std::uint8_t* bytes) override;
    void MarkStale(const TMemoryRange& range) override;
    bool RequestOnce(const TMemoryRange& range) override;
    std::uint32_t ItemsInQueue() override;
    std::uint32_t DeviceChecksum(std::uint32_t device) override;
    QString LibraryVersion() override;

private:
    TBusSession& session_;
};

}  // namespace orvane

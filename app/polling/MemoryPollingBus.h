// A bus whose cache is plain memory and always connected: for benchmarks, fuzzing and
// replays of the update cycle without a library. One device's RAM-like memory per
// memory type; a byte is fresh while its freshness byte is not 0.
#pragma once

#include "polling/PollingBus.h"

#include <array>
#include <cstdint>

namespace orvane {

class TMemoryPollingBus : public TPollingBus {
public:
    TMemoryPollingBus() { Fresh.fill(1); }

    bool Connected() override { return true; }
    TSessionAddressing Addressing() override { return {1, 0}; }
    bool BusInitRunning() override { return false; }
    void ClearBusInit() override {}
    bool ReadDuringBusInit() override { return false; }
    bool Searching() override { return false; }
    int Baudrate() override { return 9600; }
    bool StopUpdateTimer() override { return stop_; }
    void SetStopUpdateTimer(bool stop) override { stop_ = stop; }
    bool TakeDeviceDiscoveredOrLost() override { return false; }
    void SetInputEnabled(bool) override {}
    bool ClearRequests(bool) override { return true; }
    bool CacheRequest(const TMemoryRange&) override { return true; }
    bool CacheRead(const TMemoryRange& range, std::uint8_t* bytes) override;
    bool CacheWrite(const TMemoryRange& range, const std::uint8_t* bytes) override;
    void MarkStale(const TMemoryRange& range) override;
    bool RequestOnce(const TMemoryRange& range) override;
    std::uint32_t ItemsInQueue() override { return 0; }
    std::uint32_t DeviceChecksum(std::uint32_t) override { return Checksum; }
    QString LibraryVersion() override { return QStringLiteral("memory"); }

    std::array<std::uint8_t, 0x10000> Memory{};
    std::array<std::uint8_t, 0x10000> Fresh{};
    std::uint32_t Checksum = 0x12345678;

private:
    bool stop_ = false;
};

}  // namespace orvane

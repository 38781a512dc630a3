// The point-to-point protocol: one device on a direct serial link, always station 0.
// It first searches the ports for a device that answers the synchronise command, then
// serves one item per cycle: a queued frame, or else the next cache read request, each
// done as echo-protocol transactions. Results go into the same cache and reach the
// program through the same callbacks as on the bus.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "callbacks.h"
#include "device_table.h"
#include "echo_line.h"
#include "memory_cache.h"
#include "port_channel.h"
#include "settings.h"
#include "statistics.h"
#include "transmit_queue.h"
#include "transport.h"

namespace buslink {

using TransportFactory = std::function<std::unique_ptr<Transport>(uint32_t index)>;

// What the protocol shares with the library.
struct PointToPointParts {
    Settings& settings;
    Statistics& statistics;
    Callbacks& callbacks;
    DeviceTable& devices;
    TransmitQueue& queue;
    MemoryCache& cache;
    TransportFactory openIndex;
};

class PointToPoint {
public:
    static constexpr uint32_t kLastIndex = 286;
    static constexpr uint8_t kStation = 0;
    static constexpr uint16_t kLongestPiece = 128;
    static constexpr uint32_t kShortFormEnd = 256;  // one-byte addresses reach this far
    static constexpr Millis kCycle = 20;

    PointToPoint(const PointToPointParts& parts, Sleeper& sleeper, const std::atomic<bool>& stop);
    ~PointToPoint();

    // Forgets every station, before the first cycle.
    void begin();
    // Searches the ports while no device has been found, then serves one item.
    void cycle();
    // Closes the port.
    void end();
    bool found() const { return line_ != nullptr; }

private:
    struct Range {
        uint32_t address = 0;
        uint32_t length = 0;
    };
    void search();
    bool tryPort(uint32_t index);
    void serveOne();
    // How a record ended: done (or nothing to do), failed on the line, or refused unsent.
    enum class Outcome { Done, Failed, Refused };
    void execute(FrameRecord record);
    Outcome run(const FrameRecord& record);
    Outcome readIdentity(const FrameRecord& record);
    Outcome readRange(const FrameRecord& record, uint8_t type);
    Outcome writeRange(const FrameRecord& record, uint8_t type);
    bool readPiece(uint8_t type, uint32_t address, uint8_t length, uint8_t* into);
    bool addressed(uint8_t code, uint8_t longCode, uint32_t address, uint32_t length);
    void answered(const FrameRecord& record, const std::vector<uint8_t>& data);
    uint8_t own() const { return parts_.settings.ownAddress.load(); }

    PointToPointParts parts_;
    Sleeper& sleeper_;
    const std::atomic<bool>& stop_;
    std::unique_ptr<Transport> transport_;
    std::unique_ptr<PortChannel> port_;
    std::unique_ptr<EchoLine> line_;
};

}  // namespace buslink

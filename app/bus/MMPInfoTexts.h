// The statistics window's labels, refreshed every second from the library's counters, the
// master and destination the receive callback reported and the frames counted since the
// last refresh.
#pragma once

#include <buslink.h>

#include <QString>
#include <cstdint>

namespace orvane {

enum class TRequestLoad { None, Normal, High };

struct TMMPInfoTexts {
    QString Master;  // "%.2X"
    QString Received;  // "%d (%d bytes)"
    QString Sent;
    QString BusTimeouts;
    QString FrameTimeouts;
    QString ByteTimeouts;
    QString FrameRetries;
    QString BusInits;
    QString CrcErrors;
    QString QueueLength;
    QString CacheRequests;
    QString CacheRequestsHint;
    TRequestLoad RequestLoad = TRequestLoad::None;  // High is drawn red
    QString FramesPerSecond;
    QString RefreshRate;  // "%.1f times per sec", "-" without requests
};

// `master` below 0: none seen yet (the label stays empty).
TMMPInfoTexts MMPInfoTexts(const PhcStatistics& counters, std::uint32_t queueLength, int master,
                           std::uint32_t framesSinceRefresh);

// "%.2X".
QString DestinationText(int destination);

}  // namespace orvane

// Work the library's callbacks hand to the GUI thread. The worker only records what it
// saw (a frame, a status event, a redraw); the GUI thread takes the items at its next
// turn and formats and shows them there. Every item carries the session generation it
// was posted in, so work from a connection that has since been stopped or restarted is
// dropped instead of reaching objects that were replaced.
#pragma once

#include "platform/Clock.h"

#include <QString>
#include <cstdint>
#include <mutex>
#include <optional>
#include <vector>

namespace orvane {

// A frame as the receive callback saw it, copied: the library's buffer is valid only
// during the call.
struct TReceivedFrame {
    std::uint8_t DA = 0;
    std::uint8_t SA = 0;
    std::uint8_t OBJ = 0;
    std::uint8_t Check = 0;
    std::vector<std::uint8_t> Data;
    std::optional<std::uint64_t> TimeStamp;  // the 8-byte stamp a library may pass
    TMonotonicMs ReceivedAt = 0;             // monotonic time of the call
};

struct TBusWorkItem {
    enum class TKind : std::uint8_t {
        MonitorFrame,  // Frame for the monitor
        MonitorEvent,  // Text ("<BUS_INIT>") for the monitor at Frame.ReceivedAt
        RedrawIndicator,
        EnableUpdateTimer,
        GprsStatus,  // Text of status event 1000
    };
    TKind Kind = TKind::RedrawIndicator;
    std::uint64_t Generation = 0;
    TReceivedFrame Frame;
    QString Text;
};

class TBusWorkQueue {
public:
    // Beyond this many waiting items new ones are dropped (a GUI thread that stopped
    // taking them must not let the worker eat the memory).
    static constexpr std::size_t kLimit = 100'000;

    void Post(TBusWorkItem item);
    // Everything posted so far, oldest first; the queue is empty afterwards.
    std::vector<TBusWorkItem> TakeAll();
    std::size_t Dropped() const;

private:
    mutable std::mutex mutex_;
    std::vector<TBusWorkItem> items_;
    std::size_t dropped_ = 0;
};

}  // namespace orvane

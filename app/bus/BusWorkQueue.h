// Work the library's callbacks hand to the GUI thread. The worker only records what it
// saw (a redraw, the update timer to switch on, a GPRS status); the monitor's rows take
// their own way (MonitorBuffer.h); the GUI thread takes the items at its next
// turn and formats and shows them there. Every item carries the session generation it
// was posted in, so work from a connection that has since been stopped or restarted is
// dropped instead of reaching objects that were replaced.
#pragma once

#include <QString>
#include <cstdint>
#include <mutex>
#include <vector>

namespace orvane {

struct TBusWorkItem {
    enum class TKind : std::uint8_t {
        RedrawIndicator,
        EnableUpdateTimer,
        GprsStatus,  // Text of status event 1000
    };
    TKind Kind = TKind::RedrawIndicator;
    std::uint64_t Generation = 0;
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

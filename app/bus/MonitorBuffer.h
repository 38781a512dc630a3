// What the communication monitor is shown, on its way from the library's worker thread
// to the GUI thread: the receive and status callbacks append raw rows (numbers and a copy
// of the frame's data, no texts) while the monitor is visible; the monitor takes them all
// a few times a second. The buffer is bounded: what arrives while it is full is counted,
// and the count is handed over with the next batch ("<n frames not shown>").
//
// The worker holds the lock only to copy one row in; taking a batch swaps two sets of
// vectors, so once their capacity has grown neither side allocates.
#pragma once

#include "platform/Clock.h"

#include <cstdint>
#include <mutex>
#include <vector>

namespace orvane {

enum class TMonitorRowKind : std::uint8_t {
    Frame,           // a frame the PC received (its own included)
    Event,           // a status event; Value holds its number
    AutoCacheClear,  // "<Auto Cache Clear>"
    Version,         // "DLL version %s"
    NotShown,        // "<n frames not shown>"; Value holds n
};

// A row as the worker notes it: the monotonic time of the call and the library's 8-byte
// stamp when it passed one; the wall time is worked out on the GUI thread.
struct TCapturedRow {
    std::uint64_t Stamp = 0;
    TMonotonicMs ReceivedAt = 0;
    std::uint32_t Value = 0;       // event number, frames not shown
    std::uint32_t DataOffset = 0;  // into the batch's Data
    std::uint32_t Length = 0;
    TMonitorRowKind Kind = TMonitorRowKind::Frame;
    bool HasStamp = false;
    std::uint8_t DA = 0;
    std::uint8_t SA = 0;
    std::uint8_t OBJ = 0;
    std::uint8_t Check = 0;
};

struct TCapturedBatch {
    std::vector<TCapturedRow> Rows;
    std::vector<std::uint8_t> Data;
    std::uint64_t NotShown = 0;  // frames and events refused while the buffer was full

    void Clear();
};

class TMonitorBuffer {
public:
    // About nine seconds of a saturated 115,200-baud line, far more than a drain's period.
    static constexpr std::size_t kDefaultMaxRows = 16'384;
    static constexpr std::size_t kDefaultMaxBytes = 4u << 20;

    explicit TMonitorBuffer(std::size_t maxRows = kDefaultMaxRows,
                            std::size_t maxBytes = kDefaultMaxBytes);

    // Worker thread (and GUI thread for the cache clear). `row.DataOffset` is set here.
    void Add(TCapturedRow row, const std::uint8_t* data = nullptr);
    // Everything added since the last call, oldest first, in `batch` (whose previous
    // content is dropped and whose capacity is reused).
    void Take(TCapturedBatch& batch);
    void Clear();

private:
    const std::size_t maxRows_;
    const std::size_t maxBytes_;
    std::mutex mutex_;
    TCapturedBatch pending_;
};

}  // namespace orvane

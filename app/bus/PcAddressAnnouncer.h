// The PC-address announcement (RLCheckTimer: 3 s after each start, then every 20 s).
// It hands every listed device's write sizes to the library, and tells each device the
// watches read from the PC's bus address where its list file has the label "RL_PC_ADDR"
// (a device in lock mode accepts writes only from that address), or asks a device that
// allows it to unlock its memory. GUI thread; it never waits.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

namespace orvane {

class TBusSession;

class TPcAddressAnnouncer {
public:
    explicit TPcAddressAnnouncer(TBusSession& session) : session_(session) {}

    void RLCheckTimerTimer();

private:
    // ksWriteSize for memory types 0-3 of every device whose global entry has a name and
    // a list file; a size below 1 counts as 1.
    void SetWriteSizes();
    // The bus addresses the watches on the screen read from, each once, in list order.
    std::vector<int> WatchedDevices();
    // The RAM address of "RL_PC_ADDR" in the device's list file.
    std::optional<std::uint32_t> PcAddressLabel(int busAddress);
    void NoteNewPcAddressLabels(const std::vector<int>& busAddresses);
    void AnnounceTo(int busAddress);

    TBusSession& session_;
};

}  // namespace orvane

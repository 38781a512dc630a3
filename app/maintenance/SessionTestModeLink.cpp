/*
 * Builds the test-mode controller's link from lambdas over one bus session: commands and
 * WRITE_XRAM frames are queued only while connected, answers come from the session's per-station
 * last-frame times, and draining waits on the library queue. The lambdas hold a reference to the
 * session, so it must outlive the link.
 */
#include "maintenance/SessionTestModeLink.h"

namespace orvane {

namespace {

constexpr std::uint32_t kWriteXram = 0x13;
constexpr std::uint32_t kFrontOfQueue = 1;

bool ScheduleOutputFrame(TBusSession& session, int device, const QByteArray& data) {
    // Devices outside 1..255 are refused before anything is scheduled.
    if (device < 1 || device > 255)
        return false;
    return session.Library().phcScheduleFrame(0, kFrontOfQueue, std::uint32_t(device), session.Comm().mmpMYA,
                                              kWriteXram, std::uint32_t(data.size()),
                                              reinterpret_cast<const std::uint8_t*>(data.constData())) != 0;
}

bool DrainQueue(TBusSession& session) {
    TBusSession::TLongOperationGuard guard(session);
    // The guard is held during the wait, so a restart waits out the drain; the wait ends when the
    // queue is empty or after kTestModeDrainMs.
    return session.Waiter().WaitUntil([&session] { return session.Library().phcItemsInQueue() == 0; },
                                      kTestModeDrainMs);
}

}  // namespace

TTestModeLink SessionTestModeLink(TBusSession& session) {
    TTestModeLink link;
    link.SendCommand = [&session](int device, std::uint8_t command) {
        return session.Comm().Connected && session.Comm().sendCommandFrame(device, command, nullptr, 0);
    };
    link.SendOutputFrame = [&session](int device, const QByteArray& data) {
        return session.Comm().Connected && ScheduleOutputFrame(session, device, data);
    };
    link.Connected = [&session] { return session.Comm().Connected; };
    link.LastAnswer = [&session](int device) {
        // Out-of-range devices report 0, meaning never heard.
        return device >= 0 && device < 256 ? session.State().LastFrameFrom[std::size_t(device)].load() : 0;
    };
    link.Now = [&session] { return session.Clock().MonotonicMs(); };
    link.Drain = [&session] { return DrainQueue(session); };
    return link;
}

}  // namespace orvane

/*
 * Clears a controller's history list by writing each listed range with its fill value, then
 * reading every range back. Run reports progress and pauses the host's updates for the whole
 * operation. A read-back is attempted only after all writes have drained without error. Whatever
 * the outcome, Run stops the cache again if the link is up, finishes progress, resumes host
 * updates and rebuilds the cache requests.
 */
#include "maintenance/ClearHistory.h"

#include "platform/MessageBoxes.h"

#include <algorithm>

namespace orvane {

TOperationEnd TClearHistoryByList::Run(const std::vector<THistoryEntry>& entries) {
    progress_.Begin(KeyText("Msg_Cancel"));
    progress_.AddLog(KeyText("Msg_Clear_History"));
    progress_.SetRange(int(entries.size()));
    host_.PauseUpdate();
    // Short-circuit evaluation means the read-back runs only after a successful write.
    if (WriteEntries(entries) && ReadBack(entries)) {
        end_ = TOperationEnd::Success;
        MessageBoxes().ShowMessage(KeyText("Msg_Clear_History_Ok") +
                                       QStringLiteral(",\r\nReboot the appliance to view the changes."),
                                   mtInformation, mbOK);
    }
    // This clean-up runs on success and failure alike.
    if (bus_.LinkUp())
        bus_.StopCache(true, false);
    progress_.Finish();
    host_.ResumeUpdate();
    host_.RebuildCacheRequests();
    return end_;
}

bool TClearHistoryByList::WriteEntries(const std::vector<THistoryEntry>& entries) {
    if (!LinkCheck())
        return false;
    if (!bus_.StopCache(true, false))
        return LinkCheck() && Fail(KeyText("Msg_Error_Clear_History"));
    bus_.ResetWriteErrors();
    for (const THistoryEntry& entry : entries) {
        // The range is Count copies of the entry's Value byte.
        const QByteArray bytes(entry.Count, char(entry.Value));
        bus_.Write(entry.Address, entry.Count, reinterpret_cast<const std::uint8_t*>(bytes.data()));
    }
    const int queued = bus_.ItemsInQueue();
    const QString error = KeyText("Msg_Error_Clear_History");
    return WaitForEmptyQueue(
        kDrainBaseMs + 20 * TMonotonicMs(queued),
        [&] {
            progress_.SetPosition(int(entries.size()) - bus_.ItemsInQueue());
            // Any write error reported by the bus fails the wait at once.
            return bus_.WriteErrors() == 0 || Fail(error);
        },
        error);
}

bool TClearHistoryByList::ReadBack(const std::vector<THistoryEntry>& entries) {
    if (!bus_.StopCache(true, true))
        return LinkCheck() && Fail(KeyText("Msg_Error_Clear_History"));
    for (const THistoryEntry& entry : entries)
        for (int offset = 0; offset < entry.Count; offset += kBlockBytes)
            bus_.Request(entry.Address + offset, std::min(kBlockBytes, entry.Count - offset));
    // Baseline for frame timeouts; any timeout after the requests fails the poll instead of
    // waiting it out.
    const int t0 = bus_.FrameTimeouts();
    for (const THistoryEntry& entry : entries) {
        QByteArray read(entry.Count, '\0');
        auto* bytes = reinterpret_cast<std::uint8_t*>(read.data());
        if (!Poll([&] { return bus_.ReadRange(entry.Address, entry.Count, bytes) ||
                               (bus_.FrameTimeouts() > t0 && Fail(KeyText("Msg_Error_Clear_History"))); },
                  10, kImageWaitBaseMs, KeyText("Msg_Error_Clear_History")))
            return false;
        // Cleared means every byte read back equals the entry's fill value.
        if (read != QByteArray(entry.Count, char(entry.Value)))
            return Fail(KeyText("Msg_Error_Clear_History"));
    }
    return true;
}

}  // namespace orvane

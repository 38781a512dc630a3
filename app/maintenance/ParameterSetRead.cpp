/*
 * Reads a device's whole EEPROM and saves it as an image. The byte count is checked first. Then
 * host updates are paused and the image is read through the base class's block requests and waits.
 * The image is then saved atomically. end_ becomes Success only after the save succeeds. Cleanup
 * always restores host updates and the cache requests.
 */
#include "maintenance/ParameterSetRead.h"

#include "lang/LanguageText.h"
#include "maintenance/ParameterImage.h"
#include "platform/MessageBoxes.h"

namespace orvane {

TOperationEnd TParameterSetRead::Run(const TParameterSetReadJob& job) {
    // This check comes before Begin, so a bad size fails without a progress dialog, a pause or
    // Cleanup.
    if (job.ByteCount < 1 || job.ByteCount > kMaxEepromBytes) {
        Fail(KeyText("Msg_Error_E2prom_Size"));
        return end_;
    }
    const TMonotonicMs started = pacing_.Now();
    progress_.Begin(KeyText("Msg_Cancel"));
    host_.PauseUpdate();
    progress_.AddLog(KeyText("Msg_Read_E2prom_File"));
    if (ReadImage(job)) {
        QString error;
        if (!SaveParameterImage(job.Path, image_, &error)) {
            Fail(KeyText("Msg_Error_E2prom_File"));
        } else {
            end_ = TOperationEnd::Success;
            MessageBoxes().ShowMessage(KeyText("Msg_Read_E2prom_Ok"), mtInformation, mbOK);
        }
    }
    Cleanup(started);
    return end_;
}

bool TParameterSetRead::ReadImage(const TParameterSetReadJob& job) {
    progress_.AddLog(QStringLiteral("Clearing cache..."));
    if (!LinkCheck())
        return false;
    bus_.StopCache(false, true);
    const QString readError = KeyText("Msg_Error_Read_E2prom");
    // The check lambda always passes, so only WaitForEmptyQueue's own limits can end this wait
    // early.
    if (!WaitForEmptyQueue(kDrainBaseMs, [] { return true; }, readError))
        return false;
    // This is the frame time-out baseline. WaitForImage is given 0 allowed time-outs, so any new
    // time-out fails the read.
    const int t0 = bus_.FrameTimeouts();
    progress_.AddLog(QStringLiteral("Start reading %1 bytes...").arg(job.ByteCount));
    RequestBlocks(job.ByteCount, 0);
    progress_.SetRange(bus_.ItemsInQueue() + 1);
    pacing_.Sleep(100);
    if (CancelCheck())
        return false;
    // A zero-filled buffer of the exact size, which WaitForImage fills in place.
    image_ = QByteArray(job.ByteCount, '\0');
    return WaitForImage(job.ByteCount, reinterpret_cast<std::uint8_t*>(image_.data()), 10, t0, 0,
                        readError);
}

void TParameterSetRead::Cleanup(TMonotonicMs started) {
    // The queue is drained only while the link is up. Without the link there is nothing to wait
    // for.
    bus_.StopCache(false, false);
    if (bus_.LinkUp())
        pacing_.WaitUntil([this] { return bus_.ItemsInQueue() == 0; }, kDrainBaseMs);
    LogLoadTime(started);
    progress_.Finish();
    host_.ResumeUpdate();
    host_.RebuildCacheRequests();
}

}  // namespace orvane

/*
 * Drives a parameter set write in phases. Prepare checks the device and loads the file.
 * BuildSkipMaps turns both skip lists into per-byte flags. RunPasses loops over write and verify
 * passes, and Cleanup always runs. file_ holds the image to write and device_ holds the device's
 * bytes as last read. Each pass writes where they differ, and Verify refills device_. t0_ is the
 * frame time-out baseline, reset in Prepare and in Verify.
 */
#include "maintenance/ParameterSetWrite.h"

#include "devices/DeviceTable.h"
#include "lang/LanguageText.h"
#include "maintenance/ParameterImage.h"
#include "maintenance/SkipList.h"
#include "platform/MessageBoxes.h"

namespace orvane {

namespace {

QString Hex4(int value) { return QStringLiteral("%1").arg(value, 4, 16, QLatin1Char('0')).toUpper(); }

// For example, start 16 with length 3 logs "0x0010-0x0012", and length 1 logs the single address.
QString RunLogLine(int start, int length) {
    if (length == 1)
        return QStringLiteral("Writing parameter at 0x") + Hex4(start);
    return QStringLiteral("Writing parameters at 0x%1-0x%2").arg(Hex4(start), Hex4(start + length - 1));
}

std::uint8_t* Bytes(QByteArray& array) { return reinterpret_cast<std::uint8_t*>(array.data()); }

}  // namespace

TOperationEnd TParameterSetWrite::Run(const TParameterSetWriteJob& job) {
    const TMonotonicMs started = pacing_.Now();
    progress_.Begin(KeyText("Msg_Cancel"));
    progress_.SetPosition(0);
    if (Prepare(job))
        RunPasses(job);
    Cleanup(started);
    return end_;
}

bool TParameterSetWrite::Prepare(const TParameterSetWriteJob& job) {
    busAddress_ = job.BusAddress;
    const TDeviceRecord& device = devices_[job.BusAddress];
    // Without a checked checksum the device is refused before its file is even opened.
    if (!device.ChecksumChecked)
        return Fail(KeyText("Msg_Error_E2prom_Unknown_Dev"));
    const int deviceBytes = EepromByteCount(device.OV_E2Size);
    if (deviceBytes == 0)
        return Fail(KeyText("Msg_Error_E2prom_Size"));
    // The device's byte count bounds the file: a file one byte too long is TooLarge, never cut.
    TImageLoad load = LoadParameterImage(job.Path, deviceBytes);
    switch (load.Result) {
        case TImageLoadResult::FileError: return Fail(KeyText("Msg_Error_E2prom_File"));
        case TImageLoadResult::Empty: return Fail(KeyText("Msg_Error_E2prom_Empty"));
        case TImageLoadResult::TooLarge: return Fail(KeyText("Msg_Error_E2prom_Size"));
        case TImageLoadResult::Loaded: break;
    }
    file_ = std::move(load.Bytes);
    if (!LinkCheck())
        return false;
    // If the link is down, LinkCheck's own failure ends Prepare. Only with the link up is the
    // write error reported.
    if (!bus_.StopCache(true, false))
        return LinkCheck() && Fail(KeyText("Msg_Error_Write_E2prom"));
    t0_ = bus_.FrameTimeouts();
    bus_.ResetWriteErrors();
    return BuildSkipMaps(job);
}

bool TParameterSetWrite::BuildSkipMaps(const TParameterSetWriteJob& job) {
    const bool editor = host_.EditorMode();
    for (const auto& [list, kind, map] :
         {std::tuple{&job.SkipWriteList, TSkipListKind::Write, &skipWrite_},
          std::tuple{&job.SkipCheckList, TSkipListKind::Check, &skipCheck_}}) {
        // Each map is built for the file's length, the same range that WriteDifferences and
        // RemainingDifferences index.
        TSkipMap built = BuildSkipMap(*list, kind, job.BusAddress, int(file_.size()), devices_, editor);
        if (!built.Ok)
            return Fail(built.ErrorText);
        *map = std::move(built.Skip);
    }
    return true;
}

void TParameterSetWrite::RunPasses(const TParameterSetWriteJob& job) {
    int attempts = kAttempts;
    int previous = 0;
    device_ = QByteArray(file_.size(), '\0');
    const int n = int(file_.size());
    while (attempts > 0 && !Stopped()) {
        ++passes_;
        host_.PauseUpdate();
        if (CancelCheck())
            return;
        bus_.StopCache(false, true);
        // Only the first pass reads the device here. Later passes compare against device_ as
        // Verify refilled it.
        if (passes_ == 1) {
            progress_.AddLog(KeyText("Msg_Read_E2prom_File"));
            RequestBlocks(n, 0);
            progress_.SetRange(bus_.ItemsInQueue() + 1);
            if (!WaitForImage(n, Bytes(device_), 10, t0_, 0, KeyText("Msg_Error_Read_E2prom")))
                return;
            // A missing or failing Backup ends the write before any byte goes to the device.
            if (!job.Backup || !job.Backup(device_)) {
                Fail(KeyText("Msg_Error_E2prom_File"));
                return;
            }
        }
        int differences = 0;
        if (!WriteDifferences(differences))
            return;
        // Example: pass 1 writes 10 bytes, so previous goes from 0 to 10 with no bonus. Pass 2
        // writes 4 bytes, so attempts rises and previous becomes 4.
        if (previous > differences) {
            ++attempts;
            previous = differences;
        }
        if (previous == 0)
            previous = differences;
        pacing_.Sleep(100);
        if (!DrainWrites() || !Verify())
            return;
        // Bytes on either skip list are not counted. Zero sets attempts to 0 and ends the loop.
        // With no bonus, passes 1 to 4 each use one attempt and pass 5 fails.
        if (RemainingDifferences() == 0) {
            attempts = 0;
            progress_.AddLog(QStringLiteral("Success!"));
        } else if (attempts == 1) {
            Fail(KeyText("Msg_Error_Write_E2prom"));
            return;
        } else {
            --attempts;
        }
    }
    // Failures inside the loop return before this point. Here the loop ended on a clean verify or
    // on Stopped().
    if (!Stopped()) {
        end_ = TOperationEnd::Success;
        MessageBoxes().ShowMessage(KeyText("Msg_Write_E2prom_Ok"), mtInformation, mbOK);
    }
}

bool TParameterSetWrite::WriteDifferences(int& differences) {
    progress_.AddLog(QStringLiteral("Writing differences..."));
    int start = 0;
    int length = 0;
    for (int at = 0; at < file_.size(); ++at) {
        if (CancelCheck())
            return false;
        // A skipped or equal byte closes the open run, so a run never spans a skipped address.
        if (file_[at] != device_[at] && !skipWrite_[std::size_t(at)]) {
            bus_.ResetWriteErrors();
            ++differences;
            if (length == 0)
                start = at;
            // std::exchange passes the count and resets it to 0. For example, 40 differing bytes
            // from address 0 are written as runs 0–32 and 33–39.
            if (++length == kRunBytes && !WriteRun(start, std::exchange(length, 0)))
                return false;
        } else if (length > 0 && !WriteRun(start, std::exchange(length, 0))) {
            return false;
        }
    }
    // This flushes a run still open at the end of the file.
    return length == 0 || WriteRun(start, length);
}

bool TParameterSetWrite::WriteRun(int start, int length) {
    if (!LinkCheck())
        return false;
    bus_.Write(start, length, Bytes(file_) + start);
    // Old holds device_ as last read, which is the device's content before this write.
    runs_.push_back({start, device_.mid(start, length), file_.mid(start, length)});
    progress_.AddLog(RunLogLine(start, length));
    // The pause grows with the run, for example 33 × 10 = 330 for a full run.
    pacing_.Sleep(TMonotonicMs(length) * 10);
    return true;
}

bool TParameterSetWrite::DrainWrites() {
    const QString writeError = KeyText("Msg_Error_Write_E2prom");
    return WaitForEmptyQueue(
        kDrainBaseMs + 50 * TMonotonicMs(file_.size()),
        [&] {
            // Time-outs are counted since t0_, which is the baseline set in Prepare or in the last
            // Verify.
            if (bus_.FrameTimeouts() - t0_ > kWriteTimeoutsAllowed)
                return Fail(writeError + QStringLiteral(" [FRAME timeouts]"));
            if (bus_.WriteErrors() > kWriteErrorsAllowed)
                return Fail(writeError);
            return true;
        },
        writeError);
}

bool TParameterSetWrite::Verify() {
    progress_.AddLog(KeyText("Msg_ISP_Verify_Device"));
    progress_.AddLog(KeyText("Msg_Read_E2prom_File"));
    // device_ is cleared before the read-back refills it.
    device_.fill('\0');
    if (!bus_.StopCache(true, true))
        return LinkCheck() && Fail(KeyText("Msg_Error_Verify_E2prom"));
    t0_ = bus_.FrameTimeouts();
    const int n = int(file_.size());
    RequestBlocks(n, 20);
    pacing_.Sleep(100);
    // Unlike the first read, the read-back tolerates up to kVerifyTimeoutsAllowed frame time-outs.
    if (!WaitForImage(n, Bytes(device_), 25, t0_, kVerifyTimeoutsAllowed,
                      KeyText("Msg_Error_Verify_E2prom") + QStringLiteral(" [FRAME timeouts]")))
        return false;
    pacing_.Sleep(100);
    bus_.StopCache(true, true);
    return true;
}

int TParameterSetWrite::RemainingDifferences() const {
    int count = 0;
    for (int at = 0; at < file_.size(); ++at) {
        const auto index = std::size_t(at);
        if (file_[at] != device_[at] && !skipWrite_[index] && !skipCheck_[index])
            ++count;
    }
    return count;
}

void TParameterSetWrite::Cleanup(TMonotonicMs started) {
    // The cache is touched only while the link is up. Host updates and cache requests are restored
    // either way.
    if (bus_.LinkUp())
        bus_.StopCache(true, false);
    host_.ResumeUpdate();
    LogLoadTime(started);
    progress_.Finish();
    host_.RebuildCacheRequests();
}

}  // namespace orvane

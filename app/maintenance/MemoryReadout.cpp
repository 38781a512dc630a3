/*
 * Reads an area of a device's memory over the flash bus and keeps a display record for the window,
 * announced through Changed. ButtonStartClick or requestArea checks the range and calls Queue,
 * which queues the area and starts the timer. Each tick turns the queue length into progress and
 * an estimate, and an empty queue leads to Finish. Finish stops there for a dump; otherwise it
 * verifies and converts to CSV or writes raw, then reports through Finished. Cancel raises
 * generation_, which the steps that wait check.
 */
#include "maintenance/MemoryReadout.h"

#include "lang/LanguageText.h"

#include <algorithm>
#include <vector>

namespace orvane {

namespace {

QString Lang(const char* key) { return GetLanguageText(QString::fromLatin1(key)); }

// A whole decimal number, blanks around it allowed.
std::optional<std::int64_t> Decimal(const QString& text) {
    bool ok = false;
    const qlonglong value = text.trimmed().toLongLong(&ok, 10);
    return ok ? std::optional<std::int64_t>(value) : std::nullopt;
}

}  // namespace

QString StatusText(const QString& text) { return Lang("Status") + text; }

TMemoryReadout::TMemoryReadout(TNvscanInterface& nvscan, TOperationPacing& pacing,
                               const TTimerFactory& timers)
    : nvscan_(nvscan), pacing_(pacing), timer_(timers(kTickMs, [this] { MemStatTimerTimer(); })) {}

void TMemoryReadout::SetStatus(const QString& text) {
    display_.Status = StatusText(text);
    Show();
}

void TMemoryReadout::Show() {
    if (Changed)
        Changed();
}

void TMemoryReadout::SetRangeLabels() {
    display_.DeviceLabel = Lang("Device: %1").arg(job_.Device);
    display_.AddressLabel = Lang("Address:") + QStringLiteral(" %1 - %2").arg(job_.StartAddress).arg(
                                                    job_.StartAddress + job_.Length);
    display_.SizeLabel = Lang("Size:") + QLatin1Char(' ') + Lang("%1 bytes").arg(job_.Length);
    Show();
}

void TMemoryReadout::ResetProgress() {
    display_.Running = true;
    display_.Position = 0;
    display_.Maximum = 100;
    display_.Estimate = Lang("Estimated remaining time") + QStringLiteral(": ") +
                        Lang("Calculating") + QStringLiteral("...");
    SetStatus(QStringLiteral(": ") + Lang("Starting"));
}

bool TMemoryReadout::requestArea() {
    if (job_.FrameSize < 1) {
        SetStatus(QStringLiteral(": ") + Lang("Config error (blocksize)"));
        return false;
    }
    // This check always applies the flash size, so a FlashSize of 0 fails any area.
    if (job_.StartAddress < 0 || job_.Length < 1 ||
        job_.StartAddress + job_.Length > job_.FlashSize) {
        SetStatus(QStringLiteral(": ") + Lang("Config error (requested area > flashsize)"));
        return false;
    }
    if (job_.Kind == TReadoutKind::Log && job_.Output == TReadoutOutput::Csv &&
        job_.RecordSize < 1) {
        SetStatus(QStringLiteral(": ") + Lang("Error") + QStringLiteral(" (recordsize not defined)"));
        return false;
    }
    return Queue();
}

bool TMemoryReadout::ButtonStartClick(const TAskNumber& ask) {
    if (Running() || !bus_)
        return false;
    const std::optional<QString> start = ask(Lang("Start Addr"),
                                             Lang("Enter the start addres (decimal)"),
                                             QStringLiteral("0"));
    const std::optional<QString> length =
        start ? ask(Lang("Lenght"), Lang("Enter the number of bytes to read (decimal)"),
                    QStringLiteral("200000"))
              : std::nullopt;
    if (!start || !length)
        return false;
    const std::optional<std::int64_t> first = Decimal(*start);
    const std::optional<std::int64_t> count = Decimal(*length);
    // An unknown flash size (0 or less) skips the upper bound. With a 120-byte flash, start 100
    // and length 50 reach 150 and are refused.
    const bool known = job_.FlashSize > 0;
    if (!first || !count || *first < 0 || *count < 1 ||
        (known && *first + *count > job_.FlashSize)) {
        SetStatus(QStringLiteral(": ") + Lang("Error"));
        return false;
    }
    job_.StartAddress = *first;
    job_.Length = *count;
    return Queue();
}

bool TMemoryReadout::Queue() {
    if (!bus_)
        return false;
    ResetProgress();
    // Earlier requests are cleared so that the queue count below belongs to this area alone.
    bus_->ClearRequests(true);
    startTime_ = pacing_.Now();
    SetRangeLabels();
    if (!bus_->Request(job_.Device, job_.StartAddress, job_.Length, job_.FrameSize)) {
        display_.Running = false;
        SetStatus(QStringLiteral(": ") + Lang("Error"));
        return false;
    }
    total_ = bus_->ItemsInQueue();
    lastPosition_ = 0;
    display_.Maximum = total_;
    timer_->SetEnabled(true);
    Show();
    return true;
}

void TMemoryReadout::MemStatTimerTimer() {
    if (!Running() || !bus_) {
        timer_->SetEnabled(false);
        return;
    }
    const int queued = bus_->ItemsInQueue();
    // Raising total_ keeps the position from going negative if the queue grows. With total 100 and
    // 40 queued, the position is 60.
    total_ = std::max(total_, queued);
    const int position = total_ - queued;
    display_.Status = StatusText(QStringLiteral(": ") +
                                 Lang("Reading frame (%1 bytes)").arg(job_.FrameSize) + QLatin1Char(' ') +
                                 QStringLiteral("%1 / %2").arg(position).arg(total_));
    std::optional<int> estimate;
    // Only progress since the last tick feeds the estimator. A tick without progress shows the
    // text for no estimate.
    if (position > lastPosition_) {
        advances_.Add(position - lastPosition_);
        estimate = advances_.Estimate(queued);
    }
    lastPosition_ = position;
    display_.Position = position;
    display_.Maximum = total_;
    display_.Estimate = Lang("Estimated remaining time") + QStringLiteral(": ") + EstimateText(estimate);
    Show();
    if (queued == 0)
        Finish();
}

void TMemoryReadout::Finish() {
    timer_->SetEnabled(false);
    display_.Estimate = Lang("Time elapsed:") + QLatin1Char(' ') +
                        Lang("%1 seconds").arg((pacing_.Now() - startTime_) / 1000);
    SetStatus(QStringLiteral(": ") + Lang("Finished reading from device."));
    if (job_.Kind == TReadoutKind::Dump) {
        display_.Running = false;
        Show();
        return;
    }
    // The generation is captured before the long steps. If Cancel or Closed raises generation_
    // during them, the result is dropped and Finished is not called.
    const int generation = generation_;
    TReadoutResult result;
    if (job_.Output == TReadoutOutput::Csv) {
        verifyArea(job_.StartAddress, job_.Length);
        if (Cancelled(generation))
            return;
        result = convertArea();
    } else {
        result = WriteRaw();
    }
    if (Cancelled(generation))
        return;
    display_.Running = false;
    Show();
    if (Finished)
        Finished(result);
}

bool TMemoryReadout::WaitFor(const std::function<bool()>& done, TMonotonicMs limitMs) {
    const int generation = generation_;
    // The wait ends early on cancellation, and a cancelled wait counts as a failure even if done()
    // also became true.
    return pacing_.WaitUntil([&] { return Cancelled(generation) || done(); }, limitMs) &&
           !Cancelled(generation);
}

bool TMemoryReadout::verifyArea(std::int64_t start, std::int64_t length) {
    if (!bus_ || job_.FrameSize < 1)
        return false;
    const int generation = generation_;
    const std::int64_t end = start + length;
    std::vector<std::uint8_t> buffer(static_cast<std::size_t>(job_.FrameSize));
    int requests = 0;
    // Reads the area one frame at a time; frame 256 over 600 bytes gives pieces of 256, 256 and
    // 88. A piece that does not read completely is requested again and waited for. This can repeat
    // up to kMaxRequests times in a row, and the count resets after each good piece.
    for (std::int64_t address = start; address < end;) {
        const std::int64_t piece = std::min<std::int64_t>(job_.FrameSize, end - address);
        SetStatus(QStringLiteral(": ") + Lang("Verifying %1 bytes at %2").arg(piece).arg(address));
        if (bus_->Read(job_.Device, address, piece, buffer.data()) == TFlashBus::kReadComplete) {
            address += piece;
            requests = 0;
            continue;
        }
        if (requests >= kMaxRequests) {
            SetStatus(QStringLiteral(": ") + Lang("Something went wrong (verification failed)"));
            return false;
        }
        bus_->ClearQueue();
        bus_->Request(job_.Device, address, piece, job_.FrameSize);
        ++requests;
        WaitFor([this] { return bus_->ItemsInQueue() == 0; }, kPieceWaitMs);
        if (Cancelled(generation))
            return false;
    }
    return true;
}

void TMemoryReadout::Cancel() {
    ++generation_;
    timer_->SetEnabled(false);
    if (bus_)
        bus_->ClearRequests(false);
    // The status is written only while a run is going, so a second Cancel leaves it unchanged.
    if (display_.Running) {
        display_.Running = false;
        SetStatus(QStringLiteral(": ") + Lang("Cancelled"));
    }
}

void TMemoryReadout::Closed() {
    Cancel();
    advances_.Clear();
    // Cancel runs first, while the bus still exists. After the reset, Queue returns false and the
    // timer switches itself off.
    bus_.reset();
}

}  // namespace orvane

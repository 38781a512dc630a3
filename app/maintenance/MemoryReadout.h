// The memory readout engine behind the "Read Device Memory" window: one job at a time,
// its flash requests, the progress tick with its remaining-time estimate, the check that
// every byte arrived (re-requesting what is missing), and the end of the job: the CSV
// file through the record parser library or the raw bytes.
//
// The window owns one engine and forwards its buttons and its one-second timer:
//     TMemoryReadout readout(nvscan, pacing, QtTimerFactory());
//     readout.Begin(std::make_unique<TSessionFlashBus>(session));
//     readout.Job() = job;                 // from one of the setups
//     readout.requestArea();               // the timer drives the rest
//     readout.Finished = [](const TReadoutResult& result) { ... };
// Cancel stops the timer and every wait, and drops the job: nothing is written after it.
#pragma once

#include "bus/SessionTimer.h"
#include "maintenance/FlashBus.h"
#include "maintenance/NvscanInterface.h"
#include "maintenance/OperationPacing.h"
#include "maintenance/ReadoutEstimate.h"

#include <QString>
#include <functional>
#include <memory>
#include <optional>

namespace orvane {

enum class TReadoutKind { Dump, Log };
enum class TReadoutOutput { Csv, Raw };

struct TReadoutJob {
    int Device = 0;
    int FlashSize = -1;
    int SectorSize = -1;
    std::int64_t StartAddress = 0;
    std::int64_t Length = 0;
    int RecordSize = 0;
    int EntrySize = 1;
    int FrameSize = 64;
    TReadoutKind Kind = TReadoutKind::Dump;
    TReadoutOutput Output = TReadoutOutput::Csv;
    bool ErrorLogJob = false;
    bool SkipDialog = false;
    QString OutputFile;
    QString ListFile;  // the device's list file, for the record parser
};

// What the window shows of the job.
struct TReadoutDisplay {
    QString Status;
    QString Estimate;
    QString DeviceLabel;
    QString AddressLabel;
    QString SizeLabel;
    int Position = 0;
    int Maximum = 100;
    bool Running = false;  // the button reads "Cancel" while true, "Close" after
};

enum class TReadoutEnd { Complete, Incomplete, Failed, Cancelled };

struct TReadoutResult {
    TReadoutEnd End = TReadoutEnd::Failed;
    int RecordsLeftOut = 0;  // CSV: records missing or refused by the parser
    QString File;            // the file written (".partial" for an incomplete dump)
};

// The simple input box: the typed text, nothing when cancelled.
using TAskNumber =
    std::function<std::optional<QString>(const QString& caption, const QString& prompt,
                                         const QString& preset)>;

class TMemoryReadout {
public:
    static constexpr int kTickMs = 1'000;
    static constexpr int kMaxRequests = 21;       // per piece, the first one included
    static constexpr int kRawPieceBytes = 2'048;
    static constexpr TMonotonicMs kPieceWaitMs = 5'000;
    static constexpr TMonotonicMs kRawRetryMs = 1'000;

    TMemoryReadout(TNvscanInterface& nvscan, TOperationPacing& pacing, const TTimerFactory& timers);

    // The bus for the window's time on screen; Closed gives it back.
    void Begin(std::unique_ptr<TFlashBus> bus) { bus_ = std::move(bus); }
    TReadoutJob& Job() { return job_; }
    const TReadoutDisplay& Display() const { return display_; }
    bool Running() const { return display_.Running; }

    std::function<void()> Changed;                         // the display changed
    std::function<void(const TReadoutResult&)> Finished;   // a log job or a raw write ended

    // Checks the job and queues its requests; false (with the status) when refused.
    bool requestArea();
    // "1 Start reading": asks start and length; a cancelled box ends it. False when
    // nothing was queued.
    bool ButtonStartClick(const TAskNumber& ask);
    void MemStatTimerTimer();
    // False when a piece was still missing after kMaxRequests requests, or on cancel.
    bool verifyArea(std::int64_t start, std::int64_t length);
    TReadoutResult convertArea();
    TReadoutResult WriteRaw();  // "3 Write to file" and the end of a raw log job
    // Stops the timer and every wait and drops the job.
    void Cancel();
    // The window closed: the estimate's history and the bus go.
    void Closed();

    void SetRangeLabels();
    void SetStatus(const QString& text);

private:
    bool Queue();
    void Finish();
    void ResetProgress();
    bool WaitFor(const std::function<bool()>& done, TMonotonicMs limitMs);
    bool Cancelled(int generation) const { return generation != generation_; }
    void Show();

    TNvscanInterface& nvscan_;
    TOperationPacing& pacing_;
    std::unique_ptr<TSessionTimer> timer_;
    std::unique_ptr<TFlashBus> bus_;
    TReadoutJob job_;
    TReadoutDisplay display_;
    TAdvanceWindow advances_;
    TMonotonicMs startTime_ = 0;
    int total_ = 0;
    int lastPosition_ = 0;
    int generation_ = 0;
};

// "Status" + ": " + text, each through the language.
QString StatusText(const QString& text);

}  // namespace orvane

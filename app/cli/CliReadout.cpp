/*
 * Reads the error log or the data log of one device into a CSV file. ReadoutCommand checks the
 * options before any bus work, then hands Read to WithConnectedBus. Read builds the job from the
 * device record through LogJob, loads the parser library and begins a TMemoryReadout on a flash
 * bus over the program's session. It then fills in the job and calls requestArea, and waits until
 * the Finished callback stores a result or the time limit runs out. Each refusal, load failure or
 * incomplete end gives one line on `err` and the bus failure exit code.
 */
#include "cli/CliReadout.h"

#include "bus/EventWaiter.h"
#include "cli/CliCommands.h"
#include "cli/CliHost.h"
#include "cli/CliPorts.h"
#include "maintenance/MemoryReadout.h"
#include "maintenance/SessionFlashBus.h"

namespace orvane::cli {

namespace {

// 30 * 60'000 ms = 1,800,000 ms, thirty minutes: the longest Read waits for the readout to report
// its end.
constexpr TMonotonicMs kReadoutLimitMs = 30 * 60'000;

// Returns an empty string when the options can be used, otherwise the message; the 0-255 check
// also keeps the DeviceList index used in Read within that range.
QString InputError(const TReadoutCommandOptions& options) {
    if (options.Device < 0 || options.Device > 255)
        return QStringLiteral("--device must be a bus address 0-255");
    // The limit is counted in UTF-8 bytes, not characters, so a path with non-ASCII letters
    // reaches it sooner than its length in characters suggests.
    if (options.Out.isEmpty() || options.Out.toUtf8().size() > TNvscanInterface::kMaxPathBytes)
        return QStringLiteral("--out must name a file (at most %1 bytes)").arg(TNvscanInterface::kMaxPathBytes);
    return {};
}

// The job for the device's log section; the reason when the device has none.
QString LogJob(const TDeviceRecord& device, const TReadoutCommandOptions& options, TReadoutJob& job) {
    // One flag chooses between the error log and the data log fields for start, length and record
    // size; error log entries are taken as size 1, data log entries as the device's block size.
    const bool error = options.ErrorLog;
    job.Kind = TReadoutKind::Log;
    job.Output = TReadoutOutput::Csv;
    job.ErrorLogJob = error;
    job.Device = options.Device;
    job.FlashSize = device.NVS_Flash_size;
    job.SectorSize = device.NVS_Flash_Sector_size;
    job.StartAddress = error ? device.NVS_Errorlog_Section_begin : device.NVS_Datalog_Section_begin;
    job.Length = error ? device.NVS_Errorlog_Section_size : device.NVS_Datalog_Section_size;
    job.RecordSize = error ? device.NVS_Errorlog_Record_size : device.NVS_Datalog_Record_size;
    job.EntrySize = error ? 1 : device.NVS_Datalog_Logdata_Block_size;
    // The device's own list file path is used when it is set, otherwise the record's ListFile.
    job.ListFile = device.MyListFile.MyFile.Path.isEmpty() ? device.ListFile : device.MyListFile.MyFile.Path;
    job.OutputFile = options.Out;
    // The job is filled before these checks, so it is complete even when refused; a negative start
    // address means the device has no such section, and a zero or negative length is refused too.
    if (job.StartAddress < 0)
        return QStringLiteral("No compatible device found");
    if (job.Length <= 0)
        return QStringLiteral("Section size is not defined");
    return {};
}

int Read(TProgramSession& program, const TReadoutCommandOptions& options, std::ostream& out,
         std::ostream& err) {
    TReadoutJob job;
    const QString refusal = LogJob(program.Devices().DeviceList()[options.Device], options, job);
    if (!refusal.isEmpty()) {
        err << "orvane-cli: device " << options.Device << ": " << refusal.toStdString() << '\n';
        return kExitBusFailed;
    }
    // The library is loaded only after the job is accepted, so a refused device never loads it.
    TNvscanInterface nvscan;
    if (!nvscan.load(options.Bus.LibraryDir)) {
        err << "orvane-cli: " << TNvscanInterface::kLibraryName << " not loaded: "
            << nvscan.LoadError().toStdString() << '\n';
        return kExitBusFailed;
    }
    TEventLoopWaiter waiter(program.Session().Clock());
    TOperationPacing pacing(program.Session().Clock(), waiter);
    TMemoryReadout readout(nvscan, pacing, QtTimerFactory());
    readout.Begin(std::make_unique<TSessionFlashBus>(program.Session()));
    readout.Job() = job;
    std::optional<TReadoutResult> result;
    // The callback captures `result` by reference; an empty `result` afterwards means that no end
    // was reported.
    readout.Finished = [&result](const TReadoutResult& end) { result = end; };
    // When requestArea returns false nothing is waited for; `result` stays empty and the display
    // status is printed as the failure.
    if (readout.requestArea())
        waiter.WaitUntil([&] { return result.has_value(); }, kReadoutLimitMs);
    // A timeout leaves `result` empty, and any end other than Complete, such as missing records,
    // counts as a failure as well.
    if (!result || result->End != TReadoutEnd::Complete) {
        err << "orvane-cli: " << readout.Display().Status.toStdString() << '\n';
        return kExitBusFailed;
    }
    out << options.Out.toStdString() << '\n';
    return kExitOk;
}

}  // namespace

int ReadoutCommand(const TReadoutCommandOptions& options, std::ostream& out, std::ostream& err) {
    const QString error = InputError(options);
    if (!error.isEmpty()) {
        err << "orvane-cli: " << error.toStdString() << '\n';
        return kExitBadInput;
    }
    return WithConnectedBus(options.Bus, err,
                            [&](TProgramSession& program) { return Read(program, options, out, err); });
}

}  // namespace orvane::cli

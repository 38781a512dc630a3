/*
 * Prints live watch values as CSV lines while the program's update cycle polls the bus, never
 * writing to a device. WatchCommand builds the watch records either from named RAM variables or
 * from a project's active watches. addWatches wraps them in TWatchModel objects owned here and
 * appends raw pointers to the session's Active list, and the body passed to WithConnectedBus then
 * checks that a watched device answers. PrintLines builds a TUpdateCycle with a window-less
 * polling host and points TCliWatchHost::Cycle at it, so the session's hooks reach it. The pointer
 * is cleared before the local cycle is destroyed.
 */
#include "cli/CliWatch.h"

#include "bus/EventWaiter.h"
#include "cli/CliCommands.h"
#include "cli/CliHost.h"
#include "cli/CliPorts.h"
#include "cli/ProjectCommands.h"
#include "cli/WatchLines.h"
#include "polling/UpdateCycle.h"
#include "project/StandaloneProjectHost.h"
#include "watches/WatchLocation.h"
#include "watches/WatchTypes.h"

#include <QDateTime>
#include <QTimer>
#include <memory>
#include <set>

namespace orvane::cli {

namespace {

// Interval in ms of the QTimer in PrintLines; each timeout runs one program update.
constexpr int kUpdateRunMs = 100;  // the program's update timer

QString InputError(const TWatchCommandOptions& options) {
    const bool byName = options.Device >= 0 || !options.References.isEmpty();
    // Both or neither of the two forms are refused: --project with --device 3 gives false ==
    // false; no option at all gives true == true.
    if (options.Project.isEmpty() == !byName)
        return QStringLiteral("give either --project or --device with --ref");
    if (byName && (options.Device < 0 || options.Device > 255))
        return QStringLiteral("--device must be a bus address 0-255");
    if (byName && options.References.isEmpty())
        return QStringLiteral("--ref must name at least one variable");
    return {};
}

// A RAM value watch for each named variable of the device.
std::vector<TSetData> NamedWatches(const TWatchCommandOptions& options) {
    std::vector<TSetData> records;
    for (const QString& name : options.References) {
        TSetData record;
        record.WatchType = WatchType::RamValue;
        // Names are trimmed, so "--ref a, b" still gives the reference "b".
        record.Reference = name.trimmed();
        record.BusAddress = static_cast<std::uint32_t>(options.Device);
        // WatchIDs are 1-based positions: the first name gets 1, the second 2.
        record.WatchID = static_cast<int>(records.size()) + 1;
        records.push_back(record);
    }
    return records;
}

// The project's active watches, in the order the project keeps them.
bool ProjectWatches(const QString& project, std::vector<TSetData>& records, std::ostream& err) {
    // The host is local; push_back copies each DataRecord, so the records outlive it.
    TStandaloneProjectHost host;
    if (!ReadProjectForCli(project, host, err))
        return false;
    for (const TWatchModel* watch : host.Active)
        records.push_back(watch->DataRecord);
    return true;
}

// The update cycle's window side without a window: the timer is the one QTimer of the
// command, nothing is shown, and a write is never asked for.
class TCliPollingHost : public TPollingHost {
public:
    TCliPollingHost(TProgramSession& program, QTimer& timer) : program_(program), timer_(timer) {}

    int UserLevel() override { return 0; }
    bool EditorMode() override { return false; }
    TDisplayUnits Units() override { return {}; }
    bool CheckAllDevices() override { return program_.CheckAllDevices(); }
    void DevicesDiscoveredOrLost() override {}
    void StopCommunication() override { program_.Session().StopCommunication(); }
    // The cycle pauses and resumes polling through this, on the same QTimer that PrintLines
    // created and started.
    void SetUpdateTimerEnabled(bool enabled) override {
        if (enabled)
            timer_.start();
        else
            timer_.stop();
    }
    void ShowInformation(const QString&, int) override {}

private:
    TProgramSession& program_;
    QTimer& timer_;
};

// The session's hooks for the watches: the update runs and the request planning go to
// the command's update cycle once it stands.
class TCliWatchHost : public TCliBusHost {
public:
    // Null before PrintLines builds the cycle and after it returns; every hook does nothing then.
    TUpdateCycle* Cycle = nullptr;

    void Fill_DLL_Requests() override {
        if (Cycle != nullptr)
            Cycle->Fill_DLL_Requests(QStringLiteral("orvane-cli watch"));
    }
    void UpdateWatches() override {
        if (Cycle != nullptr)
            Cycle->UpdateTimerTimer();
    }
    void ResetWatchCommunicationState() override {
        if (Cycle != nullptr)
            Cycle->ResetWatchCommunicationState();
    }
};

// True when a device that a watch reads answered the search.
bool AWatchedDeviceAnswers(TProgramSession& program, const TWatchList& watches) {
    const TSessionAddressing addressing = TSessionPollingBus(program.Session()).Addressing();
    // A set, so each device is checked once however many watches read it.
    std::set<std::uint32_t> devices;
    for (const TWatchModel* watch : watches)
        devices.insert(GetWatchLocation(watch->DataRecord, addressing).DeviceAddress);
    for (std::uint32_t device : devices)
        if (device < 256 && program.Session().Library().phcDeviceChecksum(device) != 0)
            return true;
    return false;
}

int PrintLines(TProgramSession& program, TCliWatchHost& host, const TWatchCommandOptions& options,
               std::ostream& out) {
    // The session's Active list, which addWatches filled; the cycle and both line builders share
    // it.
    TWatchList& watches = program.Devices().Active;
    QTimer timer;
    timer.setInterval(kUpdateRunMs);
    TCliPollingHost pollingHost(program, timer);
    TSessionPollingBus bus(program.Session());
    TUpdateCycle cycle(bus, pollingHost, program.Devices().DeviceList(), watches,
                       program.Devices().Passive, program.Session().Clock());
    host.Cycle = &cycle;
    QObject::connect(&timer, &QTimer::timeout, [&program] { program.UpdateTimerTimer(); });
    // Requests are planned once before the timer starts the first update run.
    cycle.Fill_DLL_Requests(QStringLiteral("orvane-cli watch"));
    timer.start();
    // std::endl flushes every line, so a program reading a pipe gets each line as it is printed.
    out << WatchHeaderLine(watches).toStdString() << std::endl;
    TEventLoopWaiter waiter(program.Session().Clock());
    for (int line = 0; options.Count == 0 || line < options.Count; ++line) {
        // The predicate is never true, so each wait lasts the full EveryMs.
        waiter.WaitUntil([] { return false; }, options.EveryMs);
        out << WatchValueLine(QDateTime::currentDateTimeUtc(), watches).toStdString() << std::endl;
    }
    host.Cycle = nullptr;
    return kExitOk;
}

}  // namespace

int WatchCommand(const TWatchCommandOptions& options, std::ostream& out, std::ostream& err) {
    const QString error = InputError(options);
    if (!error.isEmpty()) {
        err << "orvane-cli: " << error.toStdString() << '\n';
        return kExitBadInput;
    }
    std::vector<TSetData> records = options.Project.isEmpty() ? NamedWatches(options)
                                                              : std::vector<TSetData>{};
    if (!options.Project.isEmpty() && !ProjectWatches(options.Project, records, err))
        return kExitBadInput;
    // These own the watches; the session's Active list only holds raw pointers into them.
    std::vector<std::unique_ptr<TWatchModel>> models;
    TCliWatchHost host;
    const auto addWatches = [&](TProgramSession& program) {
        for (const TSetData& record : records) {
            models.push_back(std::make_unique<TWatchModel>());
            models.back()->DataRecord = record;
            program.Devices().Active.append(models.back().get());
        }
    };
    // The same host is handed to the connection, so the session's update and request hooks reach
    // the cycle once PrintLines sets it.
    return WithConnectedBus(options.Bus, err, host, addWatches, [&](TProgramSession& program) {
        if (!AWatchedDeviceAnswers(program, program.Devices().Active)) {
            err << "orvane-cli: no watched device answered\n";
            return kExitBusFailed;
        }
        const int status = PrintLines(program, host, options, out);
        // Cleared after printing, so the Active list no longer points into `models`.
        program.Devices().Active.clear();
        return status;
    });
}

}  // namespace orvane::cli

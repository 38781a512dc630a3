/*
 * Runs the program's device search from the command line and, once a listed device answers, checks
 * the devices and hands the connected session to a command. ConnectOnPort does the search on a
 * session built by BusCommand or WithConnectedBus. Both install message boxes that write to the
 * error stream, attach the windowless host so it can reach the session and the search, and stop
 * the communication afterwards. Each failure is reported as one line and an exit status.
 */
#include "cli/CliBus.h"

#include "bus/EventWaiter.h"
#include "bus/ProgramSession.h"
#include "bus/SearchDevice.h"
#include "bus/SelectableDeviceAddress.h"
#include "bus/SessionOverviewSource.h"
#include "cli/CliCommands.h"
#include "cli/CliHost.h"
#include "cli/CliPorts.h"

namespace orvane::cli {

namespace {

// Port names compare without regard to case, so "com3" matches "COM3".
bool SamePort(const QString& a, const QString& b) {
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// Listed devices whose firmware checksum the library knows.
int ListedDevicesAnswering(TBusSession& session) {
    // Counts the addresses below ksBusAddrInternal, except the one in mmpMYA, that are listed and
    // have a non-zero library checksum.
    const TGlobalDeviceList& global = session.Data().GlobalDeviceList;
    int answering = 0;
    for (int address = 0; address < ksBusAddrInternal; ++address)
        if (address != static_cast<int>(session.Comm().mmpMYA) && global.Listed(address) &&
            session.Library().phcDeviceChecksum(static_cast<std::uint32_t>(address)) != 0)
            ++answering;
    return answering;
}

void PrintOverview(TProgramSession& program, std::ostream& out) {
    TSessionOverviewSource source(program.Session());
    const TBusOverview overview = BuildBusOverview(program.Devices().DeviceList(), source);
    for (const TBusOverviewRow& row : overview.Rows) {
        out << row.BusAddress.toStdString() << '\t' << row.DeviceName.toStdString() << '\t'
            << row.Checksum.toStdString();
        if (overview.ShowListFileColumn)
            out << '\t' << row.ListFile.toStdString();
        out << '\n';
    }
}

}  // namespace

int ConnectOnPort(TProgramSession& program, TSearchDevice& search, const TBusCommandOptions& options,
                  std::ostream& err, const std::function<void()>& searched) {
    program.LoadSettings();
    TKSCommunication& comm = program.Comm();
    // Applied after LoadSettings so the given port replaces the saved one.
    if (!options.Port.isEmpty())
        comm.KSCommPort = options.Port;
    search.GetAvailablePorts();
    if (search.Ports().ShowsNoPortsFound()) {
        err << "orvane-cli: no ports found\n";
        return kExitBusFailed;
    }
    // The library's current port must be the one asked for; a port it does not report is bad input
    // rather than a bus failure.
    if (!options.Port.isEmpty() && !SamePort(search.Ports().CurrentPortName(), options.Port)) {
        err << "orvane-cli: no port " << options.Port.toStdString() << '\n';
        return kExitBadInput;
    }
    comm.SetDeviceAddr = TSelectableDeviceAddress::kDefaultAddress;
    search.StartStop(true);
    const auto leftThePort = [&] {
        return !options.Port.isEmpty() && !SamePort(comm.KSCommPort, options.Port);
    };
    // Waits until the search ends or has moved to a port other than the one given; the seconds are
    // widened before multiplying, e.g. 120 gives 120000 ms.
    TEventLoopWaiter(program.Session().Clock())
        .WaitUntil([&] { return !search.searching || leftThePort(); },
                   static_cast<TMonotonicMs>(options.Seconds) * 1'000);
    // A timed-out search, a port change, a closed connection or no answering listed device all
    // count as not found.
    const bool found = search.ComState == DEVFOUND && !leftThePort() && comm.Connected &&
                       ListedDevicesAnswering(program.Session()) > 0;
    if (found)
        program.CheckAllDevices();
    // Runs before the failure line, so the overview is printed whether or not a device was found.
    if (searched)
        searched();
    if (!found) {
        err << "orvane-cli: no listed device answered\n";
        return kExitBusFailed;
    }
    return kExitOk;
}

int BusCommand(const TBusCommandOptions& options, std::ostream& out, std::ostream& err) {
    TStderrMessageBoxes boxes(err);
    TInstalledMessageBoxes installed(&boxes);
    TCliBusHost host;
    TProgramSession program({options.LibraryDir, options.DataDir}, host, host);
    if (!program.Session().Library().Loaded())
        return kExitBusFailed;  // the session said which file and why
    TSearchDevice search(program.Session(), host);
    host.Attach(&program, &search);
    // The overview is printed through the callback once the search has ended.
    const int status = ConnectOnPort(program, search, options, err, [&] { PrintOverview(program, out); });
    program.Session().StopCommunication();
    return status;
}

int WithConnectedBus(const TBusCommandOptions& options, std::ostream& err,
                     const std::function<int(TProgramSession& program)>& work) {
    TCliBusHost host;
    return WithConnectedBus(options, err, host, {}, work);
}

int WithConnectedBus(const TBusCommandOptions& options, std::ostream& err, TCliBusHost& host,
                     const std::function<void(TProgramSession& program)>& prepare,
                     const std::function<int(TProgramSession& program)>& work) {
    TStderrMessageBoxes boxes(err);
    TInstalledMessageBoxes installed(&boxes);
    TProgramSession program({options.LibraryDir, options.DataDir}, host, host);
    if (!program.Session().Library().Loaded())
        return kExitBusFailed;
    TSearchDevice search(program.Session(), host);
    host.Attach(&program, &search);
    if (prepare)
        prepare(program);
    int status = ConnectOnPort(program, search, options, err);
    if (status == kExitOk)
        status = work(program);
    program.Session().StopCommunication();
    // The host belongs to the caller and may outlive this call, so it is detached from the local
    // session and search before they are destroyed.
    host.Attach(nullptr, nullptr);
    return status;
}

}  // namespace orvane::cli

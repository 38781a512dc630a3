#include "cli/CliBus.h"

#include "bus/EventWaiter.h"
#include "bus/ProgramSession.h"
#include "bus/SearchDevice.h"
#include "bus/SelectableDeviceAddress.h"
#include "bus/SessionOverviewSource.h"
#include "cli/CliCommands.h"
#include "cli/CliPorts.h"
#include "platform/MessageBoxes.h"

namespace orvane::cli {

namespace {

// The program's messages as lines on standard error; a question is never answered, so
// nothing is confirmed that the program would have asked about.
class TStderrMessageBoxes : public TMessageBoxes {
public:
    explicit TStderrMessageBoxes(std::ostream& err) : err_(err) {}
    void ShowMessage(const QString& text, int, int) override { Write(text); }
    int ShowMessageModal(const QString& text, int, int) override {
        Write(text);
        return mrBoxBusy;
    }
    int ShowMessageCustom(const QString& text, int, int, const QString&) override {
        Write(text);
        return mrBoxBusy;
    }

private:
    void Write(const QString& text) {
        err_ << "orvane-cli: " << text.simplified().toStdString() << '\n';
    }
    std::ostream& err_;
};

class TInstalledMessageBoxes {
public:
    explicit TInstalledMessageBoxes(TMessageBoxes* boxes) : previous_(SetMessageBoxes(boxes)) {}
    ~TInstalledMessageBoxes() { SetMessageBoxes(previous_); }
    TInstalledMessageBoxes(const TInstalledMessageBoxes&) = delete;
    TInstalledMessageBoxes& operator=(const TInstalledMessageBoxes&) = delete;

private:
    TMessageBoxes* previous_;
};

// The main window's part of a session without windows: no watches, no project, no
// status bar; the search window is never on screen.
class TCliBusHost : public TBusSessionHost, public TProgramHooks, public TSearchDeviceView {
public:
    void Attach(TProgramSession* program, TSearchDevice* search) {
        program_ = program;
        search_ = search;
    }

    // TBusSessionHost
    void RefreshWatchList() override {}
    void ResetWatchCommunicationState() override {}
    void SetUpdateTimerEnabled(bool) override {}
    void SetStartStopEnabled(bool) override {}
    void ShowStatusPanels(const TStatusPanels&) override {}
    void SetStatusHint(const QString&) override {}
    void RedrawIndicator(const TStatusIndicatorView&) override {}
    void LeaveChartExternalLogMode() override {}
    void RefreshLoggingIcons() override {}
    bool LogFileWriting() override { return false; }
    void RunScheduledLoggingCheck() override {}
    bool WorkingOnProject() override { return false; }
    bool EditorMode() override { return false; }
    bool MemoryReadoutOpen() override { return false; }
    void RestartProgram(const QString&) override {}
    void ShowStatisticsNews(const TBusStatisticsNews&) override {}
    void DevicesDiscoveredOrLost() override {}
    bool CheckAllDevices() override { return program_ == nullptr || program_->CheckAllDevices(); }
    void ReloadAddresses(const QString& reason) override {
        if (program_ != nullptr)
            program_->ReloadSelectableAddresses(reason);
    }

    // TProgramHooks
    void Fill_DLL_Requests() override {}
    void GetProjectFiles() override {}
    void UpdateToolBars() override {}
    void ProjectModified() override {}
    void ApplyComSets(const QString& comSets) override {
        if (search_ != nullptr)
            search_->ApplyComSets(comSets);
    }
    std::vector<TProjectDevice> XMLReadDeviceListSettings(const QString&) override { return {}; }
    void WriteProjectSettings() override {}
    void RedrawWatch(const TWatchModel&) override {}
    void UpdateWatches() override {}

    // TSearchDeviceView
    bool Showing() override { return true; }
    void ShowWindow() override {}
    void CloseWindow() override {}
    void SearchChanged() override {}

private:
    TProgramSession* program_ = nullptr;
    TSearchDevice* search_ = nullptr;
};

bool SamePort(const QString& a, const QString& b) {
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// Listed devices whose firmware checksum the library knows.
int ListedDevicesAnswering(TBusSession& session) {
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

int BusCommand(const TBusCommandOptions& options, std::ostream& out, std::ostream& err) {
    TStderrMessageBoxes boxes(err);
    TInstalledMessageBoxes installed(&boxes);
    TCliBusHost host;
    TProgramSession program({options.LibraryDir, options.DataDir}, host, host);
    if (!program.Session().Library().Loaded())
        return kExitBusFailed;  // the session said which file and why
    TSearchDevice search(program.Session(), host);
    host.Attach(&program, &search);

    program.LoadSettings();
    TKSCommunication& comm = program.Comm();
    if (!options.Port.isEmpty())
        comm.KSCommPort = options.Port;
    search.GetAvailablePorts();
    if (search.Ports().ShowsNoPortsFound()) {
        err << "orvane-cli: no ports found\n";
        return kExitBusFailed;
    }
    if (!options.Port.isEmpty() && !SamePort(search.Ports().CurrentPortName(), options.Port)) {
        err << "orvane-cli: no port " << options.Port.toStdString() << '\n';
        return kExitBadInput;
    }
    comm.SetDeviceAddr = TSelectableDeviceAddress::kDefaultAddress;
    search.StartStop(true);
    const auto leftThePort = [&] {
        return !options.Port.isEmpty() && !SamePort(comm.KSCommPort, options.Port);
    };
    TEventLoopWaiter(program.Session().Clock())
        .WaitUntil([&] { return !search.searching || leftThePort(); },
                   static_cast<TMonotonicMs>(options.Seconds) * 1'000);
    const bool found = search.ComState == DEVFOUND && !leftThePort() && comm.Connected &&
                       ListedDevicesAnswering(program.Session()) > 0;
    if (found)
        program.CheckAllDevices();
    PrintOverview(program, out);
    program.Session().StopCommunication();
    if (!found) {
        err << "orvane-cli: no listed device answered\n";
        return kExitBusFailed;
    }
    return kExitOk;
}

}  // namespace orvane::cli

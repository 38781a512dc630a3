// The real libbuslink.so: loading and binding, a connection that finds no port, and the
// whole search against orvane-sim's demo bus on a pseudo-terminal in a private ports
// folder, with restarts while the bus is busy.
#include "QtApplication.h"
#include "SessionFixture.h"
#include "SimulatorProcess.h"
#include "bus/CommunicationSettings.h"
#include "bus/SearchDevice.h"
#include "platform/IniFile.h"
#include "platform/MessageBoxes.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <iostream>

namespace orvane::testing {
namespace {

// BUSLINK_LIBRARY holds the library's path when the tests are built; only its folder is passed,
// and the library source finds the file there by name.
QString LibraryDir() {
    return QFileInfo(QStringLiteral(BUSLINK_LIBRARY)).absolutePath();
}

// Load traces exactly one line; every export must resolve to a pointer and their count must equal
// kBusExportCount, and then the version and description calls go through the bound pointers.
TEST(RealLibrary, LoadsAndBindsEveryExport) {
    TTraceRecorder trace;
    QTemporaryDir data;
    TBusLibrary library(std::make_unique<TDynamicBusLibrarySource>(LibraryDir(), data.path()));
    ASSERT_TRUE(library.Load());
    EXPECT_EQ(trace.Lines(), QStringList{"Loaded library libbuslink.so"});
    EXPECT_EQ(library.FileName(), QDir(LibraryDir()).absoluteFilePath("libbuslink.so"));
    QStringList missing;
    TBusExportTable table = library.Table();
    // Each export's name and pointer come to the callback, and the names of null ones are gathered
    // for the failure message.
    table.ForEachExport([&missing](const char* name, auto pointer) {
        if (pointer == nullptr)
            missing << name;
    });
    EXPECT_TRUE(missing.isEmpty()) << missing.join(' ').toStdString();
    EXPECT_EQ(table.ResolvedCount(), kBusExportCount);
    EXPECT_EQ(library.phcVersion(), "DLL V2.5.02.00");
    EXPECT_EQ(library.phcObjectDesc(0x0C), "READ_GROUP_ACK");
}

// A server.ini with a [Server] ID in the data folder makes Load ask for librelayon2ip.so, which is
// not in the library folder: Load fails, the skip is traced once, and so is the loader's reason.
TEST(RealLibrary, ARemoteLinkAskedForLoadsNothing) {
    TTraceRecorder trace;
    QTemporaryDir data;
    QFile ini(data.filePath("server.ini"));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.write("[Server]\r\nID=ABCDEFGHIJKL\r\n");
    ini.close();
    TBusLibrary library(std::make_unique<TDynamicBusLibrarySource>(LibraryDir(), data.path()));
    EXPECT_FALSE(library.Load());
    EXPECT_EQ(trace.Count("Fail load library librelayon2ip.so - skipped..."), 1);
    const QString reason = QDir(LibraryDir()).absoluteFilePath("librelayon2ip.so") +
                           ": cannot open shared object file";
    // The reason begins with the full path and the loader's message, matched as an escaped prefix
    // so the dots in the path count literally.
    EXPECT_EQ(
        trace.Lines().filter(QRegularExpression("^" + QRegularExpression::escape(reason))).size(),
        1);
}

// The session over the real library, on Qt timers and the system clock, as the program
// runs it.
struct TRealSession {
    // The Qt application comes first so the session's Qt timers have one to run in; the
    // communication settings come from a default TIniFile.
    explicit TRealSession(const QString& dataDir) {
        QtApplication();
        session = std::make_unique<TBusSession>(
            std::make_unique<TDynamicBusLibrarySource>(LibraryDir(), dataDir),
            TSessionData{devices, global, active, passive}, host);
        ReadCommunicationSettings(TIniFile(), session->Comm());
    }
    // The event loop runs on the system clock until done returns true or the limit passes; a
    // predicate that never holds just waits out the limit while queued work and timers run.
    bool WaitUntil(const std::function<bool()>& done, TMonotonicMs limitMs) {
        return TEventLoopWaiter(SystemClock()).WaitUntil(done, limitMs);
    }

    TTraceRecorder trace;
    TRecordingHost host;
    TDeviceTable devices;
    TGlobalDeviceList global;
    TWatchList active;
    TWatchList passive;
    // Declared last, the session is destroyed first, before the host and lists it was given, and
    // before the trace recorder.
    std::unique_ptr<TBusSession> session;
};

// COM0 matches no port, yet StartCommunication leaves Connected set, traces the miss once and
// carries it into the status bar's first panel; the session is still stopped at the end.
TEST(RealLibrary, APortThatIsNotThereOpensNothing) {
    TPortsFolder ports;
    QTemporaryDir data;
    TRealSession real(data.path());
    real.session->Comm().KSCommPort = QStringLiteral("COM0");  // never a port
    real.session->StartCommunication();
    EXPECT_TRUE(real.session->Comm().Connected);
    EXPECT_EQ(real.trace.Count("Connect: no matching port"), 1);
    real.session->Supervisor().RefreshStatusBar();
    EXPECT_EQ(real.host.Panels.Panel0Hint, "Connect: no matching port");
    real.session->StopCommunication();
}

class TRecordingView : public TSearchDeviceView {
public:
    // The view keeps a reference to the pointer, not its value, since it must exist before the
    // search it reports on; the test sets the pointer once the search is built.
    explicit TRecordingView(TSearchDevice*& search) : search_(search) {}
    bool Showing() override { return true; }
    void ShowWindow() override {}
    void CloseWindow() override { ++closed; }
    void SearchChanged() override {
        // The found count is read only while searching and only after the pointer is set.
        if (search_ != nullptr && search_->searching)
            devicesFound = search_->Texts().LabelDevicesFound;
    }
    int closed = 0;
    QString devicesFound;

private:
    TSearchDevice*& search_;
};

// Counts this process's threads as the entries of /proc/self/task on Linux.
int ThreadCount() {
    return static_cast<int>(QDir(QStringLiteral("/proc/self/task"))
                                .entryList(QDir::Dirs | QDir::NoDotAndDotDot)
                                .size());
}

// The simulator's demo bus shows up as COM7 in the private ports folder, and the search must find
// its two devices; then 20 restarts on the busy bus must end connected, with the checksum read and
// no added threads.
TEST(RealLibrary, SearchFindsTheDemoDevicesAndSurvivesRestartsOnABusyBus) {
    TPortsFolder ports;
    QTemporaryDir files;
    TSimulatorProcess simulator(ORVANE_SIM,
                                {"demo", "--ports-dir", ports.Path(), "--files", files.path()});
    ASSERT_TRUE(simulator.Started());
    TRealSession real(files.path());
    // The port appears only once the simulator is up, so the session waits up to 20 s for it.
    ASSERT_TRUE(real.WaitUntil([&] { return QFileInfo::exists(ports.Path() + "/COM7"); }, 20'000));

    const TIniFile deviceList(files.filePath("devicelist.ini"));
    TSearchDevice* searchPointer = nullptr;
    TRecordingView view(searchPointer);
    TSearchDevice search(*real.session, view);
    searchPointer = &search;
    // The device list the simulator wrote into the files folder supplies each address's name, list
    // file and com sets, as the program's own list would.
    for (int address = 0; address < kDeviceCount; ++address) {
        const QString section = QStringLiteral("Device_%1").arg(address);
        real.global[address].DeviceName = deviceList.ReadString(section, "DeviceName");
        real.global[address].ListFile = deviceList.ReadString(section, "ListFile");
        search.ApplyComSets(deviceList.ReadString(section, "SupportedComSets"));
    }
    real.session->Comm().KSCommPort = QStringLiteral("COM7");
    const TMonotonicMs started = SystemClock().MonotonicMs();
    search.StartStop(true);
    // A 200 ms wait lets the first estimate be computed before it is printed with the search time.
    real.WaitUntil([] { return false; }, 200);
    const QString estimate = search.Texts().LabelEstim;
    EXPECT_TRUE(real.WaitUntil([&] { return !search.searching; }, 90'000));
    std::cout << "search on the demo bus: " << SystemClock().MonotonicMs() - started
              << " ms; first estimate \"" << estimate.toStdString() << "\"\n";
    EXPECT_EQ(search.ComState, DEVFOUND);
    EXPECT_EQ(view.devicesFound, "Device(s) found : 2");
    EXPECT_EQ(view.closed, 1);
    ASSERT_TRUE(real.session->Comm().Connected);
    // The thread count after the search is the baseline that the restarts must keep.
    const int threads = ThreadCount();

    real.session->SetMonitorListening(true);
    for (int round = 0; round < 20; ++round) {
        real.session->RestartCommunication(QStringLiteral("busy %1").arg(round));
        // With the monitor listening, each restart lands while frames are still flowing.
        real.WaitUntil([] { return false; }, 30);  // frames flow meanwhile
    }
    EXPECT_TRUE(real.WaitUntil(
        [&] {
            const TKSCommunication& comm = real.session->Comm();
            return comm.Bus_Init_Finished && real.session->Library().phcDeviceChecksum(1) != 0;
        },
        60'000));
    EXPECT_TRUE(real.session->Comm().Connected);
    EXPECT_EQ(ThreadCount(), threads);  // one worker, as before
    TCapturedBatch monitor;
    // Take drains the rows the monitor buffered during the restarts.
    real.session->State().Monitor.Take(monitor);
    EXPECT_FALSE(monitor.Rows.empty());

    real.session->StopCommunication();
}

}  // namespace
}  // namespace orvane::testing

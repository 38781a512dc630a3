// Parameter sets over a real line: the real libbuslink.so on orvane-sim's bus at 1,200 baud,
// one controller with 8 KiB of EEPROM, the read and write engines with their progress
// window on the GUI thread (offscreen).
//   - read of 2 KiB and 8 KiB: the line time of every frame on the line meanwhile (11 bit
//     times a byte, plus the controller's turnaround before each answer) ÷ the measured
//     time; goal >= 0.8;
//   - write of 2 KiB, every byte different: the measured time ÷ (that line time + the
//     pacing the write path sleeps on purpose); goal <= 1.25;
//   - the longest GUI step: the largest delay of a 1 ms timer on the GUI thread while an
//     operation runs (the engine's work between its waits and the window's updates), in
//     wall time and in the thread's CPU time; goal < 16 ms.
// The line is taken from the simulator's trace of the operation.
//
// Run: bench_parameter_set_bus [--benchmark_repetitions=3]   (about 4 minutes a repetition)
#include "e2e/SimulatedBus.h"

#include "bus/CommunicationSettings.h"
#include "bus/SessionFixture.h"
#include "devices/ListFileReader.h"
#include "line_tally.h"
#include "maintenance/OperationProgressForm.h"
#include "maintenance/ParameterSetRead.h"
#include "maintenance/ParameterSetWrite.h"
#include "maintenance/SessionEepromBus.h"
#include "platform/DataFolders.h"
#include "platform/IniFile.h"
#include "platform/MessageBoxes.h"

#include <QDirIterator>
#include <QElapsedTimer>
#include <benchmark/benchmark.h>
#include <chrono>
#include <ctime>
#include <fstream>

namespace orvane::testing {
namespace {

constexpr int kBaud = 1'200;
constexpr int kStation = 1;
constexpr int kPc = 0x0E;
constexpr int kEepromBytes = 8'192;
constexpr int kTurnaroundMs = 3;
// The station's EEPROM write size as its device list gives it ("writeEepromSize"), which
// the program hands to the library; without it every byte takes a frame of its own.
constexpr int kWriteSize = 32;
constexpr double kBitsPerByte = 11;

// The pacing of a one-pass write of `bytes` bytes: 10 ms per byte written, 100 ms before
// the drain, and in the verification 20 ms per requested 32-byte block and twice 100 ms.
double WritePacingSeconds(int bytes) {
    const int blocks = (bytes + TEepromOperation::kBlockBytes - 1) / TEepromOperation::kBlockBytes;
    return (10.0 * bytes + 100 + 20.0 * blocks + 200) / 1000.0;
}

QString Scenario() {
    QStringList bytes;
    for (int i = 0; i < kEepromBytes; ++i) bytes << QStringLiteral("%1").arg((i * 7 + 3) & 0xFF, 2, 16, QLatin1Char('0'));
    return QStringLiteral(R"({"baud": %1, "ports": [{"name": "COM7", "echo": true}],
        "stations": [{"name": "Boiler", "address": %2, "checksum": "0x5E1A3C4D", "layout": 0,
                      "turnaround_ms": %3, "sizes": {"eeprom": %4},
                      "memory": [{"type": "eeprom", "address": "0x0", "bytes": "%5"}]}]})")
        .arg(kBaud)
        .arg(kStation)
        .arg(kTurnaroundMs)
        .arg(kEepromBytes)
        .arg(bytes.join(' '));
}

// Answers every message box with OK and keeps the texts.
class TQuietMessageBoxes : public TMessageBoxes {
public:
    TQuietMessageBoxes() : previous_(SetMessageBoxes(this)) {}
    ~TQuietMessageBoxes() override { SetMessageBoxes(previous_); }
    void ShowMessage(const QString& text, int, int) override { Shown << text; }
    int ShowMessageModal(const QString& text, int, int) override {
        Shown << text;
        return mrOk;
    }
    int ShowMessageCustom(const QString& text, int, int, const QString&) override {
        Shown << text;
        return mrOk;
    }
    QStringList Shown;

private:
    TMessageBoxes* previous_;
};

class TQuietMaintenanceHost : public TMaintenanceHost {
public:
    void PauseUpdate() override {}
    void ResumeUpdate() override {}
    void RebuildCacheRequests() override {}
    bool EditorMode() override { return false; }
};

// The GUI thread's steps while it runs, as the gaps between the firings of a 1 ms timer:
// the longest in wall time (which includes waiting for a core on a busy machine) and the
// most CPU time the thread spent in one step (its own work).
class TGuiStepProbe {
public:
    TGuiStepProbe() {
        timer_.setTimerType(Qt::PreciseTimer);
        timer_.setInterval(1);
        QObject::connect(&timer_, &QTimer::timeout, [this] { Tick(); });
    }
    void Start() {
        longestMs_ = longestCpuMs_ = 0;
        clock_.start();
        last_ = 0;
        lastCpu_ = ThreadCpuNs();
        timer_.start();
    }
    void Stop() {
        timer_.stop();
        Tick();
    }
    double LongestMs() const { return longestMs_; }
    double LongestCpuMs() const { return longestCpuMs_; }
    // Seconds from the start to the end of the step with the most CPU time.
    double LongestCpuAtS() const { return double(longestCpuAt_) / 1e9; }

private:
    static qint64 ThreadCpuNs() {
        timespec now{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
        return qint64(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
    }
    void Tick() {
        const qint64 now = clock_.nsecsElapsed();
        const qint64 cpu = ThreadCpuNs();
        longestMs_ = std::max(longestMs_, double(now - last_) / 1e6 - 1.0);
        if (double(cpu - lastCpu_) / 1e6 > longestCpuMs_) {
            longestCpuMs_ = double(cpu - lastCpu_) / 1e6;
            longestCpuAt_ = now;
        }
        last_ = now;
        lastCpu_ = cpu;
    }
    QTimer timer_;
    QElapsedTimer clock_;
    qint64 last_ = 0;
    qint64 lastCpu_ = 0;
    qint64 longestCpuAt_ = 0;
    double longestMs_ = 0;
    double longestCpuMs_ = 0;
};

// The simulated bus and the program's session on it, the station's list file loaded.
struct TEepromBus {
    TEepromBus() {
        UiApplication();
        SetDataDir(data.path());
        QFile file(scenario.filePath("eeprom.json"));
        if (file.open(QIODevice::WriteOnly))
            file.write(Scenario().toUtf8());
        file.close();
        started = bus.Start(file.fileName());
        session = std::make_unique<TBusSession>(
            std::make_unique<TDynamicBusLibrarySource>(LibraryDir(), data.path()),
            TSessionData{devices, global, active, passive}, host);
    }

    bool Connect() {
        TKSCommunication& comm = session->Comm();
        ReadCommunicationSettings(TIniFile(), comm);
        comm.KSCommPort = QStringLiteral("COM7");
        comm.Baudrate = kBaud;
        comm.CommunicationProtocol = kBusProtocol;
        session->StartCommunication();
        if (!WaitUntil([&] { return session->Library().phcDeviceChecksum(kStation) != 0; }, kSearchMs))
            return false;
        session->State().InputEnabled = true;
        QDirIterator lists(bus.Files(), {"*.lst"}, QDir::Files, QDirIterator::Subdirectories);
        if (!lists.hasNext())
            return false;
        TDeviceRecord& device = devices[kStation];
        device.ListFile = lists.next();
        device.DeviceName = QStringLiteral("Boiler");
        device.DeviceCheckedChecksum = session->Library().phcDeviceChecksum(kStation);
        device.ChecksumChecked = true;
        session->Library().ksWriteSize(TSessionEepromBus::kEeprom, kStation, kWriteSize);
        return ReadListFile(device.ListFile, device);
    }

    QByteArray Peek(int length) const {
        return QByteArray::fromHex(bus.Control(QStringLiteral("peek %1 eeprom 0 %2").arg(kStation).arg(length)).mid(3).toLatin1());
    }

    QString TracePath() const { return scenario.filePath("line.trace"); }
    void StartTrace() { bus.Control("trace " + TracePath()); }
    // The line time of the frames traced since StartTrace.
    double StopTraceSeconds() {
        bus.Control(QStringLiteral("trace off"));
        std::ifstream trace(TracePath().toStdString());
        const bench::LineTally line = bench::tallyTrace(trace, kPc, kStation, UINT32_MAX);
        return line.bytes * kBitsPerByte / kBaud + line.answers * kTurnaroundMs / 1000.0;
    }

    QTemporaryDir scenario;
    QTemporaryDir data;
    TSimulatedBus bus;
    bool started = false;
    TRecordingHost host;
    TDeviceTable devices;
    TGlobalDeviceList global;
    TWatchList active;
    TWatchList passive;
    std::unique_ptr<TBusSession> session;
    TQuietMaintenanceHost maintenanceHost;
    TQuietMessageBoxes boxes;
};

TEepromBus* Bus(benchmark::State& state) {
    static TEepromBus* bus = [] {
        auto* made = new TEepromBus;
        if (made->started && made->Connect())
            return made;
        delete made;
        return static_cast<TEepromBus*>(nullptr);
    }();
    if (!bus)
        state.SkipWithError("the simulated controller was not found");
    return bus;
}

// Runs an engine with its window and reports the seconds it took and its longest GUI step.
template <typename TRun>
double TimeOperation(benchmark::State& state, TEepromBus& bus, TRun run) {
    TOperationProgressForm window;
    TEventLoopWaiter waiter(bus.session->Clock());
    TOperationPacing pacing(bus.session->Clock(), waiter);
    TSessionEepromBus eeprom(*bus.session, kStation);
    TGuiStepProbe probe;
    bus.StartTrace();
    probe.Start();
    const auto started = std::chrono::steady_clock::now();
    const TOperationEnd end = run(eeprom, pacing, window);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    probe.Stop();
    state.counters["longest_gui_step_ms"] = probe.LongestMs();
    state.counters["longest_gui_step_cpu_ms"] = probe.LongestCpuMs();
    state.counters["longest_gui_step_cpu_at_s"] = probe.LongestCpuAtS();
    state.counters["line_s"] = bus.StopTraceSeconds();
    state.counters["measured_s"] = seconds;
    if (end != TOperationEnd::Success) {
        const std::string failure = "the operation failed: " + bus.boxes.Shown.join(" | ").toStdString();
        state.SkipWithError(failure.c_str());
    }
    return seconds;
}

void BM_ParameterSetRead(benchmark::State& state) {
    TEepromBus* bus = Bus(state);
    if (!bus)
        return;
    const int bytes = int(state.range(0));
    const QString path = bus->data.filePath("read.bin");
    for (auto _ : state) {
        const double seconds = TimeOperation(state, *bus, [&](auto& eeprom, auto& pacing, auto& window) {
            TParameterSetRead read(eeprom, pacing, window, bus->maintenanceHost);
            return read.Run({kStation, path, bytes});
        });
        state.SetIterationTime(seconds);
        state.counters["line_over_measured"] = state.counters["line_s"] / seconds;
    }
}
BENCHMARK(BM_ParameterSetRead)->Arg(2048)->Arg(8192)->ArgName("bytes")->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

// Every byte of the file differs from the controller's EEPROM.
QString WriteDifferingImage(TEepromBus& bus, int bytes) {
    QByteArray image = bus.Peek(bytes);
    for (char& byte : image) byte = char(~byte);
    const QString path = bus.data.filePath("write.bin");
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(image) != image.size())
        return {};
    return path;
}

void BM_ParameterSetWrite(benchmark::State& state) {
    TEepromBus* bus = Bus(state);
    if (!bus)
        return;
    const int bytes = int(state.range(0));
    for (auto _ : state) {
        const QString path = WriteDifferingImage(*bus, bytes);
        const double seconds = TimeOperation(state, *bus, [&](auto& eeprom, auto& pacing, auto& window) {
            TParameterSetWrite write(eeprom, pacing, window, bus->maintenanceHost, bus->devices);
            TParameterSetWriteJob job{kStation, path, {}, {}, [](const QByteArray&) { return true; }};
            const TOperationEnd end = write.Run(job);
            state.counters["passes"] = write.Passes();
            return end;
        });
        state.SetIterationTime(seconds);
        state.counters["pacing_s"] = WritePacingSeconds(bytes);
        state.counters["measured_over_bound"] = seconds / (state.counters["line_s"] + WritePacingSeconds(bytes));
    }
}
BENCHMARK(BM_ParameterSetWrite)->Arg(2048)->ArgName("bytes")->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

}  // namespace
}  // namespace orvane::testing

int main(int argc, char** argv) {
    orvane::testing::UiApplication();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

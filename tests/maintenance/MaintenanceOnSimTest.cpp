// End to end through the real libbuslink.so on orvane-sim's bus: a parameter set read from
// one station and written to its twin, compared with the simulator's EEPROM, with the
// backup and the journal beside it; the write's failures on a refusing, silent or lost
// twin; device commands and clear history; the error log and data log read out, raw
// dumps equal to the flash, and the project button without the record parser.
#include "QtApplication.h"
#include "SessionFixture.h"
#include "SimulatorProcess.h"
#include "bus/CommunicationSettings.h"
#include "bus/EventWaiter.h"
#include "platform/IniFile.h"
#include "devices/DeviceTestHost.h"
#include "devices/ListFileReader.h"
#include "maintenance/ClearHistoryCommand.h"
#include "maintenance/DeviceCommands.h"
#include "maintenance/ErrorLogFile.h"
#include "maintenance/ParameterSetCommands.h"
#include "maintenance/ReadoutCommands.h"
#include "maintenance/SessionFlashBus.h"
#include "maintenance/SessionTestModeLink.h"
#include "platform/DataFolders.h"
#include "platform/FileDialogs.h"
#include "ScriptedEeprom.h"

#include <dlfcn.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <iostream>

namespace orvane::testing {
namespace {

using test::TRecordedOperationProgress;
using test::TRecordingMaintenanceHost;
using test::TScriptedFileDialogs;
using test::TScriptedMessageBoxes;

// This is both the EEPROM size given to each simulated station and the length that Peek reads
// back.
constexpr int kEepromBytes = 2048;
constexpr int kSource = 1;
constexpr int kTwin = 2;

// The folder of the built bus library, from which the session loads it.
QString LibraryDir() { return QFileInfo(QStringLiteral(BUSLINK_LIBRARY)).absolutePath(); }

// Runs the event loop on the real clock until done returns true or limitMs passes, and reports
// which happened.
bool WaitUntil(const std::function<bool()>& done, TMonotonicMs limitMs) {
    return TEventLoopWaiter(SystemClock()).WaitUntil(done, limitMs);
}

// Builds one station for the simulator: 12 error-log records, 4 data-log records, 6 read-only
// EEPROM bytes at 0x40 named P_SERIAL, and the given bytes as the EEPROM's starting content.
QString Station(int address, const QString& bytes) {
    return QStringLiteral(
               R"({"name": "Boiler", "address": %1, "checksum": "0x5E1A3C4D", "layout": 0,
                   "sizes": {"eeprom": %2}, "error_log": {"records": 12},
                   "data_log": {"records": 4, "every_s": 0},
                   "read_only_eeprom": [{"address": "0x40", "length": 6, "name": "P_SERIAL"}],
                   "memory": [{"type": "eeprom", "address": "0x0", "bytes": "%3"}]})")
        .arg(address)
        .arg(kEepromBytes)
        .arg(bytes);
}

// Byte i is (i * 13 + seed) & 0xFF as two lower-case hex digits, so seed 5 starts "05 12 1f".
QString HexBytes(int count, int seed) {
    QStringList bytes;
    for (int i = 0; i < count; ++i) bytes << QStringLiteral("%1").arg((i * 13 + seed) & 0xFF, 2, 16, QLatin1Char('0'));
    return bytes.join(' ');
}

// Two twin boilers on a simulated bus at 19200 baud and the program's session on it.
struct TTwinBus {
    // The data folder is set before the session is made. The source gets all 2048 bytes of content
    // and the twin only 64, so their EEPROMs differ before any write.
    TTwinBus() {
        QtApplication();
        SetDataDir(data.path());
        const QString scenario = files.filePath("twins.json");
        QFile file(scenario);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QStringLiteral(R"({"baud": 19200, "ports": [{"name": "COM7", "echo": true}],
                                      "stations": [%1, %2]})")
                       .arg(Station(kSource, HexBytes(kEepromBytes, 5)), Station(kTwin, HexBytes(64, 99)))
                       .toUtf8());
        file.close();
        // The simulator is told where to create the port, where to put its files (the .lst files
        // read by LoadDevice) and where to open its control socket.
        simulator = std::make_unique<TSimulatorProcess>(
            ORVANE_SIM, QStringList{scenario, "--ports-dir", ports.Path(), "--files", files.path(),
                                    "--control", control.filePath("sim.sock")});
        session = std::make_unique<TBusSession>(
            std::make_unique<TDynamicBusLibrarySource>(LibraryDir(), data.path()),
            TSessionData{devices, global, active, passive}, host);
    }

    // Waits up to 20 s for the simulator to create COM7, connects at 19200 baud, then waits up to
    // 60 s until both stations report a nonzero checksum.
    bool Connect() {
        if (!WaitUntil([&] { return QFileInfo::exists(ports.Path() + "/COM7"); }, 20'000))
            return false;
        TKSCommunication& comm = session->Comm();
        // The default settings are read first, then the port, baud rate and protocol are set for
        // the simulated bus.
        ReadCommunicationSettings(TIniFile(), comm);
        comm.KSCommPort = QStringLiteral("COM7");
        comm.Baudrate = 19200;
        comm.CommunicationProtocol = kBusProtocol;
        session->StartCommunication();
        const bool found = WaitUntil(
            [&] {
                return session->Library().phcDeviceChecksum(kSource) != 0 &&
                       session->Library().phcDeviceChecksum(kTwin) != 0;
            },
            60'000);
        session->State().InputEnabled = true;
        // The devices are loaded even when the wait failed; the trace and the connection state are
        // then printed to help explain the failure.
        for (int bus : {kSource, kTwin}) LoadDevice(bus);
        if (!found)
            std::cerr << trace.Lines().join('\n').toStdString() << "\nconnected "
                      << session->Comm().Connected << " frames " << session->State().LastFrameTime
                      << '\n';
        return found;
    }

    // Takes the first .lst file found under the simulator's files folder, reads it into the
    // record, and marks the checksum the library reports as already checked.
    void LoadDevice(int bus) {
        QDirIterator lists(files.path(), {"*.lst"}, QDir::Files, QDirIterator::Subdirectories);
        ASSERT_TRUE(lists.hasNext());
        TDeviceRecord& device = devices[bus];
        device.ListFile = lists.next();
        ASSERT_TRUE(ReadListFile(device.ListFile, device));
        device.DeviceName = QStringLiteral("Boiler");
        device.DeviceCheckedChecksum = session->Library().phcDeviceChecksum(bus);
        device.ChecksumChecked = true;
    }

    // Sends one command line over the control socket and returns the reply up to its newline. A
    // failed connect or write gives an empty reply.
    QString Control(const QString& command) const {
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        const QByteArray path = control.filePath("sim.sock").toLocal8Bit();
        std::copy(path.begin(), path.end(), address.sun_path);
        QByteArray reply;
        if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0) {
            const QByteArray line = command.toLatin1() + '\n';
            if (::write(fd, line.data(), std::size_t(line.size())) == line.size()) {
                char byte = 0;
                while (::read(fd, &byte, 1) == 1 && byte != '\n') reply.append(byte);
            }
        }
        ::close(fd);
        return QString::fromLatin1(reply);
    }

    QByteArray Peek(int bus) const {
        const QString reply = Control(QStringLiteral("peek %1 eeprom 0 %2").arg(bus).arg(kEepromBytes));
        // The reply starts with "ok " and is followed by hex bytes; mid(3) drops those three
        // characters before decoding.
        return QByteArray::fromHex(reply.mid(3).toLatin1());
    }

    // The address chooser always answers bus. Each skip entry names an address and a range of
    // symbols that the write leaves alone.
    TParameterSetContext Context(int bus, QStringList skipWrite = {}) {
        return {*session, devices, maintenanceHost, progress,
                [bus](const QString&, bool) { return std::optional<int>(bus); },
                std::move(skipWrite), {}, QStringLiteral("orvane-tests"), nullptr};
    }

    TTraceRecorder trace;
    TPortsFolder ports;
    QTemporaryDir files;
    QTemporaryDir data;
    QTemporaryDir control;
    std::unique_ptr<TSimulatorProcess> simulator;
    TRecordingHost host;
    TDeviceTable devices;
    TGlobalDeviceList global;
    TWatchList active;
    TWatchList passive;
    // Members are built in declaration order, so the tables and hosts passed to the session exist
    // before it and outlive it.
    std::unique_ptr<TBusSession> session;
    TRecordingMaintenanceHost maintenanceHost;
    TRecordedOperationProgress progress;
    TScriptedFileDialogs dialogs;
};

TEST(MaintenanceOnSim, ReadFromOneStationAndWrittenToItsTwin) {
    TTwinBus bus;
    ASSERT_TRUE(bus.Connect());
    TScriptedMessageBoxes boxes;
    // The expected default path is built from the device name, the address and the checksum's last
    // 4 hex digits.
    const QString image = QDir(bus.data.path()).filePath("Parameter_files/E2_Boiler_1_3C4D.bin");
    bus.dialogs.Answer = image;
    TParameterSetContext read = bus.Context(kSource);
    ASSERT_TRUE(E2ReadMainMenuClick(read)) << bus.progress.Log.join('\n').toStdString();
    EXPECT_EQ(bus.dialogs.Requests.back().InitialPath, image);
    QFile file(image);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray saved = file.readAll();
    // The saved file must match the source's whole EEPROM as the simulator holds it.
    EXPECT_EQ(saved, bus.Peek(kSource));

    const QByteArray twinBefore = bus.Peek(kTwin);
    // The skip entry keeps the write away from the twin's read-only serial at 0x40.
    TParameterSetContext write = bus.Context(kTwin, {"2=P_SERIAL:P_SERIAL_END"});
    ASSERT_TRUE(E2WriteMainMenuClick(write)) << bus.progress.Log.join('\n').toStdString();
    // The offered filter only matches files carrying this device's checksum digits.
    EXPECT_TRUE(bus.dialogs.Requests.back().Filter.startsWith("Generic Parameter files (*3C4D*.bin)"));
    const QByteArray twin = bus.Peek(kTwin);
    EXPECT_EQ(twin.mid(0x40, 6), twinBefore.mid(0x40, 6));  // the read-only serial stays
    // Apart from the 6 serial bytes, the twin now holds exactly the bytes saved from the source.
    EXPECT_EQ(twin.left(0x40) + twin.mid(0x46), saved.left(0x40) + saved.mid(0x46));

    const QStringList backups = QDir(bus.data.filePath("Parameter_files/Backup")).entryList(QDir::Files);
    ASSERT_EQ(backups.size(), 1);
    QFile backup(bus.data.filePath("Parameter_files/Backup/" + backups[0]));
    ASSERT_TRUE(backup.open(QIODevice::ReadOnly));
    // The one backup holds the twin's EEPROM as it was before the write.
    EXPECT_EQ(backup.readAll(), twinBefore);
    QFile journal(bus.data.filePath("Parameter_files/journal.csv"));
    ASSERT_TRUE(journal.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromUtf8(journal.readAll()).split("\r\n", Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 2);
    EXPECT_TRUE(lines[1].contains(",parameter set write,orvane-tests,")) << lines[1].toStdString();
    // The journal line records success and a count of 1 after the outcome.
    EXPECT_TRUE(lines[1].contains(",Success!,1,")) << lines[1].toStdString();
    bus.session->StopCommunication();
}

// Each row writes a bad image or sets a fault, expects the write to fail with its named error box,
// then clears the faults. The journal must gain one failed line per row.
TEST(MaintenanceOnSim, WritesThatFailEndWithTheirErrorAndAJournalLine) {
    TTwinBus bus;
    ASSERT_TRUE(bus.Connect());
    const QString image = bus.data.filePath("source.bin");
    struct TRow {
        const char* name;
        QByteArray file;
        QString fault;  // a control command before the write
        QStringList skipWrite;
        QString error;
    };
    const TRow rows[] = {
        {"an empty file", QByteArray(), {}, {}, "Msg_Error_E2prom_Empty"},
        {"a file larger than the EEPROM", QByteArray(kEepromBytes + 1, 'x'), {}, {},
         "Msg_Error_E2prom_Size"},
        {"the read-only range without its skip entry", QByteArray(kEepromBytes, '\x11'), {}, {},
         "Msg_Error_Write_E2prom"},
        {"a twin that refuses every write", QByteArray(kEepromBytes, '\x22'),
         "fault 2 nack 0x07 0 always", {"2=P_SERIAL:P_SERIAL_END"}, "Msg_Error_Write_E2prom"},
        {"a silent twin", QByteArray(kEepromBytes, '\x33'), "fault 2 silence any 0 always", {},
         "Msg_Error_Read_E2prom"},
        {"the port lost", QByteArray(kEepromBytes, '\x44'), "lose-port COM7", {},
         "Msg_NA_Com_Stopped"},
    };
    for (const TRow& row : rows) {
        SCOPED_TRACE(row.name);
        TScriptedMessageBoxes boxes;
        // The Ok answer is queued for the error box that each failing write is expected to show.
        boxes.Answer(mrOk);
        QFile file(image);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(row.file);
        file.close();
        if (!row.fault.isEmpty()) {
            EXPECT_TRUE(bus.Control(row.fault).startsWith("ok"));
        }
        bus.dialogs.Answer = image;
        TParameterSetContext write = bus.Context(kTwin, row.skipWrite);
        const TMonotonicMs started = SystemClock().MonotonicMs();
        EXPECT_FALSE(E2WriteMainMenuClick(write));
        // Prints how long each failure took, so slow failures can be seen in the test output.
        std::cout << row.name << ": " << SystemClock().MonotonicMs() - started << " ms\n";
        EXPECT_TRUE(boxes.Shown.contains(row.error)) << boxes.Shown.join(" | ").toStdString();
        // The faults are cleared so that the next row starts without the previous row's fault.
        bus.Control(QStringLiteral("clear-faults 2"));
    }
    QFile journal(bus.data.filePath("Parameter_files/journal.csv"));
    ASSERT_TRUE(journal.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(journal.readAll()).count(",failed: "), std::size(rows));
    bus.session->StopCommunication();
}

// Commands and clear history on the same bus: a lockout reset, a restore default escaped
// (nothing sent), and the history list written and verified, or refused.
TEST(MaintenanceOnSim, CommandsAndClearHistoryReachTheStation) {
    TTwinBus bus;
    ASSERT_TRUE(bus.Connect());
    // Sets a byte in station 1's RAM, which the test then expects the lockout reset to bring back
    // to 00.
    EXPECT_TRUE(bus.Control("poke 1 ram 0x40 21").startsWith("ok"));
    EXPECT_TRUE(bus.Control("peek 1 ram 0x40 1").endsWith(" 21"));
    bus.devices[kSource].CMDFrameSupport_ResetLockout = true;
    bus.devices[kSource].CMDFrameSupport_RestoreDefault = true;
    TSingleCommandContext commands{*bus.session, bus.devices,
                                   [](const QString&) { return std::optional<int>(kSource); }, {}};
    {
        TScriptedMessageBoxes boxes;
        ASSERT_TRUE(SendSingleCommand(commands, TSingleCommand::ResetLockout));
        EXPECT_TRUE(WaitUntil([&] { return bus.Control("peek 1 ram 0x40 1").endsWith(" 00"); }, 10'000))
            << bus.Control("peek 1 ram 0x40 1").toStdString();
        // The simulator's record of the last frame it heard is kept, so that a command sent later
        // would show up as a change.
        ASSERT_TRUE(WaitUntil([&] { return bus.Control("heard 14 0x27").endsWith("data=0F"); }, 10'000));
        const QString heard = bus.Control("heard 14 0x27");
        // The box is answered as if escaped, so no restore default may be sent. After a fixed 500
        // ms wait the heard record must be unchanged.
        boxes.Answer(mrBoxBusy);  // Escape
        EXPECT_FALSE(SendSingleCommand(commands, TSingleCommand::RestoreDefault));
        WaitUntil([] { return false; }, 500);
        EXPECT_EQ(bus.Control("heard 14 0x27"), heard);
    }
    const struct {
        const char* name;
        QString fault;
        bool cleared;
    } rows[] = {{"cleared and read back", {}, true},
                {"every write refused", "fault 2 nack 0x07 0 always", false}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // Six nonzero bytes are written at 0x1A0 on the twin, so a clear can be told apart from
        // untouched memory.
        EXPECT_TRUE(bus.Control("poke 2 eeprom 0x1A0 1 2 3 4 5 6").startsWith("ok"));
        if (!row.fault.isEmpty()) {
            EXPECT_TRUE(bus.Control(row.fault).startsWith("ok"));
        }
        bus.session->Comm().SetDeviceAddr = kTwin;
        TScriptedMessageBoxes boxes;
        // Yes confirms the clear; in the failing row, Ok also answers the error box that follows.
        boxes.Answer(mrYes);
        if (!row.cleared)
            boxes.Answer(mrOk);
        TClearHistoryContext clear{*bus.session, bus.devices, bus.maintenanceHost, bus.progress, 4, 3,
                                   {"1A0 =  6, 0"}, {}, QStringLiteral("orvane-tests"), nullptr};
        EXPECT_EQ(ClearHistory(clear), row.cleared) << boxes.Shown.join(" | ").toStdString();
        // The six bytes read as zeros only when the clear succeeded.
        EXPECT_EQ(bus.Control("peek 2 eeprom 0x1A0 6") == "ok 00 00 00 00 00 00", row.cleared)
            << bus.Control("peek 2 eeprom 0x1A0 6").toStdString();
        bus.Control(QStringLiteral("clear-faults 2"));
    }
    bus.session->StopCommunication();
}

// Stopping and restarting the communication leave test mode first: the station's
// TestModeActive falls at once, not when its lease of test mode runs out.
TEST(MaintenanceOnSim, TestModeIsLeftBeforeTheCommunicationStops) {
    TTwinBus bus;
    ASSERT_TRUE(bus.Connect());
    TTestModeController test(SessionTestModeLink(*bus.session));
    // The hook lets the controller leave test mode while the communication is still up.
    bus.session->SetStoppingHook([&test] { test.CommunicationStopping(); });
    test.Device = kSource;
    test.Tag = ResolveTestModeTag(bus.devices, bus.global, kSource);
    ASSERT_TRUE(test.Tag.Found);
    // The simulator's RAM bytes that the test reads to see whether station 1 is in test mode.
    const auto active = [&bus] { return bus.Control("peek 1 ram 0x5C 2"); };
    const struct {
        const char* name;
        std::function<void()> stop;
    } rows[] = {
        {"stop", [&bus] { bus.session->StopCommunication(); }},
        {"restart", [&bus] { bus.session->RestartCommunication(QStringLiteral("test")); }},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // After the "stop" row the communication is down, so it is started again before test mode
        // is enabled.
        if (!bus.session->Comm().Connected)
            bus.session->StartCommunication();
        ASSERT_TRUE(test.EnableTestMode(170));
        ASSERT_TRUE(test.StartRepeating());
        ASSERT_TRUE(WaitUntil([&] { return active() == "ok 01 00"; }, 10'000)) << active().toStdString();
        row.stop();
        EXPECT_FALSE(test.isTestModeActive());
        // The station must leave test mode within 2 s of the stop or restart.
        EXPECT_TRUE(WaitUntil([&] { return active() == "ok 00 00"; }, 2'000)) << active().toStdString();
    }
    bus.session->StopCommunication();
}

// The readout window's part in a readout, without the window: the engine on the session.
struct TEngineWindow : TReadoutWindow {
    // Stands in for the readout window. It keeps each finished result and gives the readout a
    // flash bus over the session when a job is shown.
    TEngineWindow(TBusSession& session, QString libraryDir)
        : session_(session), libraryDir_(std::move(libraryDir)), waiter_(SystemClock()),
          pacing_(SystemClock(), waiter_), readout(nvscan, pacing_, QtTimerFactory()) {
        readout.Finished = [this](const TReadoutResult& result) { Results.push_back(result); };
    }
    bool JobRunning() override { return readout.Running(); }
    void Front() override { ++Fronted; }
    void HideWindow() override {}
    // Loads the record parser from libraryDir_, so a folder without it makes this call fail.
    bool setDevFlashSize(int, int, int) override { return nvscan.load(libraryDir_); }
    void ShowJob(const TReadoutJob& job, const QString&) override {
        readout.Begin(std::make_unique<TSessionFlashBus>(session_));
        readout.Job() = job;
        // Log jobs ask for their area at once; other jobs wait for ButtonStartClick.
        if (job.Kind == TReadoutKind::Log)
            readout.requestArea();
    }

    TBusSession& session_;
    QString libraryDir_;
    TEventLoopWaiter waiter_;
    TOperationPacing pacing_;
    TNvscanInterface nvscan;
    TMemoryReadout readout;
    std::vector<TReadoutResult> Results;
    int Fronted = 0;
};

// Reads flash through the control socket in pieces of at most 1024 bytes; 3000 bytes from 4096
// come in pieces of 1024, 1024 and 952.
QByteArray PeekFlash(const TTwinBus& bus, std::int64_t address, std::int64_t length) {
    QByteArray bytes;
    for (std::int64_t at = address; at < address + length; at += 1024) {
        const QString reply = bus.Control(
            QStringLiteral("peek %1 flash %2 %3").arg(kSource).arg(at).arg(std::min<std::int64_t>(1024, address + length - at)));
        bytes += QByteArray::fromHex(reply.mid(3).toLatin1());
    }
    return bytes;
}

// The CSV the record parser makes of the section as the simulator holds it.
QString ParsedSection(const TTwinBus& bus, const TDeviceRecord& device) {
    // The error-log section is copied out of the simulator's flash, then parsed with the real
    // parser using the device's list file.
    const QString raw = bus.data.filePath("section.bin");
    QFile file(raw);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(PeekFlash(bus, device.NVS_Errorlog_Section_begin, device.NVS_Errorlog_Section_size));
    file.close();
    // The parser is loaded apart from the readout engine, so the expected rows do not depend on
    // the code under test.
    void* library = dlopen(NVSCAN_LIBRARY, RTLD_NOW | RTLD_LOCAL);
    EXPECT_NE(library, nullptr);
    auto parse = reinterpret_cast<NvscanParseBinaryFileFn>(dlsym(library, "ParseBinaryFile"));
    const QString csv = bus.data.filePath("expected.csv");
    EXPECT_EQ(parse(raw.toUtf8().constData(), device.ListFile.toUtf8().constData(), NVSCAN_ERROR_LOG,
                    csv.toUtf8().constData()),
              1);
    dlclose(library);
    return csv;
}

// Reduces a CSV to "timestamp|error" lines, so the parser's output and the readout's output can be
// compared.
QStringList Rows(const QString& csv) {
    QStringList rows;
    for (const TErrorLogRow& row : LoadErrorLogRows(csv)) rows << row.TimeStamp + "|" + row.ErrorNumber;
    return rows;
}

TEST(MaintenanceOnSim, LogReadoutsGiveTheStationsRecords) {
    TTwinBus bus;
    ASSERT_TRUE(bus.Connect());
    const TDeviceRecord& device = bus.devices[kSource];
    ASSERT_GE(device.NVS_Errorlog_Section_begin, 0);
    const QStringList expected = Rows(ParsedSection(bus, device));
    ASSERT_FALSE(expected.isEmpty());
    TEngineWindow window(*bus.session, QFileInfo(QStringLiteral(NVSCAN_LIBRARY)).absolutePath());
    TReadoutContext context{*bus.session, bus.devices, bus.maintenanceHost, window,
                            [](const QString&, bool) { return std::optional<int>(kSource); },
                            bus.data.filePath("LogFiles"), bus.data.path()};
    TScriptedMessageBoxes boxes;
    bus.session->Comm().SetDeviceAddr = kSource;
    // With true (the project's button) the readout skips the save dialog and writes
    // TempErrorLog.csv under LogFiles.
    ASSERT_TRUE(ReadErrorLog(context, true));  // the project's button: no dialog
    EXPECT_TRUE(window.readout.Job().SkipDialog);
    ASSERT_TRUE(WaitUntil([&] { return !window.Results.empty(); }, 60'000))
        << window.readout.Display().Status.toStdString();
    EXPECT_EQ(window.Results[0].End, TReadoutEnd::Complete) << window.readout.Display().Status.toStdString();
    EXPECT_EQ(window.Results[0].File, bus.data.filePath("LogFiles/TempErrorLog.csv"));
    EXPECT_EQ(Rows(window.Results[0].File), expected);
    // No file dialog was asked for during the error-log readout.
    EXPECT_TRUE(bus.dialogs.Requests.empty());

    // The data log through the menu: its CSV holds a line per sample.
    bus.dialogs.Answer = bus.data.filePath("datalog.csv");
    ASSERT_TRUE(ReadDatalogMainMenuClick(context));
    ASSERT_TRUE(WaitUntil([&] { return window.Results.size() == 2; }, 60'000));
    EXPECT_EQ(window.Results[1].End, TReadoutEnd::Complete) << window.readout.Display().Status.toStdString();
    QFile data(bus.data.filePath("datalog.csv"));
    ASSERT_TRUE(data.open(QIODevice::ReadOnly));
    // There are 4 data-log records, so at least 4 line ends are expected.
    EXPECT_GE(data.readAll().count('\n'), 4);
    bus.session->StopCommunication();
}

TEST(MaintenanceOnSim, RawReadoutsEqualTheFlashAndTheButtonSaysWhenTheParserIsMissing) {
    TTwinBus bus;
    ASSERT_TRUE(bus.Connect());
    const TDeviceRecord& device = bus.devices[kSource];
    // The files folder holds no libnvscan.so, so every load of the parser fails.
    TEngineWindow window(*bus.session, bus.files.path());  // no libnvscan.so there
    TReadoutContext context{*bus.session, bus.devices, bus.maintenanceHost, window,
                            [](const QString&, bool) { return std::optional<int>(kSource); },
                            bus.data.filePath("LogFiles"), bus.data.path()};
    bus.session->Comm().SetDeviceAddr = kSource;
    {
        TScriptedMessageBoxes boxes;
        boxes.Answer(mrOk);
        // The parsed readout fails with exactly one box, which names the missing library.
        EXPECT_FALSE(ReadErrorLog(context, true));
        ASSERT_EQ(boxes.Shown.size(), 1);
        EXPECT_TRUE(boxes.Shown[0].contains("libnvscan.so")) << boxes.Shown[0].toStdString();
    }
    bus.dialogs.Answer = bus.data.filePath("errorlog.bin");
    // The raw readout asks for a save path and finishes without the parser.
    ASSERT_TRUE(ReadErrorLog(context, false));
    EXPECT_EQ(bus.dialogs.Requests.back().Title, "Save raw binary contents");
    ASSERT_TRUE(WaitUntil([&] { return !window.Results.empty(); }, 60'000));
    EXPECT_EQ(window.Results[0].End, TReadoutEnd::Complete) << window.readout.Display().Status.toStdString();
    QFile raw(bus.data.filePath("errorlog.bin"));
    ASSERT_TRUE(raw.open(QIODevice::ReadOnly));
    // The raw file must equal the error-log section of the simulator's flash.
    EXPECT_EQ(raw.readAll(), PeekFlash(bus, device.NVS_Errorlog_Section_begin, device.NVS_Errorlog_Section_size));

    // A dump of a range typed into "1 Start reading", written with "3 Write to file".
    ASSERT_TRUE(MenuDumpFlashContentsClick(context));
    EXPECT_EQ(window.readout.Job().Kind, TReadoutKind::Dump);
    // Answers 4096 for "Start Addr" and 3000 for every other prompt.
    ASSERT_TRUE(window.readout.ButtonStartClick([](const QString& caption, const QString&, const QString&) {
        return std::optional<QString>(caption == "Start Addr" ? "4096" : "3000");
    }));
    ASSERT_TRUE(WaitUntil([&] { return !window.readout.Running(); }, 60'000));
    // The output file is set only after the reading has finished; WriteRaw then writes the bytes
    // collected.
    window.readout.Job().OutputFile = bus.data.filePath("dump.bin");
    EXPECT_EQ(window.readout.WriteRaw().End, TReadoutEnd::Complete);
    QFile dump(bus.data.filePath("dump.bin"));
    ASSERT_TRUE(dump.open(QIODevice::ReadOnly));
    EXPECT_EQ(dump.readAll(), PeekFlash(bus, 4096, 3000));
    bus.session->StopCommunication();
}

// A station that falls silent during a dump: the bytes read so far stay as
// "<name>.partial", the chosen name is never written, and the dump reports its failure.
TEST(MaintenanceOnSim, ADumpWhoseStationFallsSilentKeepsThePartialFile) {
    TTwinBus bus;
    ASSERT_TRUE(bus.Connect());
    TEngineWindow window(*bus.session, bus.files.path());
    TReadoutContext context{*bus.session, bus.devices, bus.maintenanceHost, window,
                            [](const QString&, bool) { return std::optional<int>(kSource); },
                            bus.data.filePath("LogFiles"), bus.data.path()};
    bus.session->Comm().SetDeviceAddr = kSource;
    ASSERT_TRUE(MenuDumpFlashContentsClick(context));
    ASSERT_TRUE(window.readout.ButtonStartClick([](const QString& caption, const QString&, const QString&) {
        // An 8192-byte dump from address 0, long enough for a fault to land partway through.
        return std::optional<QString>(caption == "Start Addr" ? "0" : "8192");
    }));
    // Silent from halfway: each request left is given up by the library.
    const TReadoutDisplay& display = window.readout.Display();
    // Waits until at least half is read or the readout stops.
    ASSERT_TRUE(WaitUntil([&] { return display.Position * 2 >= display.Maximum || !window.readout.Running(); }, 60'000));
    // The readout must still be running, so the silence starts in the middle of the dump.
    ASSERT_TRUE(window.readout.Running());
    ASSERT_TRUE(bus.Control("fault 1 silence any 0 always").startsWith("ok"));
    // Up to 120 s are allowed for every remaining request to be given up.
    ASSERT_TRUE(WaitUntil([&] { return !window.readout.Running(); }, 120'000));
    const QString name = bus.data.filePath("dump.bin");
    window.readout.Job().OutputFile = name;
    const TReadoutResult result = window.readout.WriteRaw();
    EXPECT_EQ(result.End, TReadoutEnd::Failed);
    EXPECT_EQ(result.File, name + ".partial");
    EXPECT_TRUE(window.readout.Display().Status.contains("Error reading")) << window.readout.Display().Status.toStdString();
    EXPECT_FALSE(QFileInfo::exists(name));
    QFile partial(name + ".partial");
    ASSERT_TRUE(partial.open(QIODevice::ReadOnly));
    const QByteArray kept = partial.readAll();
    EXPECT_LT(kept.size(), 8192);
    bus.Control("clear-faults 1");
    // Once the fault is cleared, the kept bytes must equal the start of the flash.
    EXPECT_EQ(kept, PeekFlash(bus, 0, kept.size()));
    bus.session->StopCommunication();
}

}  // namespace
}  // namespace orvane::testing

// The program on the simulator's buses, offscreen, through the real libbuslink.so: the
// device search finds the demo devices on COM7 and closes, the communication runs and both
// devices are confirmed by their checksums; stopping and starting again; the PC's identity
// answers, the per-folder write sizes (in the table and in the library's write frames) and
// the PC's address announced to a locked boiler; a busy COM1 beside the demo's COM10; a bus
// at the second com set; a list file with checksum 0000, one that differs (asked in the
// editor); a bus without controllers; no port
// until the simulator appears; a library that does not exist; and the program as its own
// process saving its screenshot (installed, read-only: InstalledProgramTest.cpp).
#include "bus/SessionFixture.h"  // QString in test messages
#include "devices/DeviceTestHost.h"
#include "e2e/SimulatedBus.h"
#include "ui/UiApplication.h"

#include "bus/EventWaiter.h"
#include "devices/SymbolLookup.h"
#include "lang/LanguageText.h"
#include "platform/DataFolders.h"
#include "polling/WatchStatus.h"
#include "project/StandaloneProjectHost.h"
#include "project/XMLProject.h"
#include "ui/MainForm.h"
#include "watches/WatchLocation.h"
#include "watches/WatchModel.h"
#include "watches/WatchTypes.h"

#include <fcntl.h>
#include <stdlib.h>
#include <sys/file.h>
#include <unistd.h>

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <array>
#include <cerrno>

namespace orvane::testing {
namespace {

// The program in this process, as main() builds it, with a message box that fails on any
// question.
struct TProgram {
    explicit TProgram(const QString& dataDir) {
        UiApplication();
        SetDataDir(dataDir);
        form = std::make_unique<TMainForm>(TMainFormOptions{{LibraryDir(), dataDir}, nullptr, {}});
        form->show();
    }
    ~TProgram() { form.reset(); }

    TSearchDeviceForm& Search() { return form->SearchForm(); }
    TSearchDevice& SearchState() { return form->SearchForm().Search(); }
    QString SearchLabel(const char* name) {
        return Search().findChild<QLabel*>(QString::fromLatin1(name))->text();
    }
    TDeviceTable& Devices() { return form->Session().Data().DeviceList; }
    QAction& Action(const char* name) {
        return *form->findChild<QAction*>(QString::fromLatin1(name));
    }
    // Waits until the search window closes; remembers its last "devices found" text.
    bool WaitForSearchToClose(QString& devicesFound) {
        return WaitUntil(
            [&] {
                if (SearchState().searching)
                    devicesFound = SearchLabel("LabelDevicesFound");
                return !Search().isVisible();
            },
            kSearchMs);
    }
    bool WaitForBothConfirmed() {
        return WaitUntil(
            [&] {
                return Devices()[kBoiler].ChecksumChecked && Devices()[kRoomUnit].ChecksumChecked;
            },
            kConfirmMs);
    }

    test::TScriptedMessageBoxes boxes;
    std::unique_ptr<TMainForm> form;
};

TEST(ProgramOnDemoBus, SearchFindsBothDevicesClosesAndTheCommunicationRuns) {
    TSimulatedBus bus;
    ASSERT_TRUE(bus.Start(QStringLiteral("demo")));
    TProgram program(bus.Files());
    program.form->Start();
    EXPECT_TRUE(program.Search().isVisible());
    EXPECT_EQ(program.form->Session().Comm().SetDeviceAddr, 100);

    ASSERT_TRUE(
        WaitUntil([&] { return program.SearchLabel("LabelDevicesFound") == "Device(s) found : 2"; },
                  kSearchMs));
    SaveScreenshot(program.Search(), QStringLiteral("search-found-demo-bus"));
    QString devicesFound;
    ASSERT_TRUE(program.WaitForSearchToClose(devicesFound));
    const TMonotonicMs closedAfterFound =
        SystemClock().MonotonicMs() - program.SearchState().foundTime;
    EXPECT_EQ(devicesFound, "Device(s) found : 2");
    EXPECT_EQ(program.SearchState().ComState, DEVFOUND);
    EXPECT_GE(closedAfterFound, 1'500);
    TKSCommunication& comm = program.form->Session().Comm();
    EXPECT_TRUE(comm.Connected);
    EXPECT_EQ(comm.KSCommPort, "COM7");

    ASSERT_TRUE(program.WaitForBothConfirmed());
    // The list files the check loaded are those of the firmware the devices run.
    EXPECT_EQ(program.Devices()[kBoiler].MyListFile.ListFileChecksum, 0x3C4Du);
    EXPECT_EQ(program.Devices()[kRoomUnit].MyListFile.ListFileChecksum, 0x91B5u);
    TMainStatusBar& bar = program.form->Bar();
    EXPECT_TRUE(
        WaitUntil([&] { return bar.Panel(3).text() == "1[5E1A3C4D], 100[7C2E91B5]"; }, 5'000))
        << bar.Panel(3).text();
    EXPECT_EQ(bar.Panel(0).text(), "COM7");
    EXPECT_FALSE(program.Action("StartAction").isEnabled());
    EXPECT_TRUE(program.Action("StopAction").isEnabled());
    SaveScreenshot(*program.form, QStringLiteral("main-window-running"));

    program.Action("StopAction").trigger();
    EXPECT_FALSE(comm.Connected);
    EXPECT_TRUE(program.Action("StartAction").isEnabled());
    const QString closed = GetLanguageText(QStringLiteral("Msg_Com_Closed"));
    EXPECT_TRUE(WaitUntil([&] { return bar.Panel(0).text() == closed; }, 5'000));
    EXPECT_TRUE(bar.Hint().startsWith("Communication stopped."));
    EXPECT_FALSE(program.Devices()[kBoiler].ChecksumChecked);
    SaveScreenshot(*program.form, QStringLiteral("main-window-stopped"));

    program.Action("StartAction").trigger();  // a hidden window shows on a retry only
    EXPECT_TRUE(program.SearchState().searching);
    ASSERT_TRUE(WaitUntil([&] { return !program.SearchState().searching; }, kSearchMs));
    EXPECT_EQ(program.SearchState().ComState, DEVFOUND);
    EXPECT_TRUE(program.WaitForBothConfirmed());
}

// A watch on the boiler, as a project would bring one.
TWatchModel BoilerWatch() {
    TWatchModel watch;
    watch.DataRecord.WatchType = WatchType::RamValue;
    watch.DataRecord.BusAddress = kBoiler;
    watch.DataRecord.ArrayLength = 1;
    return watch;
}

// The demo's controllers run in lock mode and the boiler asks the PC who it is.
TEST(ProgramOnDemoBus, ThePcAnswersTheBoilerTakesItsWriteSizesAndAnnouncesItself) {
    TSimulatedBus bus;
    ASSERT_TRUE(bus.Start(QStringLiteral("demo")));
    TWatchModel watch = BoilerWatch();
    TProgram program(bus.Files());
    program.form->Program().Devices().Active = {&watch};
    program.form->Start();
    QString devicesFound;
    ASSERT_TRUE(program.WaitForSearchToClose(devicesFound));
    ASSERT_TRUE(program.WaitForBothConfirmed());

    // The boiler's identity questions to the PC at 14.
    EXPECT_TRUE(
        WaitUntil([&] { return bus.Control("heard 14 0x0C").endsWith("data=76 40"); }, kConfirmMs))
        << bus.Control("heard 14 0x0C");
    EXPECT_TRUE(bus.Control("heard 14 0x0A").endsWith("data=FF FF FF FF"))
        << bus.Control("heard 14 0x0A");

    // The sizes of the boiler folder's devicelist.ini, not those of the global list.
    const TDeviceRecord& boiler = program.Devices()[kBoiler];
    EXPECT_EQ(boiler.writeRamSize, 32);
    EXPECT_EQ(boiler.writeXRamSize, 35);

    // With Mem Unlock the announcement writes the PC's address into RL_PC_ADDR.
    program.Devices()[kBoiler].AllowMemUnlock = true;
    std::uint32_t pcAddress = 0;
    ASSERT_EQ(GetAddressFromListFile(program.Devices(), QStringLiteral("RL_PC_ADDR"), kBoiler,
                                     kMemoryRam, pcAddress),
              TSymbolLookup::Found);
    const QString peek = QStringLiteral("peek %1 ram %2 1").arg(kBoiler).arg(pcAddress);
    EXPECT_TRUE(WaitUntil(
        [&] { return bus.Control(peek).compare("ok 0e", Qt::CaseInsensitive) == 0; }, kConfirmMs))
        << bus.Control(peek);

    // The library splits a write by the boiler's RAM write size: 40 bytes go out as 32 and 8.
    std::array<std::uint8_t, 40> bytes{};
    bytes.fill(0x5A);
    ASSERT_NE(
        program.form->Session().Cache().ksCacheWrite(kMemoryRam, kBoiler, 0xE00, 40, bytes.data()),
        0);
    // The last write frame is the second: 8 bytes from 0xE20.
    const auto lastWrite = [&] { return bus.Control("heard 14 0x03").section("data=", 1); };
    EXPECT_TRUE(WaitUntil([&] { return lastWrite().startsWith("0E 20"); }, kConfirmMs))
        << lastWrite().toStdString();
    EXPECT_EQ(lastWrite().split(' ', Qt::SkipEmptyParts).size(), 2 + 8)
        << lastWrite().toStdString();
    program.form->Program().Devices().Active.clear();
}

// A port taken by another program, linked in the ports folder as `name`: its lock is held
// and the bytes written to it wait at the master side.
class TBusyPort {
public:
    TBusyPort(const QString& portsDir, const QString& name) {
        master_ = ::posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK);
        if (master_ < 0 || ::grantpt(master_) != 0 || ::unlockpt(master_) != 0)
            return;
        const QString slave = QString::fromLocal8Bit(::ptsname(master_));
        slave_ = ::open(slave.toLocal8Bit().constData(), O_RDWR | O_NOCTTY);
        locked_ = slave_ >= 0 && ::flock(slave_, LOCK_EX | LOCK_NB) == 0 &&
                  QFile::link(slave, portsDir + "/" + name);
    }
    ~TBusyPort() {
        ::close(slave_);
        ::close(master_);
    }
    TBusyPort(const TBusyPort&) = delete;
    TBusyPort& operator=(const TBusyPort&) = delete;
    bool Locked() const { return locked_; }
    bool NothingWritten() const {
        char byte = 0;
        return ::read(master_, &byte, 1) < 0 && errno == EAGAIN;
    }

private:
    int master_ = -1;
    int slave_ = -1;
    bool locked_ = false;
};

// The program's first port is COM1 ("Com1" when its INI file names none).
// A project opened while both devices are already confirmed (a search that finished
// first): its watches are resolved at the end of the load and show live values.
TEST(ProgramOnDemoBus, AProjectOpenedAfterTheSearchShowsLiveValues) {
    TSimulatedBus bus;
    ASSERT_TRUE(bus.Start(QStringLiteral("demo")));
    TProgram program(bus.Files());
    program.form->Start();
    QString devicesFound;
    ASSERT_TRUE(program.WaitForSearchToClose(devicesFound));
    ASSERT_TRUE(program.WaitForBothConfirmed());

    const QString path =
        QFileInfo(bus.Files() + QStringLiteral("/Projects/Live.xml")).absoluteFilePath();
    QDir().mkpath(QFileInfo(path).absolutePath());
    {
        TStandaloneProjectHost project;
        project.User = 4;
        TSetData record = BoilerWatch().DataRecord;
        record.Reference = QStringLiteral("RL_PC_ADDR");
        record.Description = QStringLiteral("PC address");
        record.Width = 160;
        record.Height = 24;
        project.CreateElement(record);
        ASSERT_TRUE(TXMLProject(project).SaveProjectFiles(path));
    }
    ASSERT_TRUE(program.form->Projects().OpenProject(path));
    ASSERT_EQ(program.form->ActiveElements().size(), 1);
    const TWatchModel& watch = *program.form->ActiveElements().first();
    EXPECT_TRUE(watch.AddressLoaded);
    EXPECT_TRUE(WaitUntil([&] { return watch.Status == WatchStatus::Good; }, kConfirmMs))
        << watch.Status;
    EXPECT_FALSE(watch.ActualValue.isEmpty());
}

TEST(ProgramOnDemoBus, ABusyCom1OpensNothingAndTheSearchFindsTheDevicesOnCom10) {
    TSimulatedBus bus;
    ASSERT_TRUE(bus.Start(QStringLiteral("demo"), {"--port", "COM10"}, QStringLiteral("COM10")));
    TBusyPort com1(bus.ports.Path(), QStringLiteral("COM1"));
    ASSERT_TRUE(com1.Locked());
    TProgram program(bus.Files());
    program.form->Start();
    QString devicesFound;
    ASSERT_TRUE(program.WaitForSearchToClose(devicesFound));
    EXPECT_EQ(devicesFound, "Device(s) found : 2");
    EXPECT_GE(program.SearchState().portsTried, 1);  // it began on COM1
    EXPECT_EQ(program.form->Session().Comm().KSCommPort, "COM10");
    EXPECT_TRUE(program.form->Session().Comm().Connected);
    EXPECT_TRUE(com1.NothingWritten());
}

// A bus at the second of the two baud rates its device list offers.
TEST(ProgramOnDemoBus, TheSearchFindsABusAtTheSecondComSetOfTheDeviceList) {
    TSimulatedBus bus;
    QTemporaryDir scenario;
    const QString path = scenario.filePath(QStringLiteral("fast-bus.json"));
    QFile json(path);
    ASSERT_TRUE(json.open(QIODevice::WriteOnly));
    json.write(R"({"baud": 2400, "ports": [{"name": "COM7", "echo": true}],
                   "stations": [{"name": "Fast boiler", "address": 1}]})");
    json.close();
    ASSERT_TRUE(bus.Start(path));
    QFile list(bus.Files() + "/devicelist.ini");
    ASSERT_TRUE(list.open(QIODevice::ReadOnly));
    QString text = QString::fromLatin1(list.readAll());
    list.close();
    text.replace(QRegularExpression("SupportedComSets=[^\r\n]*"),
                 QStringLiteral("SupportedComSets=0:1200;0:2400;"));
    ASSERT_TRUE(list.open(QIODevice::WriteOnly | QIODevice::Truncate));
    list.write(text.toLatin1());
    list.close();

    TProgram program(bus.Files());
    program.form->Start();
    QString devicesFound;
    ASSERT_TRUE(program.WaitForSearchToClose(devicesFound));
    EXPECT_EQ(devicesFound, "Device(s) found : 1");
    EXPECT_EQ(program.SearchState().ComSetList, (TComSetList{{false, 1200}, {false, 2400}}));
    EXPECT_EQ(program.form->Session().Comm().Baudrate, 2400);
    EXPECT_TRUE(program.form->Session().Comm().Connected);
}

// A scenario file in `folder` with one station at 100 on COM7 and the given extra keys.
QString WriteOneStationBus(const QTemporaryDir& folder, const QByteArray& stationKeys) {
    const QString path = folder.filePath(QStringLiteral("one-station.json"));
    QFile json(path);
    if (!json.open(QIODevice::WriteOnly))
        return {};
    json.write(R"({"baud": 9600, "ports": [{"name": "COM7", "echo": true}], "stations": [{)" +
               QByteArray(R"("name": "Room unit", "address": 100)") + stationKeys + "}]}");
    return path;
}

// A list file whose checksum line reads 0000 cannot confirm its device: communication
// stops with an error and the device stays unconfirmed.
TEST(ProgramOnDemoBus, AListFileWithChecksum0000StopsTheCommunication) {
    TSimulatedBus bus;
    QTemporaryDir scenario;
    ASSERT_TRUE(bus.Start(WriteOneStationBus(scenario, R"(, "list_checksum": "0000")")));
    TProgram program(bus.Files());
    program.boxes.Answer(mrOk);
    program.form->Start();
    ASSERT_TRUE(WaitUntil([&] { return !program.boxes.Shown.isEmpty(); }, kSearchMs + kConfirmMs));
    const QString error = program.boxes.Shown.first();
    EXPECT_TRUE(error.startsWith(GetLanguageText(QStringLiteral("Msg_Error_Checksum"))))
        << error.toStdString();
    EXPECT_TRUE(error.endsWith(GetLanguageText(QStringLiteral("Msg_Communication_Stop"))));
    EXPECT_TRUE(WaitUntil([&] { return !program.form->Session().Comm().Connected; }, 5'000));
    EXPECT_FALSE(program.Devices()[kRoomUnit].ChecksumChecked);
}

// In the editor a list file for other firmware is asked about: No stops the communication
// and leaves the device unconfirmed, Yes confirms it, and while the communication runs the
// same pair is not asked again.
TEST(ProgramOnDemoBus, AListFileThatDiffersIsAskedInTheEditorNoStopsYesConfirmsOnce) {
    TSimulatedBus bus;
    QTemporaryDir scenario;
    ASSERT_TRUE(bus.Start(WriteOneStationBus(scenario, R"(, "list_checksum": "differs")")));
    TProgram program(bus.Files());
    program.form->Life().User = TCurrentUser{QStringLiteral("Editor"), 4, true};
    TKSCommunication& comm = program.form->Session().Comm();
    const auto confirmed = [&] { return program.Devices()[kRoomUnit].ChecksumChecked; };

    program.boxes.Answer(mrNo);
    program.form->Start();
    ASSERT_TRUE(WaitUntil([&] { return !program.boxes.Shown.isEmpty(); }, kSearchMs + kConfirmMs));
    EXPECT_TRUE(program.boxes.Shown.first().startsWith(GetLanguageText("Msg_Wrong_Checksum")));
    EXPECT_TRUE(WaitUntil([&] { return !comm.Connected; }, 5'000));
    EXPECT_FALSE(confirmed());

    program.boxes.Answer(mrYes);
    program.Action("StartAction").trigger();
    ASSERT_TRUE(WaitUntil(confirmed, kSearchMs + kConfirmMs));
    EXPECT_EQ(program.boxes.Shown.size(), 2);

    WaitUntil([] { return false; }, 3'000);  // thirty update runs check the devices again
    EXPECT_TRUE(confirmed());
    EXPECT_EQ(program.boxes.Shown.size(), 2);
}

TEST(ProgramOnDemoBus, ABusWithoutControllersEndsWithNoDeviceFound) {
    TSimulatedBus bus;
    QTemporaryDir scenario;
    WriteDemoFiles(bus.Files());  // devices listed, none on the line
    ASSERT_TRUE(bus.Start(WriteEmptyBus(scenario)));
    TProgram program(bus.Files());
    program.form->Start();
    ASSERT_TRUE(WaitUntil([&] { return !program.SearchState().searching; }, kSearchMs * 2));
    EXPECT_EQ(program.SearchState().ComState, NODEVFOUND);
    EXPECT_EQ(program.SearchLabel("LabelStatus"), "Status: No device(s) found");
    EXPECT_TRUE(program.Search().isVisible());
    EXPECT_FALSE(program.form->Session().Comm().Connected);
    EXPECT_EQ(program.Search().findChild<QPushButton*>("ButtonCancelStart")->text(), "Start");
}

TEST(ProgramOnDemoBus, WithoutAPortItWaitsAndSearchesOnceTheSimulatorAppears) {
    TSimulatedBus bus;
    WriteDemoFiles(bus.Files());
    TProgram program(bus.Files());
    program.form->Start();
    if (!program.SearchState().Ports().ShowsNoPortsFound())
        GTEST_SKIP() << "this machine has a serial port of its own";
    EXPECT_FALSE(program.SearchState().searching);
    EXPECT_EQ(program.SearchLabel("LabelDevicesFound"), "Connect usb device");
    EXPECT_TRUE(program.SearchState().RefreshComportTimer().Enabled());

    ASSERT_TRUE(bus.Start(QStringLiteral("demo")));
    ASSERT_TRUE(WaitUntil([&] { return program.SearchState().searching; }, 5'000));
    QString devicesFound;
    ASSERT_TRUE(program.WaitForSearchToClose(devicesFound));
    EXPECT_EQ(devicesFound, "Device(s) found : 2");
    EXPECT_TRUE(program.WaitForBothConfirmed());
}

TEST(ProgramOnDemoBus, ARemoteLinkThatDoesNotExistIsSaidOnceAndNothingIsSearched) {
    TSimulatedBus bus;
    ASSERT_TRUE(bus.Start(QStringLiteral("demo")));
    QFile server(bus.Files() + "/server.ini");
    ASSERT_TRUE(server.open(QIODevice::WriteOnly));
    server.write("[Server]\r\nID=ABCDEFGHIJKL\r\n");  // asks for the IP link library
    server.close();
    TProgram program(bus.Files());
    program.form->Start();
    ASSERT_EQ(program.boxes.Shown.size(), 1);
    EXPECT_TRUE(program.boxes.Shown.first().startsWith("Msg_Library_Not_Loaded\n"));
    EXPECT_TRUE(program.boxes.Shown.first().contains("librelayon2ip.so"));
    EXPECT_FALSE(program.SearchState().searching);
    EXPECT_EQ(program.SearchLabel("LabelDevicesFound"), "Connect usb device");
    EXPECT_FALSE(program.form->Session().Comm().Connected);
}

TEST(ProgramOnDemoBus, TheProgramSavesItsScreenshotOnceTheDevicesAreConfirmed) {
    TSimulatedBus bus;
    ASSERT_TRUE(bus.Start(QStringLiteral("demo")));
    QTemporaryDir out;
    const QString png = out.filePath(QStringLiteral("orvane.png"));
    QProcess orvane;
    orvane.setProcessEnvironment(OffscreenEnvironment());
    orvane.start(QStringLiteral(ORVANE_PROGRAM),
                 {"--data-dir", bus.Files(), "--screenshot", png, "--quit-after", "120"});
    ASSERT_TRUE(orvane.waitForFinished(150'000));
    EXPECT_EQ(orvane.exitCode(), 0) << orvane.readAllStandardError().toStdString();
    EXPECT_TRUE(orvane.readAllStandardOutput().contains("orvane: screenshot"));
    const QImage picture(png);
    EXPECT_FALSE(picture.isNull());
}

// A program without its language files stops at a box before its own loop runs; the time
// limit still ends it, and with the failure's status.
TEST(ProgramOptions, TheTimeLimitEndsARunHeldByABoxAtStart) {
    QTemporaryDir folder;
    for (const QString& file : {QStringLiteral(ORVANE_PROGRAM), QStringLiteral(BUSLINK_LIBRARY)})
        ASSERT_TRUE(QFile::copy(file, folder.filePath(QFileInfo(file).fileName())));
    QProcess orvane;
    orvane.setProcessEnvironment(OffscreenEnvironment());
    orvane.start(folder.filePath(QFileInfo(QStringLiteral(ORVANE_PROGRAM)).fileName()),
                 {"--screenshot", folder.filePath("orvane.png"), "--quit-after", "2"});
    ASSERT_TRUE(orvane.waitForFinished(60'000));
    EXPECT_EQ(orvane.exitCode(), 1);
    EXPECT_TRUE(orvane.readAllStandardError().contains("not confirmed in time"));
}

// Started as from the desktop, with a project and no picture to take: the splash shows
// while the project opens, and the program runs until its time is up.
TEST(ProgramOptions, AProgramStartedWithAProjectShowsItsSplashAndRuns) {
    TSimulatedBus bus;
    ASSERT_TRUE(bus.Start(QStringLiteral("demo")));
    const QString project = CopyDemoProject(bus.Files() + QStringLiteral("/Projects"));
    QProcess orvane;
    orvane.setProcessEnvironment(OffscreenEnvironment());
    orvane.start(QStringLiteral(ORVANE_PROGRAM), {"--data-dir", bus.Files(), "--quit-after", "10", project});
    ASSERT_TRUE(orvane.waitForFinished(60'000));
    EXPECT_EQ(orvane.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(orvane.exitCode(), 0) << orvane.readAllStandardError().toStdString();
}

TEST(ProgramOptions, AnUnknownOptionEndsTheProgramWithStatus2) {
    QProcess orvane;
    orvane.setProcessEnvironment(OffscreenEnvironment());
    orvane.start(QStringLiteral(ORVANE_PROGRAM), {"--no-such-option"});
    ASSERT_TRUE(orvane.waitForFinished(30'000));
    EXPECT_EQ(orvane.exitCode(), 2);
}

}  // namespace
}  // namespace orvane::testing

// The communication object: creating, connecting to the right port, the protocol switch
// and command frames.
#include "SessionFixture.h"
#include "bus/CommunicationSettings.h"

namespace orvane::testing {
namespace {

using CommunicationTest = SessionTest;

// Drops the per-address phcDeviceInformationClear lines so the remaining calls can be compared as
// one exact ordered list.
QStringList WithoutIdentityClears(const QStringList& calls) {
    QStringList kept;
    for (const QString& call : calls) {
        if (!call.startsWith(QLatin1String("phcDeviceInformationClear")))
            kept << call;
    }
    return kept;
}

TEST_F(CommunicationTest, CreateGivesInitialValuesAndTheLibraryItsActiveTime) {
    // The fixture's setup has already called phcActiveTime once with 8, before Create runs.
    EXPECT_EQ(bus.CallsNamed("phcActiveTime"), QStringList{"phcActiveTime 8"});
    TKSCommunication& comm = Comm();
    // Create resets the object to its defaults: bus protocol, own address 14, 32-byte frames,
    // activeMaster 255, baud rate 0, no port name and not connected.
    comm.Create();
    EXPECT_EQ(comm.CommunicationProtocol, kBusProtocol);
    EXPECT_EQ(comm.mmpMYA, 14);
    EXPECT_EQ(comm.MaxFrameLength, 32);
    EXPECT_EQ(comm.activeMaster, 255);
    EXPECT_EQ(comm.Baudrate, 0);
    EXPECT_TRUE(comm.KSCommPort.isEmpty());
    EXPECT_FALSE(comm.Connected);
}

TEST_F(CommunicationTest, ConnectSetsUpTheLibraryInOrderAndOpensTheNamedPort) {
    bus.ClearCalls();
    ASSERT_TRUE(Comm().Connect());
    const QStringList calls = bus.Calls();
    // The first 256 calls of a Connect are all device-information clears, made before any other
    // setup call.
    EXPECT_EQ(calls.mid(0, 256).filter("phcDeviceInformationClear").size(), 256);
    // After the clears the order is fixed: go offline, register both callbacks, then address,
    // protocol, echo, baud rate, active time, frame length and fast connect, and only then probe
    // and open the port; here the probe answers at index 39, which is the one opened.
    EXPECT_EQ(WithoutIdentityClears(calls),
              (QStringList{"phcOffline", "phcRegisterRxCallback 1", "phcRegisterStatusCallback 1",
                           "phcAddress 14", "ksSetProtocol 1", "phcConnectTxToRx 0",
                           "phcBaudrate 1200", "phcActiveTime 80", "ksCacheMaxFrameLength 32",
                           "phcFastConnect 0", "phcPortAvailable 39", "phcOnline 39"}));
    EXPECT_TRUE(Comm().Connected);

    bus.ClearCalls();
    // A second Connect on a connected object returns true without making any library call.
    EXPECT_TRUE(Comm().Connect());  // already connected: nothing touched
    EXPECT_TRUE(bus.Calls().isEmpty());
}

TEST_F(CommunicationTest, APortOpensOnlyWhenItsNameMatchesAndItIsFree) {
    struct {
        const char* port;
        int opened;  // phcOnline index, -1 none
    } cases[] = {
        {"COM10", 42},    {"com10", 42},   {"COM1", -1},  // COM1 busy: not COM10
        {"COM3 [in", 35}, {"A1B2C3D4", 0}, {"a1b2c3d4", 0}, {"A1B2", -1}, {"", -1}, {"COM40", -1},
    };
    // Scripted probe answers, index to result and text; the cases show the name matches
    // case-insensitively, a device description's name ends at its colon, a requested name is cut
    // at its first space ("COM3 [in" opens COM3), a partial name like "A1B2" does not match, and
    // the index answering 2 is never opened.
    bus.Ports = {{0, {1, "A1B2C3D4: RL-Bus-to-USB device 0"}},
                 {33, {2, "COM1 [in use]"}},
                 {35, {1, "COM3"}},
                 {42, {1, "COM10"}}};
    // Each case starts from a disconnected object with fresh call and trace records, so the
    // phcOnline and trace counts belong to that case alone.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.port);
        Comm().Disconnect();
        Comm().KSCommPort = QLatin1String(c.port);
        bus.ClearCalls();
        trace.Clear();
        EXPECT_TRUE(Comm().Connect());
        // Connect still reports success and Connected is set when no port matches; the miss shows
        // only through NoMatchingPort and one "Connect: no matching port" trace line.
        EXPECT_TRUE(Comm().Connected);  // the search gives a silent connection up
        const QStringList online = bus.CallsNamed("phcOnline");
        EXPECT_EQ(online, c.opened < 0 ? QStringList{}
                                       : QStringList{QStringLiteral("phcOnline %1").arg(c.opened)});
        EXPECT_EQ(State().NoMatchingPort, c.opened < 0);
        EXPECT_EQ(trace.Count("Connect: no matching port"), c.opened < 0 ? 1 : 0);
        // Ports are always opened by index, never through phcOnlineByName.
        EXPECT_TRUE(bus.CallsNamed("phcOnlineByName").isEmpty());
    }
}

// Point-to-point skips the phcPortAvailable probe, opens index 0 directly and sets library
// protocol 0 instead of 1.
TEST_F(CommunicationTest, PointToPointFindsItsPortItself) {
    Comm().CommunicationProtocol = kPointToPointProtocol;
    bus.ClearCalls();
    ASSERT_TRUE(Comm().Connect());
    EXPECT_EQ(bus.CallsNamed("phcOnline"), QStringList{"phcOnline 0"});
    EXPECT_TRUE(bus.CallsNamed("phcPortAvailable").isEmpty());
    EXPECT_EQ(bus.CallsNamed("ksSetProtocol"), QStringList{"ksSetProtocol 0"});
}

TEST_F(CommunicationTest, SetProtocolReconnectsAConnectedObjectAndSetsTheCheckInterval) {
    struct {
        bool connected;
        int to;
        bool fastConnect;
        int interval;
        bool reconnected;
    } cases[] = {
        {true, kPointToPointProtocol, false, 1'000, true},
        {false, kPointToPointProtocol, false, 1'000, false},
        {true, kBusProtocol, false, 30'000, false},
        {true, kBusProtocol, true, 10'000, false},
    };
    for (const auto& c : cases) {
        // Labels the case by target protocol and connection state combined into one number.
        SCOPED_TRACE(c.to * 10 + c.connected);
        Comm().Disconnect();
        Comm().CommunicationProtocol = kBusProtocol;
        Comm().FastConnectEnabledRuntime = c.fastConnect;
        if (c.connected)
            Comm().Connect();
        // Set beforehand so the test can see whether SetProtocol clears it.
        Comm().Performing_Bus_Init = true;
        bus.ClearCalls();
        const int redraws = host.Redraws;
        // Expected: switching to point-to-point sets a 1000 ms check interval, reconnects with one
        // phcOnline when connected, clears Performing_Bus_Init and redraws the host; staying on
        // the bus gives 30000 ms, or 10000 ms with fast connect, with no reconnect.
        Comm().SetProtocol(c.to);
        EXPECT_EQ(session->CheckCommunicationTimer().Interval(), c.interval);
        EXPECT_EQ(Comm().Connected, c.connected);
        EXPECT_EQ(bus.CallsNamed("phcOnline").size(), c.reconnected ? 1 : 0);
        const bool pointToPoint = c.to == kPointToPointProtocol;
        EXPECT_EQ(Comm().Performing_Bus_Init, !pointToPoint);
        EXPECT_EQ(host.Redraws > redraws, pointToPoint);
    }
}

TEST_F(CommunicationTest, CommandFramesGoToTheFrontAndBadArgumentsAreRefused) {
    // Seventy bytes whose first two are 7 and 8, the rest zero, so lengths up to 65 and beyond the
    // limit can be tried.
    const std::uint8_t data[70] = {7, 8};
    struct {
        const std::uint8_t* data;
        int len;
        bool sent;
    } cases[] = {
        {nullptr, 0, true}, {data, 2, true},   {data, 64, true},
        {data, 65, false},  {data, -1, false}, {nullptr, 2, false},
    };
    // Lengths 0 to 64 are sent, a null pointer only with length 0; 65, a negative length, or a
    // null pointer with a nonzero length are refused and schedule nothing.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.len);
        bus.ClearCalls();
        EXPECT_EQ(Comm().sendCommandFrame(3, 0x5A, c.data, c.len), c.sent);
        const std::vector<TSentFrame> frames = bus.ScheduledFrames();
        ASSERT_EQ(frames.size(), c.sent ? 1u : 0u);
        if (!c.sent)
            continue;
        // A command goes out as a scheduled frame with priority 1, from our address 14 to the
        // given station, as object 0x27.
        EXPECT_EQ(frames[0].Priority, 1u);
        EXPECT_EQ(frames[0].DA, 3u);
        EXPECT_EQ(frames[0].SA, 14u);
        EXPECT_EQ(frames[0].OBJ, 0x27u);
        // The payload is the command byte followed by the data, so a length of 2 gives 3 bytes:
        // 0x5A, 7, 8.
        ASSERT_EQ(frames[0].Data.size(), static_cast<std::size_t>(c.len + 1));
        EXPECT_EQ(frames[0].Data[0], 0x5A);
        if (c.len >= 2) {
            EXPECT_EQ(frames[0].Data[1], 7);
        }
    }
}

// One communication object takes every case in turn; case three gets "Com1" back after case two
// set COM7, so each read resets every field, not only those present in the file.
TEST_F(CommunicationTest, SettingsFromTheIniFileWithTheirReplacements) {
    struct {
        const char* ini;
        QString port;
        int mya, settable, baud, active;
        bool txToRx, fastConnect;
    } cases[] = {
        {"", "Com1", 14, 100, 1200, 80, false, false},
        {"[Communication]\nComPortName=COM7\nMYA=13\nSetDeviceAddr=0\nBaudrate=0\n"
         "ActiveTime=0\nConnectTxToRx=1\nFastConnectEnabled=1\n",
         "COM7", 13, 100, 1200, 80, true, true},
        {"[Communication]\nSetDeviceAddr=7\nBaudrate=9600\nActiveTime=20\n"
         "FastConnectEnabled=True\nFastConnectAddress=3\n",
         "Com1", 14, 7, 9600, 20, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ini);
        TIniFile ini;
        ini.LoadFromText(QString::fromLatin1(c.ini));
        // Expected replacements: an empty file gives Com1, address 14, settable address 100, 1200
        // baud and active time 80; zeros for SetDeviceAddr, Baudrate and ActiveTime fall back to
        // those same values while MYA=13 is kept; FastConnectEnabled=1 enables both flags, and
        // case three, written "True" with a FastConnectAddress, leaves them off.
        ReadCommunicationSettings(ini, Comm());
        EXPECT_EQ(Comm().KSCommPort, c.port);
        EXPECT_EQ(Comm().mmpMYA, c.mya);
        EXPECT_EQ(Comm().SetDeviceAddr, c.settable);
        EXPECT_EQ(Comm().Baudrate, c.baud);
        EXPECT_EQ(Comm().ActiveTime, c.active);
        EXPECT_EQ(Comm().ConnectTxToRx, c.txToRx);
        EXPECT_EQ(Comm().FastConnectEnabledIni, c.fastConnect);
        EXPECT_EQ(Comm().FastConnectEnabledRuntime, c.fastConnect);
    }
}

class NoLibraryTest : public SessionTest {
protected:
    // Builds the session fixture with false, which the test below treats as a session without a
    // loaded bus library.
    NoLibraryTest() : SessionTest(false) {}
};

// Without a library the protocol falls back to point-to-point, Connect fails, and starting
// communication leaves it disconnected, enables Start and shows Msg_Com_Closed in the first panel.
TEST_F(NoLibraryTest, NothingConnectsAndTheProtocolIsPointToPoint) {
    EXPECT_EQ(Comm().CommunicationProtocol, kPointToPointProtocol);
    EXPECT_FALSE(Comm().Connect());
    session->StartCommunication();
    EXPECT_FALSE(Comm().Connected);
    EXPECT_TRUE(host.StartEnabled);
    EXPECT_EQ(host.Panels.Panel0, "Msg_Com_Closed");
}

}  // namespace
}  // namespace orvane::testing

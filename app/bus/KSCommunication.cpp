/*
 * Implements the communication object's life cycle on the bus library. Create resets every field
 * and, with a loaded library, sets the initial token time. Connect pushes all settings to the
 * library in a fixed order before it opens a port, and SetProtocol reconnects through Disconnect
 * and Connect. To open a port, a COM name is tried first; otherwise an FTDI serial number is
 * matched against the library's lower port indices. sendCommandFrame builds a command frame in a
 * fixed buffer and schedules it.
 */
#include "bus/KSCommunication.h"

#include "bus/BusObjects.h"
#include "bus/PortNames.h"
#include "platform/DebugTrace.h"

#include <algorithm>
#include <array>

namespace orvane {

namespace {

constexpr int kInitialActiveTime = 8;
constexpr int kMaxCommandData = 64;
constexpr int kBusCheckIntervalMs = 30'000;
constexpr int kFastConnectCheckIntervalMs = 10'000;
constexpr int kPointToPointCheckIntervalMs = 1'000;

}  // namespace

TKSCommunication::TKSCommunication(TBusLibrary& library, TSessionState& state,
                                   TKSCommunicationOwner& owner)
    : library_(library), state_(state), owner_(owner) {
    Create();
}

void TKSCommunication::Create() {
    // The bus protocol needs the library, so without it the object starts in point-to-point mode.
    CommunicationProtocol = library_.Loaded() ? kBusProtocol : kPointToPointProtocol;
    KSCommPort.clear();
    mmpMYA = 14;
    CommunicationError.clear();
    Connected = false;
    Performing_Bus_Init = false;
    Baudrate = 0;
    ActiveTime = 0;
    MaxFrameLength = 32;
    activeMaster = 255;
    Bus_Init_Finished = false;
    FrameTimeouts = 0;
    FastConnectEnabledIni = false;
    FastConnectEnabledRuntime = false;
    SetDeviceAddr = 0;
    ConnectTxToRx = false;
    LastDataReceived = 0;
    IndicateReadOk = false;
    if (library_.Loaded())
        library_.phcActiveTime(kInitialActiveTime);
}

bool TKSCommunication::Connect() {
    if (!library_.Loaded()) {
        Connected = false;
        return false;
    }
    if (Connected)
        return true;
    // Station data, the bus init flags and the last-data time are cleared first, so a reconnect
    // starts without the previous connection's state.
    library_.ClearAllDeviceInformation();
    Bus_Init_Finished = false;
    LastDataReceived = 0;
    IndicateReadOk = false;
    try {
        // Going offline first ends any previous worker before the owner is told a connection
        // starts and the callbacks are registered. All settings reach the library before phcOnline
        // is called.
        library_.phcOffline();
        owner_.ConnectionStarting();
        owner_.RegisterCallbacks();
        library_.phcAddress(mmpMYA);
        library_.ksSetProtocol(CommunicationProtocol);
        library_.phcConnectTxToRx(ConnectTxToRx ? 1 : 0);
        library_.phcBaudrate(Baudrate);
        library_.phcActiveTime(ActiveTime);
        library_.ksCacheMaxFrameLength(MaxFrameLength);
        library_.phcFastConnect(FastConnectEnabledRuntime ? 1 : 0);
        bool opened = true;
        // A bus connection opens only a port that matches the name. The point-to-point protocol
        // goes online with index 0.
        if (CommunicationProtocol != kPointToPointProtocol)
            opened = OpenNamedPort();
        else
            library_.phcOnline(0);  // the point-to-point protocol finds its port itself
        // An unmatched port still leaves Connected true below; only an exception from the library
        // makes Connect fail.
        state_.NoMatchingPort = !opened;
        if (!opened)
            DebugTrace(QStringLiteral("Connect: no matching port"));
    } catch (...) {
        Connected = false;
        return false;
    }
    Connected = true;
    return true;
}

bool TKSCommunication::OpenNamedPort() {
    const QString name = PortNameOf(KSCommPort);
    if (const std::optional<int> com = ComNumberOf(name)) {
        // COM numbers map above the FTDI indices, so COMn is library port kFirstComIndex + n. A
        // port is opened only when the library reports it as available (1).
        const std::uint32_t index = kFirstComIndex + *com;
        std::array<char, kPortTextSize> text{};
        if (library_.phcPortAvailable(index, text.data()) != 1)
            return false;
        library_.phcOnline(index);
        return true;
    }
    return OpenFtdiBySerial(name);
}

bool TKSCommunication::OpenFtdiBySerial(const QString& serial) {
    if (serial.isEmpty())
        return false;
    // Every index below kFirstComIndex is probed, and the first available port whose text matches
    // the serial is opened.
    for (std::uint32_t index = 0; index < kFirstComIndex; ++index) {
        std::array<char, kPortTextSize> text{};
        if (library_.phcPortAvailable(index, text.data()) != 1)
            continue;
        // The terminator is forced here in case the library filled the whole buffer.
        text.back() = '\0';
        if (SamePort(QString::fromLatin1(text.data()), serial)) {
            library_.phcOnline(index);
            return true;
        }
    }
    return false;
}

bool TKSCommunication::Disconnect() {
    try {
        // When going offline raises, Connected keeps its old value.
        library_.phcOffline();
    } catch (...) {
        return false;
    }
    Connected = false;
    return true;
}

TMonotonicMs TKSCommunication::GetDateTimeLastFrameReceived() const {
    return state_.LastFrameTime;
}

void TKSCommunication::SetProtocol(int NewProtocol) {
    if (NewProtocol != CommunicationProtocol) {
        // The protocol is stored before Disconnect so that the reconnect uses it. An object that
        // was not connected only goes offline.
        CommunicationProtocol = NewProtocol;
        const bool wasConnected = Connected;
        Disconnect();
        if (wasConnected)
            Connect();
    }
    // The check interval is set even when the protocol did not change. Only the point-to-point
    // branch also clears the bus init flag and redraws the indicator.
    if (CommunicationProtocol != kPointToPointProtocol) {
        owner_.SetCheckCommunicationInterval(BusCheckInterval());
        return;
    }
    owner_.SetCheckCommunicationInterval(kPointToPointCheckIntervalMs);
    Performing_Bus_Init = false;
    owner_.RedrawIndicator();
}

int TKSCommunication::BusCheckInterval() const {
    return FastConnectEnabledRuntime ? kFastConnectCheckIntervalMs : kBusCheckIntervalMs;
}

bool TKSCommunication::sendCommandFrame(int da, std::uint8_t command, const std::uint8_t* data,
                                        int len) {
    if (len < 0 || (len > 0 && data == nullptr)) {
        DebugTrace(QStringLiteral("sendCommandFrame: bad length or no data"));
        return false;
    }
    if (len > kMaxCommandData)
        return false;
    // The buffer holds the command byte plus up to 64 data bytes. A len of 0 sends the command
    // byte alone and copies nothing from data.
    std::array<std::uint8_t, kMaxCommandData + 1> frame{};
    frame[0] = command;
    std::copy(data, data + len, frame.begin() + 1);
    // The frame length counts the command byte, so 3 data bytes give a length of 4. A nonzero
    // answer from the library counts as scheduled.
    return library_.phcScheduleFrame(0, 1, da, mmpMYA, obj::kCommand, len + 1, frame.data()) != 0;
}

}  // namespace orvane

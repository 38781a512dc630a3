// The communication object: the connection settings (port, own bus address, protocol,
// baud rate, token holding time, frame length, loopback, fast connect), the connection
// state the callbacks keep up to date, and the operations that connect and disconnect.
// One instance lives as long as the session; a communication restart gives it its initial
// values again (Create) while the library is reloaded.
//
// Threads: the settings and Connected belong to the GUI thread. The fields the library's
// callbacks write on the worker (Performing_Bus_Init, activeMaster, Bus_Init_Finished,
// FrameTimeouts, WriteErrors, LastDataReceived) are atomics.
#pragma once

#include "bus/BusLibrary.h"
#include "bus/SessionState.h"

#include <QString>
#include <atomic>
#include <cstdint>

namespace orvane {

inline constexpr int kBusProtocol = 1;
inline constexpr int kPointToPointProtocol = 0;

// What the communication object needs from the session that owns it.
class TKSCommunicationOwner {
public:
    virtual ~TKSCommunicationOwner() = default;
    // A connection is about to start (the previous worker has ended): queued work of the
    // old one is stale, the token and the automatic cache clear start afresh.
    virtual void ConnectionStarting() = 0;
    // Registers the receive and status callbacks with the library.
    virtual void RegisterCallbacks() = 0;
    virtual void SetCheckCommunicationInterval(int milliseconds) = 0;
    virtual void RedrawIndicator() = 0;
};

class TKSCommunication {
public:
    TKSCommunication(TBusLibrary& library, TSessionState& state, TKSCommunicationOwner& owner);

    int CommunicationProtocol = kPointToPointProtocol;  // 1 bus, 0 point-to-point
    QString KSCommPort;                                 // COM name or FTDI serial number
    std::uint8_t mmpMYA = 14;                           // the PC's own bus address
    QString CommunicationError;                         // never set by the program
    bool Connected = false;
    std::atomic<bool> Performing_Bus_Init{false};
    int Baudrate = 0;
    std::uint8_t ActiveTime = 0;  // token holding time, 100 ms units
    std::uint8_t MaxFrameLength = 32;
    std::atomic<int> activeMaster{255};
    std::atomic<bool> Bus_Init_Finished{false};
    std::atomic<int> FrameTimeouts{0};  // frame time-outs while the PC held the token
    std::atomic<int> WriteErrors{0};    // NACKs to the PC's write frames, writes given up
    bool FastConnectEnabledIni = false;
    bool FastConnectEnabledRuntime = false;
    int SetDeviceAddr = 0;  // the selectable device address
    bool ConnectTxToRx = false;
    std::atomic<TMonotonicMs> LastDataReceived{0};  // last frame of another station; 0: none
    bool IndicateReadOk = false;

    // Gives every field its initial value (protocol 1 with a library, 0 without) and sets
    // the library's token holding time to 8.
    void Create();

    // Connects with the current settings: true when connected. Already connected: true
    // without touching the library. A COM name opens exactly that port when it is free, an
    // FTDI serial number the adapter with that serial; when no port matches the connection
    // still counts as made (the search gives it up when no frames come), the trace says
    // "Connect: no matching port" and the session shows it in panel 0's hint.
    bool Connect();
    // Stops the connection (its worker is joined). False only if that raised.
    bool Disconnect();
    int GetProtocol() const { return CommunicationProtocol; }
    // Monotonic time of the last frame seen on the bus, 0 for none.
    TMonotonicMs GetDateTimeLastFrameReceived() const;
    // Switches the protocol (reconnecting a connected object) and sets the communication
    // check interval: 30,000 ms for the bus (10,000 ms with fast connect), 1,000 ms for the
    // point-to-point protocol.
    void SetProtocol(int NewProtocol);
    // The communication check interval on the bus: 10,000 ms with fast connect, else 30,000.
    int BusCheckInterval() const;
    // Queues a _COMMAND frame (0x27) at the front of the transmit queue: the command byte,
    // then `len` bytes of `data`, from mmpMYA to `da`. Refuses a negative length, missing
    // data and more than 64 data bytes (false).
    bool sendCommandFrame(int da, std::uint8_t command, const std::uint8_t* data, int len);

private:
    // Opens the port KSCommPort names; false when none matches or it is not free.
    bool OpenNamedPort();
    bool OpenFtdiBySerial(const QString& serial);

    TBusLibrary& library_;
    TSessionState& state_;
    TKSCommunicationOwner& owner_;
};

}  // namespace orvane

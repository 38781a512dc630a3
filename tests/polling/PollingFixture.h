// The update cycle over a real bus session on virtual time, with the recording fake
// library and a scripted cache underneath, recording message boxes and sinks, and a
// main window that lends its lists and records what the cycle asks of it.
#pragma once

#include "../bus/SessionFixture.h"
#include "../devices/DeviceTestHost.h"
#include "ScriptedCache.h"
#include "platform/MessageBoxes.h"
#include "polling/UpdateCycle.h"
#include "polling/WatchStatus.h"
#include "watches/WatchTypes.h"

#include <memory>

namespace orvane::testing {

// The session's host, which hands the reset of the watches to the cycle.
class TCycleSessionHost : public TRecordingHost {
public:
    // The rig sets OnReset to the cycle's own reset, so a session reset also resets the watches'
    // communication state.
    void ResetWatchCommunicationState() override {
        TRecordingHost::ResetWatchCommunicationState();
        if (OnReset)
            OnReset();
    }
    std::function<void()> OnReset;
};

// The chart is always visible. A series counts as ticked only if its name is in Ticked, and points
// are logged as "name|axis|value" without their time.
class TRecordingChart : public TChartSink {
public:
    bool Maximised() override { return IsMaximised; }
    bool Visible() override { return true; }
    bool SeriesTicked(const QString& name) override { return Ticked.contains(name); }
    int ReadXWatchesCount() override { return Count; }
    void AddPoint(const QString& name, int axis, double value, const QDateTime&) override {
        Points << QStringLiteral("%1|%2|%3").arg(name).arg(axis).arg(value);
    }
    bool IsMaximised = false;
    QStringList Ticked;
    int Count = 0;
    QStringList Points;
};

// Counts value updates and settings passes per call, without telling elements apart.
class TRecordingElements : public TElementSink {
public:
    void UpdateValue(TWatchModel&) override { ++Updates; }
    void ProcessNewSettings(TWatchModel&) override { ++Settings; }
    int Updates = 0;
    int Settings = 0;
};

// The bus address every AddWatch record uses, and the device that Start confirms.
inline constexpr std::uint32_t kDevice = 1;

inline TMemoryRange Ram(std::uint32_t address, int length = 1, std::uint32_t device = kDevice) {
    return {kMemoryRam, device, address, length};
}

// The session, bus and cycle are declared last, so they are destroyed before the clock, fake,
// cache, lists and sinks they reference.
struct TPollingRig : public TPollingHost {
    TPollingRig() {
        auto waiter = std::make_unique<TVirtualWaiter>(clock);
        TSessionSeams seams{&clock, timers.Factory(), std::move(waiter)};
        session = std::make_unique<TBusSession>(
            std::make_unique<TScriptedCacheSource>(fake, cache),
            TSessionData{devices, global, active, passive}, sessionHost, std::move(seams));
        session->Comm().KSCommPort = QStringLiteral("COM7");
        session->Comm().Baudrate = 9600;
        // Registers COM7 in the fake's port table so the session can open the port named above.
        fake.Ports[kFirstComIndex + 7] = {1, QStringLiteral("COM7")};
        bus = std::make_unique<TSessionPollingBus>(*session);
        // The cycle gets the element and chart sinks; the other two sinks are null.
        cycle = std::make_unique<TUpdateCycle>(*bus, *this, devices, active, passive, clock,
                                               TPollingSinks{&elements, nullptr, &chart, nullptr});
        sessionHost.OnReset = [this] { cycle->ResetWatchCommunicationState(); };
        sessionHost.DevicesCheck = true;
    }

    // Connected with the bus protocol and device 1 confirmed.
    void Start() {
        session->Comm().CommunicationProtocol = kBusProtocol;
        session->StartCommunication();
        // Event 11 from the fake is processed as queued work before the device is marked as
        // checksum-checked.
        fake.Event(11);
        session->ProcessQueuedWork();
        devices[kDevice].ChecksumChecked = true;
    }

    // The watch is numbered from the count so far, so the nth watch gets reference Wn, id n and
    // "Watch n". It starts found and with its address loaded.
    TWatchModel& AddWatch(const QString& type, std::uint32_t address, int length = 1) {
        auto watch = std::make_unique<TWatchModel>();
        TSetData& record = watch->DataRecord;
        record.WatchType = type;
        record.Reference = QStringLiteral("W%1").arg(owned.size() + 1);
        record.WatchID = static_cast<int>(owned.size()) + 1;
        record.Description = QStringLiteral("Watch %1").arg(owned.size() + 1);
        record.Address = address;
        record.ArrayLength = length;
        record.BusAddress = kDevice;
        record.Found = true;
        watch->AddressLoaded = true;
        (IsActiveWatchType(type) ? active : passive).append(watch.get());
        owned.push_back(std::move(watch));
        return *owned.back();
    }

    // Each run is one timer tick followed by 100 ms, so consecutive runs are 100 ms apart.
    void RunCycle(int times = 1) {
        for (int i = 0; i < times; ++i) {
            cycle->UpdateTimerTimer();
            clock.Advance(100);
        }
    }

    // TPollingHost
    int UserLevel() override { return Level; }
    bool EditorMode() override { return Editor; }
    TDisplayUnits Units() override { return {}; }
    bool CheckAllDevices() override { return true; }
    void DevicesDiscoveredOrLost() override {}
    void StopCommunication() override { session->StopCommunication(); }
    void SetUpdateTimerEnabled(bool enabled) override { UpdateTimer = enabled; }
    void CancelInputDialog(TWatchModel&) override { ++Cancelled; }
    void AddDebugLine(const QString& line) override { DebugLines << line; }
    // Logged as "text (ms)", which is why kSendOk ends in "(500)".
    void ShowInformation(const QString& text, int autoCloseMs) override {
        Information << QStringLiteral("%1 (%2)").arg(text).arg(autoCloseMs);
    }
    // The clock synchronisation's value for the next run, once.
    std::optional<TClockValue> RunClockSync() override { return std::exchange(ClockWrite, std::nullopt); }
    std::optional<TClockValue> ClockWrite;

    int Level = 0;
    bool Editor = false;
    bool UpdateTimer = false;
    int Cancelled = 0;
    QStringList DebugLines;
    QStringList Information;

    test::TScriptedMessageBoxes boxes;  // fails on a modal nobody expected
    TFakeBus fake;
    TScriptedCache cache;
    TManualClock clock;
    TManualTimers timers;
    TCycleSessionHost sessionHost;
    TDeviceTable devices;
    TGlobalDeviceList global;
    TWatchList active;
    TWatchList passive;
    // Owns every watch AddWatch creates.
    std::vector<std::unique_ptr<TWatchModel>> owned;
    TRecordingElements elements;
    TRecordingChart chart;
    std::unique_ptr<TBusSession> session;
    std::unique_ptr<TSessionPollingBus> bus;
    std::unique_ptr<TUpdateCycle> cycle;
};

class PollingTest : public ::testing::Test, public TPollingRig {};

}  // namespace orvane::testing

// The device search: finds the port and the serial settings the devices on the bus use.
// For each port of the port box and each combination of loopback and baud rate it starts
// the communication, waits for the bus init, asks every device of the global device list
// for its firmware checksum and counts those that answer. When one answers, the search
// ends with the communication running; when a combination brings nothing, the next one is
// tried, then the next port; when all are tried, the communication stops.
//
// With an empty global device list (a first run) the stations whose identity the library
// learns by itself count instead, so a search can still succeed.
//
// This is the logic of the search window; the form shows Texts() and Ports() and forwards
// the user's actions. GUI thread, on the session's clock; MemStatTimer (100 ms, always on)
// drives it. One search per session; it tells the session whether it runs, so it must not
// outlive the session.
#pragma once

#include "bus/ComSets.h"
#include "bus/PortList.h"
#include "bus/SessionTimer.h"
#include "platform/Clock.h"

#include <QString>
#include <cstdint>
#include <memory>

namespace orvane {

class TBusSession;

enum TComState { COMSTOP = 0, BUSINIT = 1, SCANDEVICE = 2, DEVFOUND = 3, NODEVFOUND = 4 };

// The search window as the search sees it.
class TSearchDeviceView {
public:
    virtual ~TSearchDeviceView() = default;
    virtual bool Showing() = 0;
    virtual void ShowWindow() = 0;
    virtual void CloseWindow() = 0;
    // Texts, progress or port box changed: show them again.
    virtual void SearchChanged() = 0;
};

// What the window shows.
struct TSearchTexts {
    QString ButtonCancelStart = QStringLiteral("Start");
    bool ButtonEnabled = false;  // false while no port exists
    QString LabelStatus;
    QString LabelEstim;
    bool LabelEstimVisible = false;
    QString LabelDevicesFound;
    bool LabelDevicesFoundVisible = false;
    int ProgressPosition = 0;  // 0-255
    bool ProgressError = false;
};

class TSearchDevice {
public:
    static constexpr int kMemStatIntervalMs = 100;
    static constexpr int kRefreshComportIntervalMs = 1'000;

    TSearchDevice(TBusSession& session, TSearchDeviceView& view, TTimerFactory timers = {});
    ~TSearchDevice();

    // Adds the combinations of a device's "SupportedComSets" text (see ComSets.h).
    void ApplyComSets(const QString& ComSets);
    bool isSearching() const { return searching; }
    // Starts (true) or cancels (false) a search.
    void StartStop(bool start);
    // Lists the ports again and selects the one the communication object names (not while
    // searching or connected).
    void GetAvailablePorts();
    int GetComPortIndex(const QString& name) const { return ports_.GetComPortIndex(name); }
    // One tick of the search and of the window's texts.
    void UpdateStat();
    // Counts the listed devices that answered, asks the others once per combination, and
    // performs one step of the search.
    void scanDev();

    // The window's events.
    void ButtonCancelStartClick() { StartStop(!searching); }
    void PortChosen(int index);  // the user picked a port (not a programmatic change)
    void PortBoxDropDown() { GetAvailablePorts(); }
    void FormShow();
    void RefreshComportTimerTimer();

    const TPortList& Ports() const { return ports_; }
    const TSearchTexts& Texts() const { return texts_; }
    TSessionTimer& MemStatTimer() { return *memStatTimer_; }
    TSessionTimer& RefreshComportTimer() { return *refreshComportTimer_; }

    // The search state, read by the window and by tests; times on the session's monotonic
    // clock.
    TComState ComState = COMSTOP;
    bool searching = false;
    TComSetList ComSetList;    // the combinations to try; never cleared
    TComSetList TriedComSets;  // those tried on the current port
    std::uint16_t devicesInList = 0;
    std::uint16_t lowDevicesInList = 0;  // listed devices below address 13
    std::uint16_t devicesFound = 0;
    bool requestChecksums = false;
    TMonotonicMs busInitStart = 0;
    TMonotonicMs scanDeadline = 0;
    TMonotonicMs foundTime = 0;
    TMonotonicMs portStart = 0;
    TMonotonicMs searchStart = 0;
    int startPortIndex = 0;
    int portsTried = 0;
    bool showOnRetry = false;

private:
    enum class TStep { Begin, Step };
    void StepSearch(TStep step);
    void StepBusInit();
    void BeginComSet();
    void GiveUpComSet();
    void CountDiscoveredStations();
    TMonotonicMs ScanWaitMs() const;
    TMonotonicMs RemainingMs() const;
    void SetTexts(TMonotonicMs remainingMs);
    TMonotonicMs Now() const;
    bool FastConnect() const;

    TBusSession& session_;
    TSearchDeviceView& view_;
    TPortList ports_;
    TSearchTexts texts_;
    std::unique_ptr<TSessionTimer> memStatTimer_;
    std::unique_ptr<TSessionTimer> refreshComportTimer_;
};

}  // namespace orvane

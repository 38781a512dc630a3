// A bus session on virtual time over the recording fake library: manual timers that the
// test fires, a manual clock, a waiter that advances the clock, and a host that records
// what the session asks of the main window.
#pragma once

#include "FakeBusLibrary.h"
#include "bus/BusSession.h"
#include "bus/MonitorModel.h"
#include "bus/PortNames.h"
#include "platform/DebugTrace.h"

#include <gtest/gtest.h>
#include <QStringList>
#include <memory>
#include <ostream>

// Texts in test messages.
inline std::ostream& operator<<(std::ostream& stream, const QString& text) {
    // Lets a QString go straight into a gtest failure stream by converting it to std::string
    // first.
    return stream << text.toStdString();
}
// googletest looks up PrintTo when it shows the values of a failed EXPECT_EQ; the quotes make
// leading or trailing spaces visible.
inline void PrintTo(const QString& text, std::ostream* stream) {
    *stream << '"' << text.toStdString() << '"';
}
// A list prints as its items joined by " | " inside braces, so {"a", "b"} shows as {a | b}.
inline void PrintTo(const QStringList& texts, std::ostream* stream) {
    *stream << '{' << texts.join(QStringLiteral(" | ")).toStdString() << '}';
}

namespace orvane::testing {

// Never runs on its own: it starts disabled, and Fire calls the stored callback whatever Enabled
// and Interval say, so tests check Enabled separately from firing.
class TManualTimer : public TSessionTimer {
public:
    TManualTimer(int interval, std::function<void()> onTimeout)
        : interval_(interval), onTimeout_(std::move(onTimeout)) {}
    void SetInterval(int milliseconds) override { interval_ = milliseconds; }
    int Interval() const override { return interval_; }
    void SetEnabled(bool enabled) override { enabled_ = enabled; }
    bool Enabled() const override { return enabled_; }
    void Fire() { onTimeout_(); }

private:
    int interval_;
    bool enabled_ = false;
    std::function<void()> onTimeout_;
};

// Every timer made, by its first interval; the last one made wins a shared interval.
struct TManualTimers {
    // Raw pointers; the unique_ptrs go to whoever called the factory, so these stay valid only
    // while that owner keeps its timers.
    std::vector<TManualTimer*> All;
    TTimerFactory Factory() {
        // The lambda captures this, so the TManualTimers must outlive every use of the factory; in
        // TSessionRig it is declared before session and so is destroyed after it.
        return [this](int interval, std::function<void()> onTimeout) {
            auto timer = std::make_unique<TManualTimer>(interval, std::move(onTimeout));
            All.push_back(timer.get());
            return std::unique_ptr<TSessionTimer>(std::move(timer));
        };
    }
};

// Waits on virtual time: asks the condition every 10 ms of the manual clock.
class TVirtualWaiter : public TEventWaiter {
public:
    explicit TVirtualWaiter(TManualClock& clock) : clock_(clock) {}
    // Polls done every 10 virtual ms and calls Each before each poll, returning true at the first
    // poll that succeeds. With timeoutMs 25, polls run at 0, 10, 20 and 30, and the last returns
    // false, so the clock moves 30 ms. With 0 there is one poll and the clock does not move.
    bool WaitUntil(const std::function<bool()>& done, TMonotonicMs timeoutMs) override {
        // Counts calls, not polling rounds.
        ++Waits;
        for (TMonotonicMs waited = 0;; waited += 10) {
            // Runs before done so a test can change what the condition reads, for example ending a
            // search once enough virtual time has passed.
            if (Each)
                Each();
            if (done())
                return true;
            if (waited >= timeoutMs)
                return false;
            clock_.Advance(10);
        }
    }
    int Waits = 0;
    std::function<void()> Each;  // what else happens while the loop waits

private:
    TManualClock& clock_;
};

// Calls that change the window go into Log as text, or into the field that keeps their latest
// value; queries return flags a test sets beforehand.
class TRecordingHost : public TBusSessionHost {
public:
    // The hook lets a test run code from inside a session call, such as a nested restart request.
    void RefreshWatchList() override {
        Log << "RefreshWatchList";
        if (OnRefreshWatchList)
            OnRefreshWatchList();
    }
    void ResetWatchCommunicationState() override { Log << "ResetWatchCommunicationState"; }
    void SetUpdateTimerEnabled(bool enabled) override {
        UpdateTimerEnabled = enabled;
        // The bool is formatted as a number, so the log line reads "UpdateTimer 0" or "UpdateTimer
        // 1".
        Log << QStringLiteral("UpdateTimer %1").arg(enabled);
    }
    void SetStartStopEnabled(bool startEnabled) override { StartEnabled = startEnabled; }
    void ShowStatusPanels(const TStatusPanels& panels) override { Panels = panels; }
    void SetStatusHint(const QString& hint) override { StatusHint = hint; }
    void RedrawIndicator(const TStatusIndicatorView& view) override {
        Indicator = view;
        ++Redraws;
    }
    void LeaveChartExternalLogMode() override { Log << "LeaveChartExternalLogMode"; }
    void RefreshLoggingIcons() override {}
    bool LogFileWriting() override { return Logging; }
    void RunScheduledLoggingCheck() override {}
    bool WorkingOnProject() override { return LoadingProject; }
    bool EditorMode() override { return Editor; }
    bool MemoryReadoutOpen() override { return false; }
    void RestartProgram(const QString& reason) override { Log << "RestartProgram " + reason; }
    void ShowStatisticsNews(const TBusStatisticsNews& news) override { News = news; }
    void DevicesDiscoveredOrLost() override { Log << "DevicesDiscoveredOrLost"; }
    bool CheckAllDevices() override { return DevicesCheck; }
    void ReloadAddresses(const QString& reason) override { Log << "ReloadAddresses " + reason; }

    QStringList Log;
    std::function<void()> OnRefreshWatchList;
    bool UpdateTimerEnabled = false;
    // The start button is enabled until the session says otherwise, and the update timer starts
    // off.
    bool StartEnabled = true;
    TStatusPanels Panels;
    QString StatusHint;
    TStatusIndicatorView Indicator;
    int Redraws = 0;
    bool Logging = false;
    bool LoadingProject = false;
    bool Editor = false;
    // Device checks pass unless a test sets this to false.
    bool DevicesCheck = true;
    TBusStatisticsNews News;
};

// Collects the debug trace.
class TTraceRecorder {
public:
    TTraceRecorder() {
        // Lines can arrive from any thread, so they are added under the mutex. The receiver that
        // was installed before is kept so the destructor can put it back.
        previous_ = SetDebugTraceReceiver([this](const QString& line) {
            std::lock_guard lock(mutex_);
            lines_ << line;
        });
    }
    ~TTraceRecorder() { SetDebugTraceReceiver(previous_); }
    // Returns a copy taken under the lock, so callers may read it while tracing goes on.
    QStringList Lines() const {
        std::lock_guard lock(mutex_);
        return lines_;
    }
    // Counts lines that equal the text exactly, not lines that contain it.
    int Count(const QString& line) const { return static_cast<int>(Lines().count(line)); }
    void Clear() {
        std::lock_guard lock(mutex_);
        lines_.clear();
    }

private:
    mutable std::mutex mutex_;
    QStringList lines_;
    TDebugTraceReceiver previous_;
};

// A session over the fake library with everything a test looks at.
struct TSessionRig {
    // The waiter's raw pointer is taken before ownership moves into the seams. The session holds
    // the member tables and the host, all declared before session, so they are built before it and
    // destroyed after it. The fake source gets the inverse of libraryLoads.
    explicit TSessionRig(bool libraryLoads = true) {
        auto waiter = std::make_unique<TVirtualWaiter>(clock);
        Waiter = waiter.get();
        TSessionSeams seams{&clock, timers.Factory(), std::move(waiter)};
        session = std::make_unique<TBusSession>(
            std::make_unique<TFakeLibrarySource>(bus, !libraryLoads),
            TSessionData{devices, global, active, passive}, host, std::move(seams));
        // The port setting and the fake bus's port table at kFirstComIndex + 7 both name COM7, so
        // the two agree.
        Comm().KSCommPort = QStringLiteral("COM7");
        Comm().Baudrate = 1200;
        Comm().ActiveTime = 80;
        bus.Ports[kFirstComIndex + 7] = {1, QStringLiteral("COM7")};
    }

    TKSCommunication& Comm() { return session->Comm(); }
    TSessionState& State() { return session->State(); }
    // The downcast is valid only for timers made by timers.Factory().
    static TManualTimer& Timer(TSessionTimer& timer) { return static_cast<TManualTimer&>(timer); }
    // The rows the monitor would show now: what waits in the session's monitor buffer,
    // drained into a monitor model.
    std::vector<TMonitorLine> DrainMonitor() {
        // Each call builds a new model, so rows drained by an earlier call are not counted again.
        TMonitorModel model(clock);
        model.SetObjectNames(ObjectNameTable(session->Library()));
        TCapturedBatch batch;
        State().Monitor.Take(batch);
        model.Append(batch);
        std::vector<TMonitorLine> lines;
        for (int row = 0; row < model.rowCount(); ++row) lines.push_back(model.Line(row));
        return lines;
    }
    // Connected, bus init done, the worker's queue taken.
    void StartRunning() {
        // Order matters: starting connects, the bus event arrives next, and then the work it
        // queued is run on this thread.
        session->StartCommunication();
        bus.Event(11);
        session->ProcessQueuedWork();
    }

    TTraceRecorder trace;
    TFakeBus bus;
    TManualClock clock;
    TManualTimers timers;
    TRecordingHost host;
    TDeviceTable devices;
    TGlobalDeviceList global;
    TWatchList active;
    TWatchList passive;
    TVirtualWaiter* Waiter = nullptr;
    std::unique_ptr<TBusSession> session;
};

class SessionTest : public ::testing::Test, public TSessionRig {
protected:
    // Derived fixtures can pass false to build a rig whose library does not load.
    explicit SessionTest(bool libraryLoads = true) : TSessionRig(libraryLoads) {}
};

}  // namespace orvane::testing

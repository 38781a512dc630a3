// A recording fake of the bus library for the session tests: every export the program
// binds, filled into the export table by a fake source. It records the calls, answers
// from scripted port descriptions, device checksums and queue lengths, can lack an export
// or throw from one, and delivers frames and status events through the callbacks the
// session registered, on the test's thread or on a worker thread of its own.
#pragma once

#include "bus/BusLibrary.h"

#include <QString>
#include <QStringList>
#include <atomic>
#include <functional>
#include <map>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

namespace orvane::testing {

struct TSentFrame {
    std::uint32_t Priority = 0;  // phcScheduleFrame only
    std::uint32_t DA = 0;
    std::uint32_t SA = 0;
    std::uint32_t OBJ = 0;
    std::vector<std::uint8_t> Data;
};

class TFakeBus {
public:
    TFakeBus();
    ~TFakeBus();

    // The one fake the exports reach (the library's functions carry no context).
    static TFakeBus& Current();

    // The exports, all set; tests clear or replace single pointers.
    TBusExportTable Table() const;

    // Script.
    std::set<QString> Missing;   // names left out of the table
    std::set<QString> Throwing;  // names that throw
    std::map<std::uint32_t, std::pair<std::uint32_t, QString>> Ports;  // index -> result, text
    std::map<std::uint32_t, std::uint32_t> Checksums;                  // station -> checksum
    std::uint32_t ItemsInQueue = 0;
    int QueueEmptiesAfterClears = -1;  // phcClearQueue calls until the queue stays empty
    PhcStatistics Statistics{};
    const char* Version = "DLL V2.5.02.00";
    std::function<void(std::uint32_t index)> OnOnline;  // a port opened
    std::function<void(const QString& call)> OnCall;    // every call, after recording

    // Record (thread-safe).
    QStringList Calls() const;
    QStringList CallsNamed(const QString& name) const;  // "name args" lines of one export
    void ClearCalls();
    std::vector<TSentFrame> TxFrames() const;
    std::vector<TSentFrame> ScheduledFrames() const;
    void Record(const QString& call);
    void RecordTx(TSentFrame frame, bool scheduled);

    // Callbacks as the session registered them.
    std::atomic<PhcRxCallback> Rx{nullptr};
    std::atomic<PhcStatusCallback> Status{nullptr};
    void Frame(std::uint32_t da, std::uint32_t sa, std::uint32_t obj,
               std::vector<std::uint8_t> data = {}, const void* timestamp = nullptr);
    void Event(std::uint32_t event, std::uint32_t value = 0, const char* text = nullptr);
    // Runs `work` on a worker thread of the fake; phcOffline (or JoinWorker) asks it to stop
    // (StopRequested) and joins it.
    void RunOnWorker(std::function<void()> work);
    std::atomic<bool> StopRequested{false};
    void JoinWorker();

    std::atomic<bool> Connected{false};
    std::atomic<std::uint32_t> OnlineIndex{0};

private:
    mutable std::mutex mutex_;
    QStringList calls_;
    std::vector<TSentFrame> tx_;
    std::vector<TSentFrame> scheduled_;
    std::thread worker_;
};

// The source that hands the fake's table to TBusLibrary; `fail` makes loading fail.
class TFakeLibrarySource : public TBusLibrarySource {
public:
    explicit TFakeLibrarySource(TFakeBus& bus, bool fail = false) : bus_(bus), fail_(fail) {}
    bool Open(TBusExportTable& table, QString& file, QString& error) override;
    void Close() override { bus_.Record(QStringLiteral("close")); }

private:
    TFakeBus& bus_;
    bool fail_;
};

}  // namespace orvane::testing

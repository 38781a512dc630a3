// Writing a parameter image file into a controller's EEPROM. Each pass compares the file
// with the device's EEPROM as last read, writes the differing bytes in runs of at most 33
// (never a byte of the write-skip list), waits for the queue to drain and reads everything
// back. Differences outside both skip lists fail the pass; five passes are allowed, and a
// pass that lowers the number of differences earns one more. Before the first run the
// device's image goes to a backup file; without a backup nothing is written.
#pragma once

#include "maintenance/EepromOperation.h"
#include "maintenance/MaintenanceHost.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

namespace orvane {

class TDeviceTable;

struct TParameterSetWriteJob {
    int BusAddress = 0;
    QString Path;
    QStringList SkipWriteList;  // SkipParamaterWriteList
    QStringList SkipCheckList;  // SkipParamaterCheckList
    // Saves the device's image before the first write; false: nothing is written.
    std::function<bool(const QByteArray& deviceImage)> Backup;
};

// One run as written: where, the device's bytes before and the file's bytes.
struct TWrittenRun {
    int Start = 0;
    QByteArray Old;
    QByteArray New;
};

class TParameterSetWrite : public TEepromOperation {
public:
    static constexpr int kRunBytes = 33;
    static constexpr int kAttempts = 5;
    static constexpr int kWriteTimeoutsAllowed = 5;
    static constexpr int kWriteErrorsAllowed = 2;
    static constexpr int kVerifyTimeoutsAllowed = 10;

    TParameterSetWrite(TEepromBus& bus, TOperationPacing& pacing, TOperationProgress& progress,
                       TMaintenanceHost& host, const TDeviceTable& devices)
        : TEepromOperation(bus, pacing, progress), host_(host), devices_(devices) {}

    TOperationEnd Run(const TParameterSetWriteJob& job);

    int Passes() const { return passes_; }
    const std::vector<TWrittenRun>& Runs() const { return runs_; }

private:
    bool Prepare(const TParameterSetWriteJob& job);
    bool BuildSkipMaps(const TParameterSetWriteJob& job);
    void RunPasses(const TParameterSetWriteJob& job);
    bool WriteDifferences(int& differences);
    bool WriteRun(int start, int length);
    bool DrainWrites();
    bool Verify();
    int RemainingDifferences() const;
    void Cleanup(TMonotonicMs started);

    TMaintenanceHost& host_;
    const TDeviceTable& devices_;
    int busAddress_ = 0;
    QByteArray file_;
    QByteArray device_;
    std::vector<bool> skipWrite_;
    std::vector<bool> skipCheck_;
    int t0_ = 0;
    int passes_ = 0;
    std::vector<TWrittenRun> runs_;
};

}  // namespace orvane

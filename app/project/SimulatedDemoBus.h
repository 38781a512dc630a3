// "Try the simulated bus" of the first start: orvane-sim's demo bus, started from the
// program's folder, writes its list files and device lists into the data folder and links
// its port into the ports folder, where the device search finds it as it finds an
// adapter; the demo project is copied into the projects folder. The simulator runs as
// long as this object lives: closing the program stops it.
#pragma once

#include "bus/EventWaiter.h"
#include "platform/ProgramFolders.h"

#include <QProcess>
#include <QString>

namespace orvane {

class TSimulatedDemoBus {
public:
    TSimulatedDemoBus(const QString& programDir, const TProgramFolders& folders, const QString& portsDir);
    ~TSimulatedDemoBus();
    TSimulatedDemoBus(const TSimulatedDemoBus&) = delete;
    TSimulatedDemoBus& operator=(const TSimulatedDemoBus&) = delete;

    // Starts the simulator and waits (bounded) until its port and device list are there.
    // The demo project's path, or empty with `error` set (and no simulator left running).
    QString Start(TEventWaiter& waiter, QString& error);
    bool Running() const { return process_.state() != QProcess::NotRunning; }
    void Stop();

    static constexpr TMonotonicMs kStartLimitMs = 20'000;

private:
    QString CopyDemoProject(QString& error) const;

    QString programDir_;
    TProgramFolders folders_;
    QString portsDir_;
    QProcess process_;
};

}  // namespace orvane

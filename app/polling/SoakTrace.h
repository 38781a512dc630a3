// The soak trace: an opt-in record for long runs on a faulty bus, off unless the
// environment variable ORVANE_SOAK_TRACE names a file. Per update run it appends the time
// and every watch that showed a fresh value with the bytes behind it, so a driver can
// compare what the program showed with what the controllers held; a heartbeat on the GUI
// thread records how long the thread went without running. Lines (times in ms since
// 1970, UTC; addresses and bytes in hex):
//   start MS PID
//   run MS N [STATUS=COUNT...]                 the run's time (as in its log line); N "good"
//                                              lines follow, the active watches by status
//   good ID DEVICE TYPE ADDRESS BYTES VALUE    the watch's ID and memory, VALUE as shown
//   stall MS GAP                               the GUI thread did not run for GAP ms (> 100)
//   beat MS LONGEST                            every 10 s: the longest gap since the last
#pragma once

#include "polling/PollingBus.h"
#include "watches/WatchModel.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QFile>
#include <QObject>
#include <QTimer>
#include <cstdint>
#include <span>
#include <vector>

namespace orvane {

class TSoakTrace : public QObject {
public:
    // The installed trace, or null (the normal case).
    static TSoakTrace* Active();
    // Installs the trace when the environment asks for one; call on the GUI thread once the
    // application object exists (the trace becomes its child).
    static void InstallFromEnvironment();

    ~TSoakTrace() override;

    void FreshRead(const TWatchModel& element, const TMemoryRange& range,
                   std::span<const std::uint8_t> bytes);
    // The run that began at `runTime` ended: writes the fresh reads of watches still active
    // and "good", and forgets them.
    void RunComplete(const QDateTime& runTime, const TWatchList& activeElements);

private:
    struct TRead {
        const TWatchModel* Element;
        TMemoryRange Range;
        QByteArray Bytes;
    };

    explicit TSoakTrace(const QString& file);
    void Beat();
    void Write(const QByteArray& text);

    QFile file_;
    std::vector<TRead> reads_;
    QTimer heartbeat_;
    QElapsedTimer sinceBeat_;
    qint64 longestGap_ = 0;
    int beats_ = 0;
};

}  // namespace orvane

// The statistics window ("Show MMP statistics", "Show Statistics" of the monitor): the
// library's counters refreshed every second, the current master and destination as the
// receive callback reports them, and the speeds the monitor's statistics work out.
#pragma once

#include "bus/BusCallbacks.h"
#include "bus/MonitorStatistics.h"

#include <QWidget>

class QLabel;
class QTimer;

namespace orvane {

class TBusSession;

class TMMPInfo : public QWidget {
public:
    static constexpr int kUpdateIntervalMs = 1000;

    TMMPInfo(TBusSession& session, QWidget* parent = nullptr);

    void setMaster(int master);
    void setDestination(int destination);
    // What the session's receive callback gathered (the main window forwards
    // TBusSessionHost::ShowStatisticsNews here).
    void ShowNews(const TBusStatisticsNews& news);
    void setCurrentSpeed(const TStatisticsSpeeds& speeds);
    // The StatisticsUpdateTimer's body.
    void Refresh();
    QTimer& StatisticsUpdateTimer() { return *timer_; }
    // The label of a row by its caption (tests).
    QLabel* Value(const QString& caption) const;

private:
    QLabel* AddRow(const QString& name, const QString& caption);

    TBusSession& session_;
    QTimer* timer_;
    int activeMA_ = -1;
    std::uint32_t NoOfFramesPerSecond = 0;
    QLabel* master_;
    QLabel* received_;
    QLabel* sent_;
    QLabel* busTimeouts_;
    QLabel* frameTimeouts_;
    QLabel* byteTimeouts_;
    QLabel* frameRetries_;
    QLabel* busInits_;
    QLabel* crcErrors_;
    QLabel* queue_;
    QLabel* destination_;
    QLabel* rxSpeed_;
    QLabel* txSpeed_;
    QLabel* totalSpeed_;
    QLabel* averageSpeed_;
    QLabel* requests_;
    QLabel* framesPerSecond_;
    QLabel* refreshRate_;
};

}  // namespace orvane

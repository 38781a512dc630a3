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
    QLabel* master_ = nullptr;
    QLabel* received_ = nullptr;
    QLabel* sent_ = nullptr;
    QLabel* busTimeouts_ = nullptr;
    QLabel* frameTimeouts_ = nullptr;
    QLabel* byteTimeouts_ = nullptr;
    QLabel* frameRetries_ = nullptr;
    QLabel* busInits_ = nullptr;
    QLabel* crcErrors_ = nullptr;
    QLabel* queue_ = nullptr;
    QLabel* destination_ = nullptr;
    QLabel* rxSpeed_ = nullptr;
    QLabel* txSpeed_ = nullptr;
    QLabel* totalSpeed_ = nullptr;
    QLabel* averageSpeed_ = nullptr;
    QLabel* requests_ = nullptr;
    QLabel* framesPerSecond_ = nullptr;
    QLabel* refreshRate_ = nullptr;
};

}  // namespace orvane

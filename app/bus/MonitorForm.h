// The communication monitor: every frame the PC receives and every status event, a row
// each, with the hex dump of the selected row; a menu for a bus init, a token pass and
// cache clearing; the library's counters in the status bar and the caption. The grid can
// be paused (capture goes on) and filtered by station and object code; "Save as" writes
// every captured row, whatever the grid shows, as a recording the simulator replays.
//
// While the window is visible the session's callbacks copy rows into its monitor buffer;
// the window drains it four times a second in one insertion. The statistics run every
// 500 ms whether the window is shown or not, and feed the statistics window's speeds.
#pragma once

#include "bus/MonitorFilter.h"
#include "bus/MonitorModel.h"
#include "bus/MonitorStatistics.h"

#include <QMainWindow>
#include <array>

class QAction;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QTableView;
class QTimer;

namespace orvane {

class TBusSession;
class TMMPInfo;

class TMonitorForm : public QMainWindow {
public:
    static constexpr int kDrainIntervalMs = 250;

    TMonitorForm(TBusSession& session, QWidget* parent = nullptr);
    ~TMonitorForm() override;

    // The statistics window "Show Statistics" opens and the speeds go to.
    void SetStatisticsWindow(TMMPInfo* info) { info_ = info; }
    // "Communication Monitor" of the main menu.
    void Toggle() { setVisible(!isVisible()); }

    // The timers' bodies (tests call them on virtual time).
    void Drain();
    void StatisticsStep();
    // Menu actions.
    void Init();
    void ClearLines();
    void ResetCounters();
    void ShowStatistics();
    void SaveAs();
    void SetPaused(bool paused);

    // Adds the dump of `length` bytes to the memo.
    void dumpHex(int width, int length, const std::uint8_t* data);

    TMonitorModel& Model() { return model_; }
    TMonitorFilter& Filter() { return filter_; }
    QAction& PauseAction() { return *pause_; }
    QLineEdit& StationEdit() { return *station_; }
    QLineEdit& ObjectEdit() { return *object_; }
    QTableView& Grid() { return *grid_; }
    QCheckBox& Autoscroll() { return *autoscroll_; }
    QPlainTextEdit& Memo() { return *memo_; }
    const std::array<QLabel*, 4>& Panels() const { return panels_; }

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void BuildMenus();
    void BuildStatusBar();
    // Autoscroll, the pause toggle and the station and object filter, above the grid.
    QWidget* BuildFilterBar();
    QLineEdit* AddFilterEdit(QLayout& bar, const QString& name, const QString& caption);
    void ApplyFilter();
    void ScrollToLast();
    void ShowRowDump(int row);
    void AddDump(QString dump);
    void RefreshObjectNames();
    TStatisticsSample Sample();

    TBusSession& session_;
    TMonitorModel model_;
    TMonitorFilter filter_;
    TMonitorStatistics statistics_;
    TCapturedBatch batch_;
    std::uint64_t namesGeneration_ = 0;
    TMMPInfo* info_ = nullptr;
    QTableView* grid_;
    QCheckBox* autoscroll_;
    QAction* pause_ = nullptr;
    QLineEdit* station_ = nullptr;
    QLineEdit* object_ = nullptr;
    QPlainTextEdit* memo_;
    std::array<QLabel*, 4> panels_{};
    QTimer* drainTimer_;
    QTimer* statisticsTimer_;
};

// Where "Show MMP statistics" puts the statistics window: at the right edge of the main
// window, below its tool bar (`toolBarBottom`, in the main window's coordinates).
void ShowStatisticsBelowToolBar(TMMPInfo& info, const QWidget& mainWindow, int toolBarBottom);

}  // namespace orvane

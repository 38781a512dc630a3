// The chart window: the value chart and the flag chart on one time axis, the two check
// lists of series, the cursor panel, Run and Pause, zoom, loading a log file, the
// screenshot and printing. It shows and forwards; the series and points are TChartData's.
//
// The main window owns one TChartData (its update cycle's chart sink) and one
// TChartForm over it, and calls: FillSelectionBox when the logged watches change,
// LiveModeStarted when communication starts, OpenLogfileClick for "Load log file into
// chart window", LoadSettings/SaveSettings with the project's "ChartSettings".
#pragma once

#include "logging/ChartData.h"
#include "logging/ChartPlot.h"
#include "project/ProjectRecords.h"

#include <QLabel>
#include <QListWidget>
#include <QPointer>
#include <QPrinter>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <optional>

class QMimeData;
class QPainter;
class QProgressDialog;

namespace orvane {

struct TChartFormHooks {
    std::function<bool()> LoggingOn = [] { return false; };
    std::function<void()> StopCommunication = [] {};
    std::function<QString()> ProjectFile = [] { return QString(); };
    std::function<QString()> ScreenshotsDir = [] { return QString(); };
    std::function<void(const QStringList& lines)> ShowReadProblems = [](const QStringList&) {};
    // Stores the window's settings in the open project ("ChartSettings") for `reason`.
    std::function<void(const TChartSettings& settings, const QString& reason)> SaveChartSettings =
        [](const TChartSettings&, const QString&) {};
    // The logging buttons and the log comments entry (TDataLog's commands).
    std::function<void()> StartLogging = [] {};
    std::function<void()> StopLogging = [] {};
    std::function<void()> EditLogComments = [] {};
    // A series colour chosen by hand; nothing when cancelled.
    std::function<std::optional<QColor>(const QColor& current)> ChooseColor;
    // Fast graphic update: only the ticked series are read while the window is maximised.
    std::function<bool()> FastGraphicUpdateOn = [] { return false; };
    std::function<void(bool on)> SetFastGraphicUpdate = [](bool) {};
    // The window was maximised or restored.
    std::function<void()> WindowStateChanged = [] {};
};

class TChartForm : public QWidget {
    Q_OBJECT
public:
    TChartForm(TChartData& data, TChartFormHooks hooks = {}, QWidget* parent = nullptr);
    ~TChartForm() override;

    // The series of the logged watches: title and whether it is a flag.
    void FillSelectionBox(const QList<QPair<QString, bool>>& series);
    void LiveModeStarted();
    void ClearChart(bool ask);

    void OpenLogfileClick();
    // Reads the file on a background thread; false when it was refused before reading.
    bool LoadExternalCSV(const QString& fileName);
    bool Loading() const { return loadState_ != nullptr; }
    // Files dropped on the window: the first is loaded.
    void FilesDropped(const QMimeData& mime);

    void SetRunning(bool running);
    bool Running() const { return running_; }
    void ChartUpdateTimerTimer();
    double UpdateInterval() const { return updateInterval_; }

    void ZoomIn();
    void ZoomOut();
    void ResetZoom();
    // Back to the time range before the last zoom.
    void UndoZoom();
    void ShowCursorPanel(bool show);
    // The grid on or off; its horizontal lines on the left or the right axis.
    void SetGrid(bool on, bool rightAxis);
    // The colour dialog for a series; a dark colour is used only when the user confirms.
    void ChooseSeriesColor(const QString& title);
    bool ChartIsMaximized() const { return isMaximized(); }
    void SetCrossHair(bool on);
    // "Start logging" enabled while logging is off and no schedule is armed; "Stop
    // logging" otherwise (RefreshLoggingIcons).
    void RefreshLoggingIcons(bool loggingOrScheduled);

    void LoadSettings(const TChartSettings& settings);
    void SaveSettings(TChartSettings& settings) const;
    bool ChartChanged() const { return changed_; }
    // "Save settings": the settings go to the project and the window is unchanged again.
    void SaveChart2Project(const QString& reason);

    // The chart window as a picture, in its screen look.
    QImage ClientImage();
    bool ScreenshotChart();
    void PrintChart(QPrinter& printer);
    // The printed page: project, the chart window in its print look, the date printed.
    void PaintPrintPage(QPainter& painter);
    // "Print": the printer set-up, then PrintChart.
    void Print1Click();
    bool IsPrinting() const { return printing_; }

    TChartPlot& Plot() { return *plot_; }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    struct TLoadState;
    void BuildToolBar(class QVBoxLayout* layout);
    void BuildMenu(class QVBoxLayout* layout);
    void Zoomed(const TChartView& before);
    QWidget* BuildCursorPanel();
    void FillList(QListWidget& list, bool flags);
    void SeriesTicked(QListWidgetItem* item);
    void RefreshCursorPanel();
    void ApplyAxisSettings();
    void LoadFinished();
    void MarkChanged();
    void SetPrintLook(bool print);

    TChartData& data_;
    TChartFormHooks hooks_;
    TChartPlot* plot_ = nullptr;
    QListWidget* valueList_ = nullptr;
    QListWidget* flagList_ = nullptr;
    QWidget* cursorPanel_ = nullptr;
    QLabel* cursorValues_ = nullptr;
    QLabel* statusPanel1_ = nullptr;
    QLabel* statusPanel2_ = nullptr;
    QLabel* intervalLabel_ = nullptr;
    QLabel* readOut_ = nullptr;
    QTimer updateTimer_;
    TChartSettings settings_;
    bool running_ = true;
    bool changed_ = false;
    bool printing_ = false;
    bool redrawRequested_ = true;
    double updateInterval_ = 0.5;
    QList<TChartView> zoomHistory_;
    std::shared_ptr<TLoadState> loadState_;
    QPointer<QProgressDialog> progress_;
};

// "Chart" (F12) and "Show/Hide chart window": hides the window when it is visible and
// not minimised, shows it otherwise.
void ToggleChartWindow(QWidget& chart);

}  // namespace orvane

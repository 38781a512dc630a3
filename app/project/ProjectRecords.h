// Plain records of what a project file keeps besides its watches: the log and chart
// settings of the data log and chart windows, the history settings, the boiler matrix
// table and the main window's placement. The windows that use them read and fill these
// records; the project file reads and writes them as they are. Values are kept as
// stored: a consumer that uses one as an index or divisor checks its range at use.
#pragma once

#include "platform/NumberFormat.h"

#include <QString>
#include <QStringList>
#include <array>

namespace orvane {

struct TLogSettings {
    QString LogFile;               // full path of the log file; empty = none
    bool LogOn = false;            // run time: lines are being written (never stored on)
    bool LimitLogFile = false;     // continue in numbered files at the size limit
    int LogFileSize = 100;         // size limit in kB
    bool LogTimeOn = false;        // one line per interval
    int LogTimeSize = 10;          // interval in seconds
    int LogNrofLogFiles = 2;       // highest file number
    bool LogStopOnLimit = false;   // stop at the highest number instead of wrapping
    bool LogScheduled = false;     // scheduled logging armed
    TDateTime LogScheduledStart = 0;
    int LogScheduledDuration = 1;  // hours
    bool AutoRestartFastGraphicUpdate = false;
    bool LogScheduledRunning = false;  // run time: the schedule's start has been handled
    TDateTime LogScheduledEnd = 0;     // run time: start + duration / 24 days
};

struct TChartCursor {
    bool Visible = false;
    int PenColor = 255;  // a colour value, stored as a decimal integer
    int PenStyle = 0;
    int PenWidth = 1;
};

// The six chart cursors in their stored order.
inline constexpr std::array<const char*, 6> kChartCursorNames{
    "CursorX1", "CursorX2", "CursorYleft1", "CursorYleft2", "CursorYright1", "CursorYright2"};

struct TChartSettings {
    int ChartTop = -1, ChartLeft = -1, ChartWidth = -1, ChartHeight = -1;
    int ChartState = 0;  // 0 normal, 1 minimised, 2 maximised
    int Chart1LineWidth = 1;
    int Chart2LineWidth = 2;
    bool ChartXLimit = false;
    int ChartXTime = 5;
    int ChartXMul = 1;  // 0 seconds, 1 minutes, 2 hours
    int ChartYMinLeft = 0, ChartYMaxLeft = 100;
    int ChartYMinRight = 0, ChartYMaxRight = 100;
    bool ChartCrossHair = false;
    std::array<TChartCursor, 6> Cursors{};  // in the order of kChartCursorNames
    QString ChartSeries;
    QStringList ChartColors;
};

struct THistorySettings {
    int HistoryLevel = 3;
    QStringList HistoryList;
};

// One entry of the boiler matrix table; entries 0-255 are stored in the project.
struct TMatrixRecord {
    int BusAddress = -1;  // -1: entry not in use
    QString E2prom_Reference;
    QString Shadow_Reference;
    QString Selection_Reference;
    int Selection_Value = -1;
};
inline constexpr int kMatrixCount = 257;
using TMatrixTable = std::array<TMatrixRecord, kMatrixCount>;

// The main window's position and size; all four -1 when it is maximised.
struct TMainPlacement {
    int MainTop = -1, MainLeft = -1, MainWidth = -1, MainHeight = -1;
    bool Maximized() const { return MainWidth == -1 || MainHeight == -1; }
};

}  // namespace orvane

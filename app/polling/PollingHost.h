// What the update cycle needs from the main window, and the four places its results go:
// the screen elements, the watches list, the chart and the log. Every sink has a default
// that does nothing, so a window that comes later fills its own sink without touching the
// cycle.
#pragma once

#include "watches/DisplayUnits.h"
#include "watches/WatchModel.h"

#include <QDateTime>
#include <QString>
#include <cstdint>
#include <optional>

namespace orvane {

// The screen elements draw their model; the cycle tells them when it changed.
class TElementSink {
public:
    virtual ~TElementSink() = default;
    // A value watch, gauge or value image received a value text (ActualValue).
    virtual void UpdateValue(TWatchModel& element) { (void)element; }
    // AlterValue changed: the element re-applies its settings.
    virtual void ProcessNewSettings(TWatchModel& element) { (void)element; }
    // Visible or the forced colour changed.
    virtual void ShowState(TWatchModel& element) { (void)element; }
};

class TWatchesListSink {
public:
    virtual ~TWatchesListSink() = default;
    virtual void ShowRow(const TWatchModel& element, const QString& value, const QString& status) {
        (void)element, (void)value, (void)status;
    }
};

class TChartSink {
public:
    virtual ~TChartSink() = default;
    virtual bool Maximised() { return false; }
    virtual bool Visible() { return false; }
    // The chart's watch list holds the series and it is ticked.
    virtual bool SeriesTicked(const QString& name) {
        (void)name;
        return false;
    }
    // Chart_ReadXwatchesAtTheBackOfTheGraph_Count: above 0, fast chart mode re-plans.
    virtual int ReadXWatchesCount() { return 0; }
    virtual void AddPoint(const QString& name, int axis, double value, const QDateTime& time) {
        (void)name, (void)axis, (void)value, (void)time;
    }
};

class TLogSink {
public:
    virtual ~TLogSink() = default;
    virtual void LogValue(const TWatchModel& element, const QString& value, const QString& status) {
        (void)element, (void)value, (void)status;
    }
    // A run has read every active watch: the values handed since the last call are one
    // sample, taken at `runTime` (the time the chart's points of the run carry too). Not
    // called while no run reads (no link, communication stopped).
    virtual void RunComplete(const QDateTime& runTime) { (void)runTime; }
};

// The main window's side of the cycle.
class TPollingHost {
public:
    virtual ~TPollingHost() = default;

    virtual int UserLevel() = 0;
    virtual bool EditorMode() = 0;
    virtual TDisplayUnits Units() = 0;
    // The checksum check of every device before a run; false asks to stop.
    virtual bool CheckAllDevices() = 0;
    virtual void DevicesDiscoveredOrLost() = 0;
    virtual void StopCommunication() = 0;
    // The cycle's 100 ms timer: off while a run lasts.
    virtual void SetUpdateTimerEnabled(bool enabled) = 0;
    // Refreshes the coordinate fields and the version label ("V" + file version + " - " +
    // library version).
    virtual void ShowVersion(const QString& text) { (void)text; }
    // The input dialog is open for this element: cancel it.
    virtual void CancelInputDialog(TWatchModel& element) { (void)element; }
    virtual void AddDebugLine(const QString& line) { (void)line; }
    // The clock synchronisation may hand a value to write (a clock value: no messages).
    struct TClockValue {
        TWatchModel* Element = nullptr;
        QString RawValue;
    };
    virtual std::optional<TClockValue> RunClockSync() { return std::nullopt; }
    virtual bool TestModeActive() { return false; }
    virtual void SetTestModeOutputBit(int bit, bool on) { (void)bit, (void)on; }
    // The boiler matrix: its requests while planning (false: a request failed) and the
    // bytes just written.
    virtual bool PlanMatrixRequests() { return true; }
    virtual void MatrixValueWritten(const TWatchModel& element, const QByteArray& bytes) {
        (void)element, (void)bytes;
    }
    // The program is closing for a restart, or runs its first cycle after one.
    virtual bool RestartPending() { return false; }
    // The success message closes itself after `autoCloseMs` (0: stays open).
    virtual void ShowInformation(const QString& text, int autoCloseMs) = 0;
};

}  // namespace orvane

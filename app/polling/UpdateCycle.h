// The update cycle: every 100 ms one run writes a pending value, reads and converts
// every active watch from the bus cache, updates the elements, the watches list, the
// chart and the log, and shows or hides the watches by their state. It also plans the
// cache requests. Everything runs on the GUI thread.
//
// The main window owns one TUpdateCycle and forwards to it: its update timer's timeout
// (UpdateTimerTimer), the planning triggers (a project loaded, a watch created, changed or
// deleted: Fill_DLL_Requests), the pending write of the input dialog and the buttons
// (SetNewValue), the deletion of an element or the clearing of the project
// (ElementRemoved) and the session's reset of every watch when communication stops
// (ResetWatchCommunicationState).
#pragma once

#include "polling/PendingWrite.h"
#include "polling/PollingContext.h"
#include "polling/RequestPlanner.h"
#include "polling/WatchReader.h"

#include <QString>

namespace orvane {

class TUpdateCycle {
public:
    TUpdateCycle(TPollingBus& bus, TPollingHost& host, TDeviceTable& devices,
                 TWatchList& activeElements, TWatchList& passiveElements, const TClock& clock,
                 TPollingSinks sinks = {});

    // One run of the cycle; the host's timer is off while it lasts.
    void UpdateTimerTimer();

    void Fill_DLL_Requests(const QString& caller) { planner_.Fill_DLL_Requests(caller); }
    int Fill_DLL_Requests_ForFastGraphicUpdate() {
        return planner_.Fill_DLL_Requests_ForFastGraphicUpdate();
    }
    void Fill_DLL_RequestsWithoutClear() { planner_.Fill_DLL_RequestsWithoutClear(); }
    // Fast chart mode off, unless the program is closing for a restart or runs its first
    // cycle after one.
    void AskForFastGraphicUpdate();
    bool FastGraphicUpdate() const { return planner_.FastGraphicUpdate; }
    void SetFastGraphicUpdate(bool on) { planner_.FastGraphicUpdate = on; }

    // The pending write (NewValue, NewVisual). False while an earlier write still waits
    // for its confirmation.
    bool SetNewValue(TWatchModel& element, const QString& rawValue) {
        return write_.Set(element, rawValue);
    }
    const QString& NewValue() const { return write_.NewValue(); }
    TWatchModel* NewVisual() const { return write_.NewVisual(); }
    bool WriteInFlight() const { return write_.InFlight(); }

    bool InputEnabled() const { return inputEnabled_; }
    // The watches' values as formulas (input formulas, buttons) see them.
    TFormulaVariableSource& Variables() { return variables_; }

    void ElementRemoved(const TWatchModel& element) { write_.ElementRemoved(element); }
    // Communication stopped: no watch has live data any more; a write waiting for its
    // confirmation failed.
    void ResetWatchCommunicationState();

    bool FirstTimeAfterRestart = false;
    bool UpdateTimerTimerErrorIsShown = false;

private:
    void RunSteps();
    bool BusReady();
    void ReadPassiveElements();
    void FollowChart();

    struct TNullSinks {
        TElementSink Elements;
        TWatchesListSink WatchesList;
        TChartSink Chart;
        TLogSink Log;
    };

    TNullSinks nullSinks_;
    TPollingContext context_;
    TPollingVariables variables_;
    TRequestPlanner planner_;
    TWatchReader reader_;
    TPendingWrite write_;
    bool inputEnabled_ = false;
    bool chartFormStatePrev_ = false;
    TMonotonicMs nextFastReplan_ = 0;
};

}  // namespace orvane

/*
 * Drives one run per timer tick. UpdateTimerTimer turns the host's timer off, runs RunSteps and
 * catches any exception, then either stops communication or turns the timer back on. RunSteps
 * checks the bus with BusReady, writes any clock or pending value, reads each active watch through
 * the reader into one shared tally, closes the log and soak trace samples, and updates passive
 * visibility. It then replans requests from the tally and follows the chart's state. inputEnabled_
 * carries the tally's verdict into the next run.
 */
#include "polling/UpdateCycle.h"

#include "platform/MessageBoxes.h"
#include "polling/SoakTrace.h"
#include "polling/WatchStatus.h"
#include "watches/WatchTypes.h"

#include <QCoreApplication>
#include <algorithm>

namespace orvane {

namespace {

// Each missing sink is replaced by a do-nothing default, so every reference in the context binds
// to an object.
TPollingSinks WithDefaults(TPollingSinks sinks, TElementSink& elements,
                           TWatchesListSink& watchesList, TChartSink& chart, TLogSink& log) {
    if (sinks.Elements == nullptr)
        sinks.Elements = &elements;
    if (sinks.WatchesList == nullptr)
        sinks.WatchesList = &watchesList;
    if (sinks.Chart == nullptr)
        sinks.Chart = &chart;
    if (sinks.Log == nullptr)
        sinks.Log = &log;
    return sinks;
}

QString VersionText(const QString& libraryVersion) {
    QString version = QCoreApplication::applicationVersion();
    while (version.count(QLatin1Char('.')) < 3)
        version += QStringLiteral(".0");
    return QStringLiteral("V") + version + QStringLiteral(" - ") + libraryVersion;
}

}  // namespace

TUpdateCycle::TUpdateCycle(TPollingBus& bus, TPollingHost& host, TDeviceTable& devices,
                           TWatchList& activeElements, TWatchList& passiveElements,
                           const TClock& clock, TPollingSinks sinks)
    : context_([&]() -> TPollingContext {
          // nullSinks_ is declared before context_, so the defaults exist by the time this lambda
          // takes references to them.
          const TPollingSinks s = WithDefaults(sinks, nullSinks_.Elements, nullSinks_.WatchesList,
                                               nullSinks_.Chart, nullSinks_.Log);
          return {bus,   host,         devices,        activeElements, passiveElements,
                  clock, *s.Elements, *s.WatchesList, *s.Chart,       *s.Log};
      }()),
      variables_(activeElements, bus),
      planner_(context_),
      reader_(context_, variables_),
      write_(context_, variables_) {}

void TUpdateCycle::UpdateTimerTimer() {
    TPollingHost& host = context_.Host;
    TPollingBus& bus = context_.Bus;
    host.ShowVersion(VersionText(bus.LibraryVersion()));
    // Off for the whole run, so no tick starts a second run while this one waits, for example in a
    // message box.
    host.SetUpdateTimerEnabled(false);
    bool failed = false;
    try {
        RunSteps();
    } catch (...) {
        failed = true;
    }
    // Both flags are cleared after every run, failed or not.
    UpdateTimerTimerErrorIsShown = false;
    FirstTimeAfterRestart = false;
    // On a failure or a stop request the stop flag is cleared and communication stopped; the timer
    // then stays off.
    if (failed) {
        bus.SetStopUpdateTimer(false);
        host.StopCommunication();
        ShowErrorModal(QStringLiteral("Error in TMainForm.UpdateTimerTimer"));
    } else if (bus.StopUpdateTimer()) {
        bus.SetStopUpdateTimer(false);
        host.StopCommunication();
    } else {
        host.SetUpdateTimerEnabled(true);
    }
}

bool TUpdateCycle::BusReady() {
    TPollingBus& bus = context_.Bus;
    // With no connection the stop flag is set, so UpdateTimerTimer stops communication once
    // RunSteps returns.
    if (!bus.Connected()) {
        bus.SetStopUpdateTimer(true);
        return false;
    }
    // Take consumes the notice, so the host hears of each change once.
    if (bus.TakeDeviceDiscoveredOrLost())
        context_.Host.DevicesDiscoveredOrLost();
    if (bus.StopUpdateTimer())
        return false;
    if (bus.Addressing().Protocol == 0)
        bus.ClearBusInit();
    // A bus init waits, but a silent (a lost port) or long one reads on, so that no value
    // stays shown, logged or charted as fresh.
    if (bus.BusInitRunning() && !bus.ReadDuringBusInit())
        return false;
    // A failed device check also asks UpdateTimerTimer to stop communication.
    if (!context_.Host.CheckAllDevices()) {
        bus.SetStopUpdateTimer(true);
        return false;
    }
    return true;
}

void TUpdateCycle::RunSteps() {
    if (!BusReady())
        return;
    // The clock synchronisation's value is set before the write step, so the same run can write
    // it.
    if (const auto clockValue = context_.Host.RunClockSync(); clockValue && clockValue->Element)
        write_.Set(*clockValue->Element, clockValue->RawValue, true);
    // When the write step returns false, no watch is read in this run.
    if (!write_.Run(inputEnabled_))
        return;
    TRunTally tally;
    // A copy: a message box during the run may let the lists change underneath.
    const TWatchList active = context_.ActiveElements;
    // One time for the run: its log line and its chart points agree.
    const QDateTime runTime = context_.Clock.WallNow();
    reader_.BeginRun(runTime);
    for (TWatchModel* element : active)
        reader_.Read(*element, tally, inputEnabled_);
    context_.Log.RunComplete(runTime);
    if (TSoakTrace* trace = TSoakTrace::Active())
        trace->RunComplete(runTime, context_.ActiveElements);
    ReadPassiveElements();
    // Any watch that clears the tally's flag turns input off for the next run.
    inputEnabled_ = tally.InputEnabled;
    context_.Bus.SetInputEnabled(inputEnabled_);
    // A changed offset moves a watch's range, so every request is planned again.
    if (tally.OffsetChanged)
        planner_.Fill_DLL_Requests(QStringLiteral("updatetimer new offset"));
    FollowChart();
    // With no good reads, or input off, the requests are added again without clearing.
    if (tally.GoodCount == 0 || !inputEnabled_)
        planner_.Fill_DLL_RequestsWithoutClear();
}

void TUpdateCycle::ReadPassiveElements() {
    const int level = context_.Host.UserLevel();
    const bool editor = context_.Host.EditorMode();
    for (TWatchModel* element : context_.PassiveElements) {
        const TSetData& record = element->DataRecord;
        // Visibility depends on the user level, but a memory button without a found reference
        // hides outside the editor when its record says so.
        bool visible = level >= record.HideWatchForUserLevelLessThan;
        const bool memoryButton =
            record.WatchType == WatchType::RamButton || record.WatchType == WatchType::E2promButton;
        if (memoryButton && !record.Found && record.HideWatchWithoutReference && !editor)
            visible = false;
        // ShowState runs only when visibility actually changed.
        if (visible != element->Visible) {
            element->Visible = visible;
            context_.Elements.ShowState(*element);
        }
    }
}

void TUpdateCycle::FollowChart() {
    TChartSink& chart = context_.Chart;
    const bool maximised = chart.Maximised();
    // When the chart's maximised state flips, fast mode may be dropped, everything is replanned,
    // and no fast replan happens in that run.
    if (maximised != chartFormStatePrev_) {
        AskForFastGraphicUpdate();
        planner_.Fill_DLL_Requests(QStringLiteral("updatetimer chart windowstate changed"));
        chartFormStatePrev_ = maximised;
        return;
    }
    const TMonotonicMs now = context_.Clock.MonotonicMs();
    if (maximised && chart.Visible() && chart.ReadXWatchesCount() > 0 && now > nextFastReplan_) {
        const int requested = planner_.Fill_DLL_Requests_ForFastGraphicUpdate();
        // The next fast replan waits 1500 ms per watch requested, with at least 4 counted: 2
        // watches give 6000 ms and 10 give 15 000 ms.
        nextFastReplan_ = now + std::max(requested, 4) * 1'500;
    }
}

void TUpdateCycle::AskForFastGraphicUpdate() {
    if (!context_.Host.RestartPending() && !FirstTimeAfterRestart)
        planner_.FastGraphicUpdate = false;
}

void TUpdateCycle::ResetWatchCommunicationState() {
    for (TWatchModel* element : context_.ActiveElements) {
        element->ValueReceived = false;
        // With ValueReceived false, the reader shows "--" for the watch until its next fresh read.
        element->Status = WatchStatus::None;
        element->DataRecord.rawValue = kNoRawValue;
    }
    inputEnabled_ = false;
    // The pending write is told too, so a write waiting for confirmation counts as failed.
    write_.CommunicationStopped();
}

}  // namespace orvane

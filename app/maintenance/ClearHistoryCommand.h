// "Clear history" (menu and the project's clear-history button): refusals, the user's
// level, a question naming the real target (only Yes proceeds), then the device's
// clear-history command, or its history list written and read back. Journalled.
//
// The main window runs it as
//     TClearHistoryContext context{session, devices, host, progress, UserLevel(),
//                                  HistoryLevel, HistoryList, [this] { CloseChart(); }};
//     ClearHistory(context);
#pragma once

#include "bus/BusSession.h"
#include "maintenance/MaintenanceHost.h"
#include "maintenance/OperationProgress.h"

#include <QStringList>
#include <functional>
#include <memory>

namespace orvane {

struct TClearHistoryContext {
    TBusSession& Session;
    const TDeviceTable& Devices;
    TMaintenanceHost& Host;
    TOperationProgress& Progress;
    int UserLevel = 0;
    int HistoryLevel = 3;
    QStringList HistoryList;
    std::function<void()> CloseChart;
    QString Program = QStringLiteral("Orvane");
    std::unique_ptr<TEventWaiter> Waiter;  // a local event loop when null
};

// True when the history was cleared (or the command queued).
bool ClearHistory(TClearHistoryContext& context);

}  // namespace orvane

// The maintenance commands as the main window's menu entries run them, each with the
// progress window and the bus-address dialog of the program:
//     TMaintenanceMenu menu{this, programSession.Session(), deviceListHost, maintenanceHost,
//                           QStringLiteral("Orvane")};
//     menu.ReadParameterSet();                                  // "Read parameterset"
//     menu.WriteParameterSet(settings.SkipParamaterWriteList,   // "Write parameterset"
//                            settings.SkipParamaterCheckList);
//     menu.SingleCommand(TSingleCommand::Reboot);               // "Reboot device", …
//     menu.ClearHistory(UserLevel(), HistoryLevel, HistoryList, closeChart);
// Each returns true when its operation succeeded (or its command was queued).
#pragma once

#include "devices/DeviceListHost.h"
#include "maintenance/DeviceCommands.h"
#include "maintenance/MaintenanceHost.h"

#include <QStringList>
#include <functional>

class QWidget;

namespace orvane {

class TBusSession;

struct TMaintenanceMenu {
    QWidget* Parent;
    TBusSession& Session;
    TDeviceListHost& DeviceLists;
    TMaintenanceHost& Host;
    QString Program;

    bool ReadParameterSet();
    bool WriteParameterSet(const QStringList& skipWrite, const QStringList& skipCheck);
    bool SingleCommand(TSingleCommand command);
    bool ClearHistory(int userLevel, int historyLevel, const QStringList& historyList,
                      std::function<void()> closeChart);
};

}  // namespace orvane

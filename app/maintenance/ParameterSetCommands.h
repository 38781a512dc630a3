// The menu commands "Read parameterset" and "Write parameterset": their refusals, the
// bus address, the file dialog, then the engine on the session's cache. A write is
// preceded by a backup of the device's EEPROM and followed by a journal line.
//
// The main window opens them from its menu:
//     TParameterSetContext context{session, devices, host, progress, askAddress,
//                                  settings.SkipParamaterWriteList,
//                                  settings.SkipParamaterCheckList};
//     E2ReadMainMenuClick(context);   // or E2WriteMainMenuClick(context)
#pragma once

#include "bus/BusSession.h"
#include "maintenance/MaintenanceHost.h"
#include "maintenance/OperationProgress.h"

#include <QStringList>
#include <functional>
#include <optional>

namespace orvane {

// The bus-address dialog: the chosen address, nothing when left other than with Ok.
// `preselect` false: the field and Ok start empty and disabled, no entry selected.
using TAskBusAddress = std::function<std::optional<int>(const QString& caption, bool preselect)>;

struct TParameterSetContext {
    TBusSession& Session;
    TDeviceTable& Devices;
    TMaintenanceHost& Host;
    TOperationProgress& Progress;
    TAskBusAddress AskBusAddress;
    QStringList SkipWriteList;
    QStringList SkipCheckList;
    QString Program = QStringLiteral("Orvane");
    std::unique_ptr<TEventWaiter> Waiter;  // a local event loop when null
};

// True when the operation ran to success.
bool E2ReadMainMenuClick(TParameterSetContext& context);
bool E2WriteMainMenuClick(TParameterSetContext& context);

}  // namespace orvane

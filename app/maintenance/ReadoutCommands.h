// The three readout commands of the main window ("Dump Flash Contents", "Read internal
// data log", "Read internal error log") and the project screen's read-error-log button:
// their refusals, the device, the log section checks, the output file, then the job in
// the readout window. A readout already running is brought to the front instead.
#pragma once

#include "bus/BusSession.h"
#include "maintenance/MaintenanceHost.h"
#include "maintenance/MemoryReadout.h"
#include "maintenance/ParameterSetCommands.h"

namespace orvane {

// The readout window as the commands reach it.
class TReadoutWindow {
public:
    virtual ~TReadoutWindow() = default;
    virtual bool JobRunning() = 0;
    virtual void Front() = 0;
    virtual void HideWindow() = 0;
    // Stores the device's flash geometry and loads the record parser library again; true
    // when it is loaded.
    virtual bool setDevFlashSize(int device, int flashSize, int sectorSize) = 0;
    // Shows a dump job (the user starts it) or a log job (its reading starts at once).
    virtual void ShowJob(const TReadoutJob& job, const QString& description) = 0;
};

struct TReadoutContext {
    TBusSession& Session;
    TDeviceTable& Devices;
    TMaintenanceHost& Host;
    TReadoutWindow& Window;
    TAskBusAddress AskBusAddress;
    QString LogFileDir;
    QString ProfileDir;  // where the save dialogs start: the home folder
};

enum class TReadoutCommand { DumpFlash, DataLog, ErrorLog, ErrorLogButton };

// True when the window was given a job.
bool RunReadoutCommand(TReadoutContext& context, TReadoutCommand command);

bool MenuDumpFlashContentsClick(TReadoutContext& context);
bool ReadDatalogMainMenuClick(TReadoutContext& context);
bool ReadErrorLog(TReadoutContext& context, bool fastButton);

// The refusal text of a project button's error-log read without the record parser
// library (empty when it is loaded).
QString MissingParserText();

}  // namespace orvane

/*
 * Turns each menu command into a call of the matching maintenance operation. Each call's context
 * is built from the menu's session, device list, host and program name. Parameter-set and
 * clear-history runs create a progress window on the stack, which lives only as long as the call.
 */
#include "maintenance/MaintenanceMenu.h"

#include "devices/BusAddressForm.h"
#include "maintenance/ClearHistoryCommand.h"
#include "maintenance/OperationProgressForm.h"
#include "maintenance/ParameterSetCommands.h"

namespace orvane {

namespace {

TAskBusAddress AskWith(TMaintenanceMenu& menu) {
    // The bool argument is ignored. The lambda holds the menu by reference, so the menu must
    // outlive every context that uses it; here each context is used only within the calling
    // method.
    return [&menu](const QString& caption, bool) {
        return TBusAddressForm::Execute(menu.DeviceLists, caption, menu.Parent);
    };
}

bool RunParameterSet(TMaintenanceMenu& menu, const QStringList& skipWrite,
                     const QStringList& skipCheck, bool write) {
    TOperationProgressForm progress(menu.Parent);
    TParameterSetContext context{menu.Session, menu.DeviceLists.DeviceList(), menu.Host, progress,
                                 AskWith(menu), skipWrite, skipCheck, menu.Program, nullptr};
    // One helper serves both reading and writing; only this final call differs.
    return write ? E2WriteMainMenuClick(context) : E2ReadMainMenuClick(context);
}

}  // namespace

bool TMaintenanceMenu::ReadParameterSet() { return RunParameterSet(*this, {}, {}, false); }

bool TMaintenanceMenu::WriteParameterSet(const QStringList& skipWrite, const QStringList& skipCheck) {
    return RunParameterSet(*this, skipWrite, skipCheck, true);
}

bool TMaintenanceMenu::SingleCommand(TSingleCommand command) {
    const TAskBusAddress ask = AskWith(*this);
    TSingleCommandContext context{
        Session, DeviceLists.DeviceList(),
        [&ask](const QString& caption) { return ask(caption, true); },
        [this](int bus) { JournalRestoreDefault(Session, DeviceLists.DeviceList(), bus, Program); }};
    return SendSingleCommand(context, command);
}

bool TMaintenanceMenu::ClearHistory(int userLevel, int historyLevel, const QStringList& historyList,
                                    std::function<void()> closeChart) {
    TOperationProgressForm progress(Parent);
    TClearHistoryContext context{Session,        DeviceLists.DeviceList(), Host,    progress,
                                 userLevel,      historyLevel,             historyList,
                                 std::move(closeChart), Program,           nullptr};
    return orvane::ClearHistory(context);
}

}  // namespace orvane

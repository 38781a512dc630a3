/*
 * Menu handlers for reading or writing a parameter set. Each one checks that it may run, picks a
 * bus address and a file, and then runs an EEPROM engine over the session. Both share Refused,
 * TargetAddress and Waiter. Each call builds its engine on the stack, with a TSessionEepromBus for
 * the chosen address and pacing on the session clock. A write also needs a confirmed device when
 * the protocol is not point-to-point. It installs a backup callback and records a journal entry
 * whatever the outcome.
 */
#include "maintenance/ParameterSetCommands.h"

#include "devices/BusAddressDialog.h"
#include "maintenance/MaintenanceJournal.h"
#include "maintenance/ParameterImage.h"
#include "maintenance/ParameterSetRead.h"
#include "maintenance/ParameterSetWrite.h"
#include "maintenance/SessionEepromBus.h"
#include "platform/FileDialogs.h"
#include "platform/MessageBoxes.h"

#include <QDir>

namespace orvane {

namespace {

// Communication must run and input be open.
bool Refused(TBusSession& session) {
    // The connection is checked first, so a stopped communication is reported even when input is
    // also closed.
    if (!session.Comm().Connected) {
        ShowErrorModal(KeyText("Msg_NA_Com_Stopped"));
        return true;
    }
    if (!session.State().InputEnabled) {
        ShowErrorModal(KeyText("Msg_Error_Wait_For_Input"));
        return true;
    }
    return false;
}

// The point-to-point protocol skips the dialog and uses address 0. Otherwise nullopt means the
// dialog was left without Ok.
std::optional<int> TargetAddress(TParameterSetContext& context, bool preselect) {
    if (context.Session.Comm().GetProtocol() == kPointToPointProtocol)
        return 0;
    return context.AskBusAddress(KeyText("Msg_Ask_Address"), preselect);
}

// A throwaway dialog model is built only to see whether refreshing it yields any entry.
bool AnyConfirmedDevice(const TDeviceTable& devices) {
    TBusAddressDialogModel model(devices);
    model.RefreshEntries();
    return !model.Entries().empty();
}

// The waiter of the context, or a local event loop on the session's clock.
TEventWaiter& Waiter(TParameterSetContext& context) {
    // The waiter is created on first use and stored in the context, so later commands with the
    // same context reuse it.
    if (!context.Waiter)
        context.Waiter = std::make_unique<TEventLoopWaiter>(context.Session.Clock());
    return *context.Waiter;
}

void Journal(TParameterSetContext& context, int bus, const QString& path,
             const TParameterSetWrite& write) {
    TJournalEntry entry =
        NewJournalEntry(context.Session.Clock().WallNow(), QStringLiteral("parameter set write"),
                        context.Program, bus, context.Devices[bus]);
    entry.File = path;
    // Passes and Runs come from the engine even after a failed or refused write, so the entry
    // shows how far it got.
    entry.Outcome = JournalOutcome(write.End(), write.FailureText());
    entry.Passes = write.Passes();
    entry.Runs = write.Runs();
    AppendJournalOrShowError(entry);
}

}  // namespace

bool E2ReadMainMenuClick(TParameterSetContext& context) {
    if (Refused(context.Session))
        return false;
    const std::optional<int> bus = TargetAddress(context, true);
    if (!bus)
        return false;
    const TDeviceRecord& device = context.Devices[*bus];
    // This can be 0 for an unusable size. The read engine then fails with the size message before
    // it touches the bus.
    const int byteCount = EepromByteCount(device.OV_E2Size);
    const QString folder = ParameterFilesDir();
    const std::optional<QString> path = FileDialogs().SaveFile(
        {KeyText("Msg_SaveTo_E2prom"), ImageSaveFilter(), QStringLiteral("bin"),
         QDir(folder).filePath(
             ProposedImageName(device.DeviceName, *bus, device.DeviceCheckedChecksum))});
    if (!path)
        return false;
    TSessionEepromBus eeprom(context.Session, *bus);
    TOperationPacing pacing(context.Session.Clock(), Waiter(context));
    TParameterSetRead read(eeprom, pacing, context.Progress, context.Host);
    // The result is true only when the EEPROM was read and the file was also saved.
    return read.Run({*bus, *path, byteCount}) == TOperationEnd::Success;
}

bool E2WriteMainMenuClick(TParameterSetContext& context) {
    if (Refused(context.Session))
        return false;
    // On point-to-point this check is skipped because address 0 is used without the dialog.
    if (context.Session.Comm().GetProtocol() != kPointToPointProtocol &&
        !AnyConfirmedDevice(context.Devices)) {
        ShowErrorModal(KeyText("Msg_No_Device") + QStringLiteral(" yet. ") +
                       KeyText("Msg_Loading_Logfile2"));
        return false;
    }
    const std::optional<int> bus = TargetAddress(context, false);
    if (!bus)
        return false;
    const TDeviceRecord& device = context.Devices[*bus];
    const std::optional<QString> path = FileDialogs().OpenFile(
        {KeyText("Msg_Load_E2prom"), ImageOpenFilter(device.DeviceCheckedChecksum),
         QStringLiteral("bin"), ParameterFilesDir()});
    if (!path)
        return false;
    TSessionEepromBus eeprom(context.Session, *bus);
    TOperationPacing pacing(context.Session.Clock(), Waiter(context));
    TParameterSetWrite write(eeprom, pacing, context.Progress, context.Host, context.Devices);
    TParameterSetWriteJob job{*bus, *path, context.SkipWriteList, context.SkipCheckList, {}};
    // The backup name's time is taken once, in UTC, before the run starts.
    const TBackupName backup{device.DeviceName, *bus, device.DeviceCheckedChecksum,
                             context.Session.Clock().WallNow().toUTC()};
    // The lambda captures backup by reference. That is fine because only write.Run below calls it,
    // while backup is still in scope.
    job.Backup = [&](const QByteArray& image) {
        return WriteBackup(ParameterFilesDir(), backup, image);
    };
    write.Run(job);
    // The journal entry is written after every run, including runs that Prepare refused.
    Journal(context, *bus, *path, write);
    return write.End() == TOperationEnd::Success;
}

}  // namespace orvane

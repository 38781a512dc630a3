#include "maintenance/ParameterSetCommands.h"

#include "devices/BusAddressDialog.h"
#include "maintenance/MaintenanceJournal.h"
#include "maintenance/ParameterImage.h"
#include "maintenance/ParameterSetRead.h"
#include "maintenance/ParameterSetWrite.h"
#include "maintenance/SessionEepromBus.h"
#include "platform/FileDialogs.h"
#include "platform/MessageBoxes.h"
#include "platform/SystemInfo.h"

#include <QDir>

namespace orvane {

namespace {

// Communication must run and input be open.
bool Refused(TBusSession& session) {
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

std::optional<int> TargetAddress(TParameterSetContext& context, bool preselect) {
    if (context.Session.Comm().GetProtocol() == kPointToPointProtocol)
        return 0;
    return context.AskBusAddress(KeyText("Msg_Ask_Address"), preselect);
}

bool AnyConfirmedDevice(const TDeviceTable& devices) {
    TBusAddressDialogModel model(devices);
    model.RefreshEntries();
    return !model.Entries().empty();
}

// The waiter of the context, or a local event loop on the session's clock.
TEventWaiter& Waiter(TParameterSetContext& context) {
    if (!context.Waiter)
        context.Waiter = std::make_unique<TEventLoopWaiter>(context.Session.Clock());
    return *context.Waiter;
}

QString OutcomeText(TOperationEnd end, const QString& failure) {
    switch (end) {
        case TOperationEnd::Success: return QStringLiteral("Success!");
        case TOperationEnd::Cancelled: return QStringLiteral("cancelled");
        default: return QStringLiteral("failed: ") + failure;
    }
}

void Journal(TParameterSetContext& context, int bus, const QString& path,
             const TParameterSetWrite& write) {
    const TDeviceRecord& device = context.Devices[bus];
    TJournalEntry entry;
    entry.Utc = context.Session.Clock().WallNow().toUTC();
    entry.Operation = QStringLiteral("parameter set write");
    entry.Program = context.Program;
    entry.User = SystemInfo().UserName();
    entry.Address = bus;
    entry.Device = device.DeviceName;
    entry.Checksum = device.DeviceCheckedChecksum;
    entry.File = path;
    entry.Outcome = OutcomeText(write.End(), write.FailureText());
    entry.Passes = write.Passes();
    entry.Runs = write.Runs();
    QString error;
    if (!AppendJournal(ParameterFilesDir(), entry, &error))
        ShowErrorModal(KeyText("Msg_Error_E2prom_File") + QStringLiteral("\r\n") +
                       QDir(ParameterFilesDir()).filePath(QStringLiteral("journal.csv")));
}

}  // namespace

bool E2ReadMainMenuClick(TParameterSetContext& context) {
    if (Refused(context.Session))
        return false;
    const std::optional<int> bus = TargetAddress(context, true);
    if (!bus)
        return false;
    const TDeviceRecord& device = context.Devices[*bus];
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
    return read.Run({*bus, *path, byteCount}) == TOperationEnd::Success;
}

bool E2WriteMainMenuClick(TParameterSetContext& context) {
    if (Refused(context.Session))
        return false;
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
    const TBackupName backup{device.DeviceName, *bus, device.DeviceCheckedChecksum,
                             context.Session.Clock().WallNow().toUTC()};
    job.Backup = [&](const QByteArray& image) {
        return WriteBackup(ParameterFilesDir(), backup, image);
    };
    write.Run(job);
    Journal(context, *bus, *path, write);
    return write.End() == TOperationEnd::Success;
}

}  // namespace orvane

/*
 * Shared handler behind the three readout menu entries and the error-log button. RunReadoutCommand
 * checks that input is allowed and that no readout job is running. It then picks the device,
 * checks the log section, chooses the output file and gives a TReadoutJob to the readout window.
 * The button differs at each step. It uses the session's current device address instead of asking,
 * and it needs the record parser. It writes to a fixed CSV file in the log folder and skips the
 * save dialog. Host updates are paused just before the job is shown.
 */
#include "maintenance/ReadoutCommands.h"

#include "lang/LanguageText.h"
#include "maintenance/DeviceCommands.h"
#include "maintenance/NvscanInterface.h"
#include "platform/FileDialogs.h"
#include "platform/MessageBoxes.h"
#include "watches/ElementRules.h"

#include <QDir>

namespace orvane {

namespace {

QString Lang(const char* key) { return GetLanguageText(QString::fromLatin1(key)); }

// Every command except DumpFlash is a log readout.
bool IsLog(TReadoutCommand command) { return command != TReadoutCommand::DumpFlash; }
bool IsErrorLog(TReadoutCommand command) {
    return command == TReadoutCommand::ErrorLog || command == TReadoutCommand::ErrorLogButton;
}

QString Refusal(TBusSession& session, TReadoutCommand command) {
    TInputState state;
    state.CommunicationRunning = session.Comm().Connected;
    state.InputEnabled = session.State().InputEnabled;
    state.EchoProtocol = session.Comm().GetProtocol() == kPointToPointProtocol;
    // The button passes CheckInputAllowed a different set of flags from the menu commands. An
    // empty result means the command is allowed.
    if (command == TReadoutCommand::ErrorLogButton)
        return CheckInputAllowed(state, true, false, true);
    return CheckInputAllowed(state, true, true, false);
}

std::optional<int> Device(TReadoutContext& context, TReadoutCommand command) {
    if (command == TReadoutCommand::ErrorLogButton)
        return context.Session.Comm().SetDeviceAddr;
    const std::optional<int> bus = context.AskBusAddress(Lang("Msg_Ask_Address"), false);
    // Addresses outside 0–255 are dropped just like a cancelled dialog.
    if (bus && (*bus < 0 || *bus > 255))
        return std::nullopt;
    return bus;
}

struct TSection {
    int Begin;
    int Size;
    int RecordSize;
};

TSection Section(const TDeviceRecord& device, TReadoutCommand command) {
    // Both error-log commands read the error-log fields. The rest get the data-log fields, which
    // DumpFlash never checks.
    if (IsErrorLog(command))
        return {device.NVS_Errorlog_Section_begin, device.NVS_Errorlog_Section_size,
                device.NVS_Errorlog_Record_size};
    return {device.NVS_Datalog_Section_begin, device.NVS_Datalog_Section_size,
            device.NVS_Datalog_Record_size};
}

bool SectionRefused(const TSection& section) {
    // A negative begin is reported as no compatible device. A size of zero or less means the
    // section is undefined.
    if (section.Begin < 0) {
        ShowErrorModal(Lang("No compatible device found"));
        return true;
    }
    if (section.Size <= 0) {
        ShowErrorModal(Lang("Section size is not defined"));
        return true;
    }
    return false;
}

std::optional<QString> AskOutput(const TReadoutContext& context, bool csv) {
    const TFileDialogRequest request =
        csv ? TFileDialogRequest{Lang("Save Error log as csv"),
                                 QStringLiteral(" Comma seperated values files (*.csv)|*.csv|All files (*.*)|*.*"),
                                 QStringLiteral("csv"), context.ProfileDir}
            : TFileDialogRequest{Lang("Save raw binary contents"),
                                 QStringLiteral("Binary files (*.bin)|*.bin|All files (*.*)|*.*"),
                                 QStringLiteral("bin"), context.ProfileDir};
    std::optional<QString> path = FileDialogs().SaveFile(request);
    // The limit counts UTF-8 bytes, not characters, so a path with non-ASCII characters reaches it
    // sooner.
    if (path && path->toUtf8().size() > TNvscanInterface::kMaxPathBytes) {
        ShowErrorModal(QStringLiteral("The path is longer than %1 bytes: %2")
                           .arg(TNvscanInterface::kMaxPathBytes)
                           .arg(*path));
        return std::nullopt;
    }
    return path;
}

// The output file of a log job; nothing ends the command.
std::optional<QString> LogOutput(TReadoutContext& context, TReadoutCommand command, bool parser,
                                 TReadoutJob& job) {
    // The output kind follows the parser: Csv when it loaded, Raw when it did not. For the menu
    // commands it also chooses the csv or bin dialog.
    job.Output = parser ? TReadoutOutput::Csv : TReadoutOutput::Raw;
    if (command != TReadoutCommand::ErrorLogButton)
        return AskOutput(context, parser);
    // The button has no raw fallback, so without the parser it refuses.
    if (!parser) {
        ShowErrorModal(MissingParserText());
        return std::nullopt;
    }
    // The log folder is created when missing, and the save dialog is then skipped for the fixed
    // file.
    QDir().mkpath(context.LogFileDir);
    job.SkipDialog = true;
    return QDir(context.LogFileDir).filePath(QStringLiteral("TempErrorLog.csv"));
}

QString Description(const char* key, const QString& device) {
    // Every "DEVICEADDR" in the text is replaced by the given device string.
    return Lang(key).replace(QStringLiteral("DEVICEADDR"), device);
}

void PauseUpdate(TReadoutContext& context) {
    // The announcer's timer handler runs once before host updates are paused.
    context.Session.Announcer().RLCheckTimerTimer();
    context.Host.PauseUpdate();
}

}  // namespace

QString MissingParserText() {
    return QStringLiteral("The error log cannot be read: %1 was not found beside the program.")
        .arg(QLatin1String(TNvscanInterface::kLibraryName));
}

bool RunReadoutCommand(TReadoutContext& context, TReadoutCommand command) {
    const QString refusal = Refusal(context.Session, command);
    if (!refusal.isEmpty()) {
        ShowErrorModal(GetLanguageText(refusal));
        return false;
    }
    // A running job is brought to the front instead of being replaced.
    if (context.Window.JobRunning()) {
        context.Window.Front();
        return false;
    }
    // The window is hidden before the address dialog is shown.
    context.Window.HideWindow();
    const std::optional<int> bus = Device(context, command);
    if (!bus)
        return false;
    const TDeviceRecord& device = context.Devices[*bus];
    const TSection section = Section(device, command);
    if (IsLog(command) && SectionRefused(section))
        return false;
    // This is called for every command, including DumpFlash, because it also reloads the parser.
    const bool parser =
        context.Window.setDevFlashSize(*bus, device.NVS_Flash_size, device.NVS_Flash_Sector_size);
    TReadoutJob job;
    job.Device = *bus;
    job.FlashSize = device.NVS_Flash_size;
    job.SectorSize = device.NVS_Flash_Sector_size;
    // MyListFile's path is preferred when set; otherwise the device's ListFile is used.
    job.ListFile = device.MyListFile.MyFile.Path.isEmpty() ? device.ListFile
                                                           : device.MyListFile.MyFile.Path;
    QString description;
    if (IsLog(command)) {
        const std::optional<QString> output = LogOutput(context, command, parser, job);
        if (!output)
            return false;
        job.Kind = TReadoutKind::Log;
        job.ErrorLogJob = IsErrorLog(command);
        job.OutputFile = *output;
        job.StartAddress = section.Begin;
        job.Length = section.Size;
        job.RecordSize = section.RecordSize;
        // Error-log entries use size 1, and data-log entries use the device's log block size.
        job.EntrySize = job.ErrorLogJob ? 1 : device.NVS_Datalog_Logdata_Block_size;
        description = Description(job.ErrorLogJob ? "Msg_Descr_Read_ErrorLog" : "Msg_Descr_Read_DataLog",
                                  QString::number(*bus));
    } else {
        // A dump covers the whole flash size, and StartAddress keeps the job's default.
        job.Length = device.NVS_Flash_size;
        description = Description("Msg_Descr_Read_NVMEM", QStringLiteral("tbd"));
    }
    PauseUpdate(context);
    context.Window.ShowJob(job, description);
    return true;
}

bool MenuDumpFlashContentsClick(TReadoutContext& context) {
    return RunReadoutCommand(context, TReadoutCommand::DumpFlash);
}

bool ReadDatalogMainMenuClick(TReadoutContext& context) {
    return RunReadoutCommand(context, TReadoutCommand::DataLog);
}

bool ReadErrorLog(TReadoutContext& context, bool fastButton) {
    return RunReadoutCommand(context, fastButton ? TReadoutCommand::ErrorLogButton
                                                 : TReadoutCommand::ErrorLog);
}

}  // namespace orvane

/*
 * Collects one CSV line per update run and hands the header and lines to the disk logger thread.
 * LogValue fills runFields_ during a run, and RunComplete takes them, lays them out in file column
 * order and queues the line, then checks the size limit. readyFile_ ties it together: it names the
 * one file whose header is known to match the current legend. CreateLogFile and ColumnsMatch set
 * it, a legend change clears it, and every start or continue path (StartLogging,
 * ResumeAfterRestart, CheckSchedule) asks for it first. Writer errors come back through a queued
 * call and end in WriteFailed.
 */
#include "logging/DataLog.h"

#include "lang/LanguageText.h"
#include "logging/LogFileNames.h"
#include "logging/LogHeader.h"
#include "logging/LogSchedule.h"
#include "logging/LogValueText.h"
#include "platform/DebugTrace.h"
#include "platform/FileDialogs.h"
#include "platform/MessageBoxes.h"
#include "platform/TextFile.h"
#include "polling/WatchStatus.h"

#include <QFile>
#include <QFileInfo>
#include <algorithm>

namespace orvane {

namespace {

// Only the first MiB is searched, so a header longer than this counts as having no column line and
// never matches.
constexpr qint64 kHeaderReadLimit = 1 << 20;

QString Text(const char* key) {
    return GetLanguageText(QString::fromLatin1(key));
}

void ShowError(const char* key) {
    MessageBoxes().ShowMessage(Text(key), mtError, mbOK);
}

// The column line of a log file, empty when it has none.
QByteArray ColumnLineOf(const QString& name) {
    QFile file(name);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray head = file.read(kHeaderReadLimit);
    const qsizetype mark = head.indexOf("\r\n[LogData]\r\n");
    if (mark < 0)
        return {};
    // 13 is the length of the CRLF, "[LogData]", CRLF marker, so start is the first byte of the
    // column line after it.
    const qsizetype start = mark + 13;
    const qsizetype end = head.indexOf("\r\n", start);
    // A column line with no CRLF within the bytes read yields empty, which compares unequal to any
    // expected line.
    return end < 0 ? QByteArray() : head.mid(start, end - start);
}

}  // namespace

TLogRecord LogRecordOf(const TSetData& record) {
    return {record.Reference,
            record.Description,
            record.WatchType,
            static_cast<int>(record.BusAddress),
            static_cast<int>(record.Address),
            record.AddressType,
            record.Format,
            record.ChartYAxis};
}

TDataLog::TDataLog(TDataLogHost& host, TDiskLoggerThread& writer, const TClock& clock)
    : host_(host), writer_(writer), clock_(clock) {
    writer_.SetErrorReceiver([this](const TDiskLoggerError& error) {
        // Each error is posted as a queued call in receiverContext_'s thread, so WriteFailed runs
        // there and not inside the writer's call; calls still pending when receiverContext_ is
        // destroyed are dropped.
        QMetaObject::invokeMethod(&receiverContext_, [this, error] { WriteFailed(error); }, Qt::QueuedConnection);
    });
}

TDataLog::~TDataLog() {
    // Removes the receiver so the writer keeps no lambda that refers to this object.
    writer_.SetErrorReceiver({});
}

void TDataLog::LogValue(const TWatchModel& element, const QString& value, const QString& status) {
    const TSetData& record = element.DataRecord;
    // Keyed by the watch, so a second value for the same watch in one run replaces the first; the
    // good-status flag is passed to LogValueText with the text.
    runFields_.insert(&element, LogValueText({record.Format, record.FormulaOutput, record.ArrayLength, value,
                                              status == WatchStatus::Good}));
}

void TDataLog::RunComplete(const QDateTime& runTime) {
    // The fields are taken even when nothing is written, so values from a skipped run never reach
    // the next line.
    const QHash<const TWatchModel*, QString> fields = std::exchange(runFields_, {});
    TLogSettings& settings = Settings();
    if (!settings.LogOn || settings.LogFile.isEmpty()) {
        timer_.Reset();
        return;
    }
    // TakeDue decides from the monotonic time and the interval settings whether this run is due;
    // runs between intervals write nothing.
    if (!timer_.TakeDue(clock_.MonotonicMs(), settings.LogTimeOn, settings.LogTimeSize))
        return;
    QStringList line;
    line.reserve(static_cast<qsizetype>(watches_.size()));
    // Reverse order matches FileColumns; a watch with no value this run gets an empty field from
    // value().
    for (auto it = watches_.rbegin(); it != watches_.rend(); ++it)
        line << fields.value(*it);
    const QByteArray bytes = LogBytes({LogDataLine(runTime, line)});
    // A refused append stops logging at once, and its bytes are not counted.
    if (!writer_.AppendLine(settings.LogFile, bytes)) {
        LogOff();
        ShowError("Msg_Error_Access_Logfile");
        return;
    }
    // Counts bytes handed to the writer, not bytes confirmed on disk.
    fileBytes_ += bytes.size();
    CheckSizeLimit();
}

void TDataLog::CheckSizeLimit() {
    TLogSettings& settings = Settings();
    // The limit is in KiB and at least 1: with LogFileSize 0 and fileBytes_ 1500, 1500 / 1024 = 1
    // ≥ 1, so the file rotates.
    if (!settings.LimitLogFile || fileBytes_ / 1024 < std::max(settings.LogFileSize, 1))
        return;
    const auto next = NextLogFileName(settings.LogFile, settings.LogNrofLogFiles, settings.LogStopOnLimit);
    // With no next name, logging stops rather than growing the current file.
    if (!next) {
        LogOff();
        return;
    }
    settings.LogFile = *next;
    // A fixed comment is given so rotation never asks the user through a dialog.
    CreateLogFile(*next, QStringLiteral("limit log"));
}

void TDataLog::UpdateLogLegend(const TWatchList& activeElements) {
    const QList<TLogRecord> before = legend_;
    watches_.clear();
    legend_.clear();
    for (const TWatchModel* element : activeElements) {
        if (element->DataRecord.Log && !element->DataRecord.Locked) {
            watches_.push_back(element);
            legend_ << LogRecordOf(element->DataRecord);
        }
    }
    // Any change in the logged columns invalidates readyFile_, so the next continue re-reads the
    // file's header.
    if (legend_ != before)
        readyFile_.clear();
}

QList<TLogRecord> TDataLog::LogLegend() const {
    return legend_;
}

QList<TLogRecord> TDataLog::FileColumns() const {
    QList<TLogRecord> columns = legend_;
    std::reverse(columns.begin(), columns.end());
    return columns;
}

bool TDataLog::LoggingOn() const {
    return Settings().LogOn;
}

void TDataLog::SetLoggingOn(bool on) {
    Settings().LogOn = on;
    // Forgets a schedule start as well, so a later schedule Stop cannot switch off a manual start.
    if (!on) {
        timer_.Reset();
        startedBySchedule_ = false;
    }
    host_.LoggingChanged();
}

void TDataLog::LogOff() {
    SetLoggingOn(false);
}

bool TDataLog::CreateLogFile(const QString& name, std::optional<QString> comment) {
    TLogSettings& settings = Settings();
    if (name.isEmpty())
        return false;
    if (!comment)
        comment = host_.AskComment(QStringLiteral("No Comments")).value_or(QStringLiteral("No Comments"));
    const TLogHeaderInfo info{clock_.WallNow(),   settings.LogTimeOn,    std::max(settings.LogTimeSize, 1),
                              *comment,           host_.ProgramVersion(), host_.LogDevices(),
                              FileColumns()};
    const QByteArray bytes = LogBytes(LogHeaderLines(info));
    // On a refused create the file name is cleared, so the next start asks for a file again.
    if (!writer_.CreateFile(name, bytes)) {
        settings.LogFile.clear();
        ShowError("Msg_Error_Create_LogFile");
        host_.LoggingChanged();
        return false;
    }
    settings.LogFile = name;
    // The new file is ready under the current legend; size counting restarts from the header's
    // size, and the line timer restarts.
    readyFile_ = name;
    fileBytes_ = bytes.size();
    timer_.Reset();
    host_.SaveProjectSettings(QStringLiteral("Log.CreateLogFile"));
    host_.LoggingChanged();
    return true;
}

bool TDataLog::ColumnsMatch(const QString& name) {
    if (name == readyFile_)
        return true;
    // Compares raw bytes against the Windows-1252 encoding of the expected column line; on a
    // match, the file's size on disk seeds the size limit.
    if (ColumnLineOf(name) != EncodeWindows1252(LogColumnLine(FileColumns())))
        return false;
    readyFile_ = name;
    fileBytes_ = QFileInfo(name).size();
    return true;
}

// Appending is safe only under a header of the same columns; otherwise the user starts a
// new file or overwrites this one, and logging stops when neither is wanted.
bool TDataLog::ContinueInto(const QString& name) {
    if (ColumnsMatch(name))
        return true;
    LogSettingsChanged();
    // After the dialog, true if logging is still on (which LogSettingsChanged allows only on the
    // ready file) or if the current file became ready while logging was off.
    return LoggingOn() || Settings().LogFile == readyFile_;
}

void TDataLog::LogSettingsChanged() {
    // The custom captions relabel Yes as a new file and No as overwriting the current one; any
    // other answer turns logging off.
    const int answer = MessageBoxes().ShowMessageCustom(Text("Msg_Log_Changed"), mtConfirmation, mbYes | mbNo,
                                                        QStringLiteral("Msg_New,Msg_Overwrite,"));
    if (answer == mrYes) {
        ChooseLogFile(false);
    } else if (answer == mrNo) {
        CreateLogFile(Settings().LogFile, std::nullopt);
    } else {
        LogOff();
    }
    // A new file that was not made (the dialog cancelled, a refusal) leaves the old file
    // under its old header: no lines of the new watch set go there.
    if (LoggingOn() && Settings().LogFile != readyFile_)
        LogOff();
}

void TDataLog::ChooseLogFile(bool keepExisting) {
    TFileDialogRequest request;
    request.Title = Text("Msg_Choose_Log");
    request.Filter = QStringLiteral("Log files (*.Csv)|*.Csv|All files (*.*)|*.*");
    request.DefaultExt = QStringLiteral("csv");
    request.InitialPath = host_.LogFileDir();
    const std::optional<QString> chosen = FileDialogs().SaveFile(request);
    if (!chosen)
        return;
    // An existing file is only named here: no header is written or checked, so readyFile_ is
    // unchanged and a later start checks its columns.
    if (keepExisting && QFileInfo::exists(*chosen)) {
        Settings().LogFile = *chosen;
        host_.LoggingChanged();
        return;
    }
    StartLogFile(*chosen);
}

void TDataLog::StartLogFile(const QString& name) {
    TLogSettings& settings = Settings();
    const QString numbered = NumberedLogName(name.trimmed());
    settings.LogFile = numbered;
    if (numbered.isEmpty()) {
        ShowError("Msg_No_LogFile_Selected");
        LogOff();
        return;
    }
    if (QFileInfo::exists(numbered)) {
        // For an existing file, Yes overwrites it with a fresh header; No tries to append, asking
        // again when the columns differ.
        if (MessageBoxes().ShowMessageModal(Text("Msg_LogFile_Exist"), mtWarning, mbYes | mbNo) == mrYes)
            CreateLogFile(numbered, std::nullopt);
        else
            ContinueInto(numbered);
    } else if (ConfirmYesNo(Text("Msg_Create_LogFile"))) {
        CreateLogFile(numbered, std::nullopt);
    } else {
        // Refusing to create a new file leaves no file and logging off.
        settings.LogFile.clear();
        LogOff();
    }
    host_.LoggingChanged();
}

void TDataLog::StartLogging() {
    TLogSettings& settings = Settings();
    const bool ready = !settings.LogFile.isEmpty() && settings.LogFile == readyFile_;
    // A file that is neither ready nor on disk goes through StartLogFile, and logging starts only
    // if that left a ready file.
    if (!ready && !QFileInfo::exists(settings.LogFile)) {
        StartLogFile(settings.LogFile);
        if (settings.LogFile.isEmpty() || settings.LogFile != readyFile_)
            return;
    } else if (!ContinueInto(settings.LogFile)) {
        return;
    }
    // When scheduled, the file is only prepared: clearing LogScheduledRunning leaves the actual
    // start to CheckSchedule.
    if (settings.LogScheduled) {
        settings.LogScheduledRunning = false;
        return;
    }
    SetLoggingOn(true);
}

bool TDataLog::ResumeAfterRestart() {
    TLogSettings& settings = Settings();
    if (settings.LogFile.isEmpty() || !QFileInfo::exists(settings.LogFile) || !ContinueInto(settings.LogFile))
        return false;
    const TDateTime now = ToDateTime(clock_.WallNow());
    // An armed schedule counts as running when now lies in [start, end).
    if (settings.LogScheduled && settings.LogScheduledStart <= now && now < ScheduleEnd(settings))
        settings.LogScheduledRunning = true;
    SetLoggingOn(true);
    return LoggingOn();
}

void TDataLog::StopLogging() {
    Settings().LogScheduled = false;  // disarmed before the icons follow
    LogOff();
    host_.SaveProjectSettings(QStringLiteral("TMainForm.LogStopMainMenuClick"));
}

void TDataLog::CheckSchedule() {
    TLogSettings& settings = Settings();
    // ScheduleStep picks the action from the settings, the wall time and whether logging is on.
    const TScheduleStep step = ScheduleStep(settings, ToDateTime(clock_.WallNow()), LoggingOn());
    if (step.Action == TScheduleStep::TAction::None)
        return;
    DebugTrace(step.Trace);
    switch (step.Action) {
        case TScheduleStep::TAction::Start: {
            settings.LogScheduledRunning = true;
            const bool ready = settings.LogFile == readyFile_ && !readyFile_.isEmpty();
            // A ready file is used as is; an existing one must pass the column check or dialog; a
            // missing one is created with the step's comment.
            const bool usable = ready || (QFileInfo::exists(settings.LogFile) ? ContinueInto(settings.LogFile)
                                                                              : CreateLogFile(settings.LogFile, step.Comment));
            if (usable) {
                SetLoggingOn(true);
                // Set only when the schedule itself switched logging on, so Stop does not end
                // logging the user started.
                startedBySchedule_ = true;
            }
            break;
        }
        case TScheduleStep::TAction::SkipStart:
            // Marks the schedule as running without starting logging.
            settings.LogScheduledRunning = true;
            break;
        case TScheduleStep::TAction::Stop:
            if (startedBySchedule_)
                LogOff();
            settings.LogScheduled = false;
            settings.LogScheduledRunning = false;
            host_.LoggingChanged();
            break;
        case TScheduleStep::TAction::None:
            break;
    }
}

QString TDataLog::StatusText() const {
    return Settings().LogFile + ScheduleStatusSuffix(Settings(), ToDateTime(clock_.WallNow()));
}

bool TDataLog::ChangeComment(const QString& comment) {
    const QString name = Settings().LogFile;
    // A file that is not on disk yet is accepted if it is readyFile_, because CreateLogFile only
    // queues the header.
    if (name.isEmpty() || (!QFileInfo::exists(name) && name != readyFile_)) {
        ShowError("Msg_Error_LogFile_Not_Exist");
        return false;
    }
    // The rewrite runs as a writer job that replaces the comment in the file's old bytes.
    return writer_.RewriteFile(name, [comment](const QByteArray& old) { return WithLogComment(old, comment); });
}

void TDataLog::WriteFailed(const TDiskLoggerError& error) {
    TLogSettings& settings = Settings();
    // Errors for other paths, such as a file left behind by rotation, are ignored.
    if (error.Path != settings.LogFile)
        return;
    switch (error.Job) {
        case TDiskLoggerError::TJob::Append:
            LogOff();
            ShowError("Msg_Error_Access_Logfile");
            break;
        case TDiskLoggerError::TJob::Create:
            // Both names are cleared so no later line or start relies on a file that was never
            // created.
            settings.LogFile.clear();
            readyFile_.clear();
            LogOff();
            ShowError("Msg_Error_Create_LogFile");
            break;
        case TDiskLoggerError::TJob::Rewrite:
            // A failed comment rewrite is reported, but logging goes on.
            ShowError("Msg_Error_Log_settings_write");
            break;
    }
}

}  // namespace orvane

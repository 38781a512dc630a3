// The data log: the logged watches' values of every update run as lines of a CSV file.
// It is the update cycle's log sink: the cycle hands it each logged watch's value text
// and ends every run with RunComplete, which builds at most one line and queues it for
// the disk logger thread. No line is written while no update runs, and a watch that was
// not "good" in the run leaves its field empty, so a lost link never logs frozen values.
//
// The main window owns one TDataLog beside its update cycle and forwards to it: the
// watch choice changing (UpdateLogLegend, LogSettingsChanged), the commands "Start
// logging" (StartLogging after the preferences closed with OK) and "Stop logging", the
// indicator timer (CheckSchedule), and reads LoggingOn and StatusText for icons and the
// status bar.
#pragma once

#include "logging/LogLineTimer.h"
#include "logging/LogRecord.h"
#include "platform/Clock.h"
#include "polling/PollingHost.h"
#include "project/DiskLogger.h"
#include "project/ProjectRecords.h"

#include <QHash>
#include <QObject>
#include <QString>
#include <optional>
#include <vector>

namespace orvane {

class TDataLogHost {
public:
    virtual ~TDataLogHost() = default;
    virtual TLogSettings& LogSettings() = 0;
    // The devices with a firmware checksum, in address order, the PC included.
    virtual QList<TLogDevice> LogDevices() = 0;
    virtual QString ProgramVersion() = 0;
    virtual void SaveProjectSettings(const QString& reason) = 0;
    // The input box "Enter comment for this logfile"; nothing when cancelled.
    virtual std::optional<QString> AskComment(const QString& proposal) = 0;
    // Logging went on or off or the file changed: icons, status bar, the chart's panel.
    virtual void LoggingChanged() {}
    virtual QString LogFileDir() = 0;
};

class TDataLog : public TLogSink {
public:
    TDataLog(TDataLogHost& host, TDiskLoggerThread& writer, const TClock& clock);
    ~TDataLog() override;
    TDataLog(const TDataLog&) = delete;
    TDataLog& operator=(const TDataLog&) = delete;

    void LogValue(const TWatchModel& element, const QString& value, const QString& status) override;
    void RunComplete(const QDateTime& runTime) override;

    // The logged, unlocked watches of the active elements.
    void UpdateLogLegend(const TWatchList& activeElements);
    // In the order of the active elements (the chart's list); the file has the reverse.
    QList<TLogRecord> LogLegend() const;

    bool LoggingOn() const;
    void SetLoggingOn(bool on);

    void ChooseLogFile(bool keepExisting);
    void StartLogFile(const QString& name);
    // Queues the header as a new file; false when there is none to write.
    bool CreateLogFile(const QString& name, std::optional<QString> comment);
    void LogSettingsChanged();
    void StartLogging();
    void StopLogging();
    // The project opened after a restart that had logging on: logging continues into its
    // log file (under the same columns, else as the watch choice changing asks), and an
    // armed schedule whose time is now counts as running. False when it cannot continue.
    bool ResumeAfterRestart();
    void CheckSchedule();
    // The log file name with the schedule's note.
    QString StatusText() const;
    // Rewrites the file's "Comments:" line.
    bool ChangeComment(const QString& comment);

private:
    TLogSettings& Settings() const { return host_.LogSettings(); }
    QList<TLogRecord> FileColumns() const;
    bool ColumnsMatch(const QString& name);
    bool ContinueInto(const QString& name);
    void CheckSizeLimit();
    void LogOff();
    void WriteFailed(const TDiskLoggerError& error);

    TDataLogHost& host_;
    TDiskLoggerThread& writer_;
    const TClock& clock_;
    std::vector<const TWatchModel*> watches_;  // active order
    QList<TLogRecord> legend_;
    QHash<const TWatchModel*, QString> runFields_;
    QString readyFile_;  // a file whose columns are the legend's: created or checked
    TLogLineTimer timer_;
    qint64 fileBytes_ = 0;
    bool startedBySchedule_ = false;
    QObject receiverContext_;
};

// A logged watch's record as the legend holds it.
TLogRecord LogRecordOf(const TSetData& record);

}  // namespace orvane

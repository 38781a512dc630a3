// The data log over a real writer thread and real files: one line per update run, gaps
// for watches that were not good, rollover, and no appending under a foreign header.
#include "logging/DataLog.h"
#include "logging/LogHeader.h"
#include "polling/WatchStatus.h"
#include "settings/SettingsTestSupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QRegularExpression>

namespace orvane {
namespace {

class TTestHost : public TDataLogHost {
public:
    TLogSettings Settings;
    QString Dir;
    QStringList Saved;
    // Returns the stored settings by reference, so changes the log makes, such as the _001 file
    // name, are seen by the test through Settings.
    TLogSettings& LogSettings() override { return Settings; }
    QList<TLogDevice> LogDevices() override { return {{1, "Boiler", 0x1234, false}}; }
    QString ProgramVersion() override { return "1.0.0.0"; }
    void SaveProjectSettings(const QString& reason) override { Saved << reason; }
    std::optional<QString> AskComment(const QString&) override { return QString("asked"); }
    QString LogFileDir() override { return Dir; }
};

class DataLogTest : public ::testing::Test {
protected:
    // The locked watch is logged but locked, so it never gets a column. The writer thread runs and
    // the legend is built from the active watches before the log takes any values.
    DataLogTest() {
        host_.Dir = dir_.path();
        flow_.DataRecord.Description = "Flow";
        flow_.DataRecord.Log = true;
        flow_.DataRecord.Format = 2;
        burner_.DataRecord.Description = "Burner";
        burner_.DataRecord.WatchType = "flag";
        burner_.DataRecord.Log = true;
        burner_.DataRecord.Format = 6;
        locked_.DataRecord.Log = true;
        locked_.DataRecord.Locked = true;
        writer_.Start();
        log_.UpdateLogLegend(active_);
    }

    // One update run: each watch's value and whether it was good.
    void Run(const QString& flow, const QString& burner, bool burnerGood = true) {
        // Each run stamps one line at the clock's wall time and then moves the clock 100 ms. Rows
        // are therefore 100 ms apart, and a run that writes nothing still uses its slot.
        log_.LogValue(flow_, flow, WatchStatus::Good);
        // A watch whose status is not Good leaves its field empty in that run's line.
        log_.LogValue(burner_, burner, burnerGood ? WatchStatus::Good : WatchStatus::NotOnBus);
        log_.RunComplete(clock_.WallNow());
        clock_.Advance(100);
    }
    // A new file, created when the log asks, and logging on.
    void StartNewFile(test::TScriptedBoxes& boxes, const char* name) {
        boxes.Expect("Msg_Create_LogFile", mrYes);
        log_.StartLogFile(File(name));
        log_.StartLogging();
        ASSERT_TRUE(log_.LoggingOn());
    }
    QStringList DataLines(const QString& name) {
        // Stopping and restarting the writer drains its queue to disk before the file is read. The
        // data rows start two lines after [LogData], and the filter drops the empty piece after
        // the last CRLF.
        writer_.Stop();
        writer_.Start();
        const QStringList lines = QString::fromLatin1(test::ReadFile(name)).split("\r\n");
        return lines.mid(lines.indexOf("[LogData]") + 2).filter(QRegularExpression("."));
    }
    QString File(const char* name) { return dir_.filePath(QString::fromLatin1(name)); }

    int argc_ = 0;
    // Members are built in declaration order, so the application, directory, host, clock and
    // writer exist before log_ refers to them, and log_ is destroyed before them.
    QCoreApplication app_{argc_, nullptr};
    QTemporaryDir dir_;
    TTestHost host_;
    // Advance takes milliseconds: 61,000 passes a start 60 seconds ahead and 3,600,000 ends a
    // one-hour schedule.
    TManualClock clock_{0, QDateTime(QDate(2026, 2, 1), QTime(10, 0))};
    TDiskLoggerThread writer_{QString()};
    TDataLog log_{host_, writer_, clock_};
    TWatchModel flow_, burner_, locked_;
    // The list order differs from the file's column order, which puts Burner before Flow.
    TWatchList active_{&flow_, &locked_, &burner_};
};

TEST_F(DataLogTest, OneLinePerRunWithGapsAndNoLineWhileOff) {
    test::TScriptedBoxes boxes;
    boxes.Expect("Msg_Create_LogFile", mrYes);
    log_.StartLogFile(File("boiler.csv"));
    // The chosen name gets the _001 number before logging starts.
    EXPECT_EQ(host_.Settings.LogFile, File("boiler_001.csv"));
    log_.StartLogging();
    ASSERT_TRUE(log_.LoggingOn());
    Run("21.5", "1");
    Run("21.6", "0", false);
    log_.SetLoggingOn(false);
    Run("99", "1");  // logging off: nothing
    log_.SetLoggingOn(true);
    log_.RunComplete(clock_.WallNow());  // a run without values: a line of gaps, never old values
    // Flow uses a decimal comma and the not-Good burner leaves an empty field. The run while off
    // leaves no row at 10:00:00.200, and the run without values is all gaps.
    EXPECT_EQ(DataLines(File("boiler_001.csv")),
              QStringList({R"("01/02/2026";"10:00:00.000";"1";"21,5")", R"("01/02/2026";"10:00:00.100";"";"21,6")",
                           R"("01/02/2026";"10:00:00.300";"";"")"}));
    const QByteArray file = test::ReadFile(File("boiler_001.csv"));
    EXPECT_TRUE(file.contains("\"Comments:\";\"asked\""));
    EXPECT_TRUE(file.contains("\"date\";\"time\";\"Burner\";\"Flow\"\r\n"));
    EXPECT_FALSE(file.contains("locked"));
    // Creating the file saves the project settings once, and the one question is the only box
    // shown.
    EXPECT_EQ(host_.Saved, QStringList({"Log.CreateLogFile"}));
    EXPECT_TRUE(boxes.Shown.size() == 1);
}

TEST_F(DataLogTest, RolloverWrapsAndStopsAtTheLimit) {
    for (const bool stopOnLimit : {false, true}) {
        // Each pass starts from fresh settings with the size limit on, size 1 and three files. The
        // loop stops early once logging goes off and records each new file name.
        host_.Settings = {};
        host_.Settings.LimitLogFile = true;
        host_.Settings.LogFileSize = 1;
        host_.Settings.LogNrofLogFiles = 3;
        host_.Settings.LogStopOnLimit = stopOnLimit;
        const QString first = File(stopOnLimit ? "stop_001.csv" : "wrap_001.csv");
        test::TScriptedBoxes boxes;
        boxes.Expect("Msg_Create_LogFile", mrYes);
        log_.StartLogFile(first);
        log_.StartLogging();
        QStringList names;
        for (int i = 0; i < 60 && log_.LoggingOn(); ++i) {
            Run("21.5", "1");
            if (names.isEmpty() || names.back() != QFileInfo(host_.Settings.LogFile).fileName())
                names << QFileInfo(host_.Settings.LogFile).fileName();
        }
        // Stopping on the limit fills three files and ends logging; wrapping goes from _003 back
        // to _001. Either way, a file begun by rollover carries the comment limit log.
        if (stopOnLimit) {
            EXPECT_EQ(names, QStringList({"stop_001.csv", "stop_002.csv", "stop_003.csv"}));
            EXPECT_FALSE(log_.LoggingOn());
        } else {
            EXPECT_GE(names.size(), 4);
            EXPECT_EQ(names.mid(0, 4), QStringList({"wrap_001.csv", "wrap_002.csv", "wrap_003.csv", "wrap_001.csv"}));
        }
        writer_.Stop();
        writer_.Start();
        EXPECT_TRUE(test::ReadFile(File(stopOnLimit ? "stop_002.csv" : "wrap_002.csv"))
                        .contains("\"Comments:\";\"limit log\""));
    }
}

TEST_F(DataLogTest, AppendsOnlyUnderTheSameColumns) {
    const QString name = File("old_001.csv");
    TLogHeaderInfo other;
    other.Watches = {{"X", "Other", "ram value", 1, 0, 0, 2, 1}};
    // A header with other columns already stands at the project's file.
    test::WriteFile(name, LogBytes(LogHeaderLines(other)));
    host_.Settings.LogFile = name;
    {
        test::TScriptedBoxes boxes;
        boxes.Expect("Msg_Log_Changed", mrCancel);  // neither new nor overwrite: stop
        log_.StartLogging();
        EXPECT_FALSE(log_.LoggingOn());
    }
    // Cancelling the question leaves the foreign file without data rows.
    EXPECT_TRUE(DataLines(name).isEmpty());

    TLogHeaderInfo same;
    // The first fields differ from what the log writes, yet these count as the same columns, so
    // logging appends without asking.
    same.Watches = {{"Unknown", "Burner", "flag", 0, 0, 0, 6, 1}, {"Unknown", "Flow", "ram value", 0, 0, 0, 2, 1}};
    test::WriteFile(name, LogBytes(LogHeaderLines(same)));
    log_.UpdateLogLegend(active_);
    log_.StartLogging();  // no question: the columns match
    Run("1", "1");
    EXPECT_EQ(DataLines(name).size(), 1);
}

TEST_F(DataLogTest, AChangedWatchSetWithoutANewFileStopsLogging) {
    test::TScriptedBoxes boxes;
    StartNewFile(boxes, "set.csv");
    Run("1", "1");
    // Taking Burner out of logging changes the column set, so LogSettingsChanged asks. Without a
    // new file logging stops, and the later run adds no line.
    burner_.DataRecord.Log = false;
    log_.UpdateLogLegend(active_);
    boxes.Expect("Msg_Log_Changed", mrYes);  // "New", but the file dialog is cancelled
    log_.LogSettingsChanged();
    EXPECT_FALSE(log_.LoggingOn());
    Run("2", "1");
    EXPECT_EQ(DataLines(File("set_001.csv")).size(), 1);
}

TEST_F(DataLogTest, ScheduledStartCreatesTheFileAndTheEndStopsOnlyItsOwnLogging) {
    host_.Settings.LogFile = File("night_001.csv");
    host_.Settings.LogScheduled = true;
    // The schedule starts one minute after now and lasts one hour, as the duration 1H comment in
    // the header shows.
    host_.Settings.LogScheduledStart = ToDateTime(clock_.WallNow().addSecs(60));
    host_.Settings.LogScheduledDuration = 1;
    log_.CheckSchedule();
    // Before the start logging stays off, and the status text names the start time.
    EXPECT_FALSE(log_.LoggingOn());
    EXPECT_TRUE(log_.StatusText().endsWith(" [start on Feb 1 10:01]"));
    clock_.Advance(61'000);
    log_.CheckSchedule();
    EXPECT_TRUE(log_.LoggingOn());
    Run("2", "0");
    clock_.Advance(3'600'000);
    log_.CheckSchedule();
    // At the end the schedule stops its own logging and clears LogScheduled; only the one run
    // inside it reached the file.
    EXPECT_FALSE(log_.LoggingOn());
    EXPECT_FALSE(host_.Settings.LogScheduled);
    EXPECT_EQ(DataLines(host_.Settings.LogFile).size(), 1);
    EXPECT_TRUE(test::ReadFile(host_.Settings.LogFile)
                    .contains("\"Comments:\";\"Scheduled logging 01/02/2026 10:01:00 duration 1H\""));
}

}  // namespace
}  // namespace orvane

namespace orvane {
namespace {

// After a restart that had logging on, the project's file takes the next lines under its
// header, and a schedule whose time is now counts as running; a file that is gone or
// holds other columns does not continue silently.
TEST_F(DataLogTest, ARestartContinuesIntoTheSameFile) {
    test::TScriptedBoxes boxes;
    // A name that already ends in _001 is kept as it is.
    StartNewFile(boxes, "night_001.csv");
    Run("21.5", "1");
    writer_.Stop();  // the program ends: its lines are on disk
    writer_.Start();
    // The schedule began a minute ago but is not marked as running.
    host_.Settings.LogOn = false;  // the restarted program: off until resumed
    host_.Settings.LogScheduled = true;
    host_.Settings.LogScheduledStart = ToDateTime(clock_.WallNow().addSecs(-60));
    host_.Settings.LogScheduledDuration = 1;
    host_.Settings.LogScheduledRunning = false;
    TDataLog restarted{host_, writer_, clock_};
    restarted.UpdateLogLegend(active_);
    // Resuming marks that schedule running and appends under the existing header. The new row
    // comes 100 ms after the first because Run advanced the clock.
    ASSERT_TRUE(restarted.ResumeAfterRestart());
    EXPECT_TRUE(host_.Settings.LogScheduledRunning);
    restarted.LogValue(flow_, "22", WatchStatus::Good);
    restarted.LogValue(burner_, "0", WatchStatus::Good);
    restarted.RunComplete(clock_.WallNow());
    EXPECT_EQ(DataLines(File("night_001.csv")),
              QStringList({R"("01/02/2026";"10:00:00.000";"1";"21,5")", R"("01/02/2026";"10:00:00.100";"0";"22")"}));

    restarted.SetLoggingOn(false);
    // A project file that no longer exists is not resumed.
    host_.Settings.LogFile = File("gone_001.csv");
    EXPECT_FALSE(restarted.ResumeAfterRestart());
    EXPECT_FALSE(restarted.LoggingOn());
    host_.Settings.LogFile = File("night_001.csv");
    TWatchList fewer{&flow_};
    // Fewer logged watches give other columns, so resuming asks, and Cancel leaves logging off.
    restarted.UpdateLogLegend(fewer);
    boxes.Expect("Msg_Log_Changed", mrCancel);
    EXPECT_FALSE(restarted.ResumeAfterRestart());
    EXPECT_FALSE(restarted.LoggingOn());
}

TEST_F(DataLogTest, AFileThatVanishesGivesOneErrorAndLoggingGoesOff) {
    test::TScriptedBoxes boxes;
    StartNewFile(boxes, "gone.csv");
    Run("1", "1");
    writer_.Stop();
    writer_.Start();
    ASSERT_TRUE(QFile::remove(host_.Settings.LogFile));  // never created again by a line
    // These runs hand lines for the removed file to the writer thread. The test then pumps events
    // for up to ten seconds, waiting for logging to go off.
    for (int i = 0; i < 20; ++i)
        Run("2", "1");
    QElapsedTimer deadline;
    deadline.start();
    while (log_.LoggingOn() && deadline.elapsed() < 10'000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    EXPECT_FALSE(log_.LoggingOn());
    // Twenty failing runs show one access error, and the removed file is not created again.
    EXPECT_EQ(boxes.Shown.filter("Msg_Error_Access_Logfile").size(), 1);
    EXPECT_FALSE(QFileInfo::exists(host_.Settings.LogFile));
}

}  // namespace
}  // namespace orvane

// The data log on the simulator's demo bus, offscreen, through the real libbuslink.so: a
// value watch and a flag watch logged with a value poked into the boiler, the size limit
// rolling the file over, a scheduled start and end, a lost port writing empty fields and
// values again once it is back, and the written file loaded into the chart window plotting
// what the live chart showed.
// One bus and one program serve every row.
#include "devices/DeviceTestHost.h"
#include "e2e/DemoProgram.h"
#include "ui/UiApplication.h"

#include "logging/ChartForm.h"
#include "platform/NumberFormat.h"
#include "polling/WatchStatus.h"
#include "ui/MainForm.h"
#include "ui/MainFormWindows.h"
#include "ui/ReadyScreenshot.h"

#include <QAction>
#include <QElapsedTimer>
#include <cmath>
#include <QRegularExpression>

namespace orvane::testing {
namespace {

const QString kSetPoint = QStringLiteral("P_CH_SETPOINT");
const QString kPump = QStringLiteral("b_Pump");
// How long the program may take to notice that the port is gone.
constexpr qint64 kDetectMs = 1'000;

struct TLogLine {
    QDateTime Time;
    QStringList Fields;  // the watches' fields in file order
};

// The data lines of a log file, read after the writer thread has written them.
QList<TLogLine> DataLines(const QString& file) {
    QFile in(file);
    if (!in.open(QIODevice::ReadOnly))
        return {};
    const QStringList lines = QString::fromLatin1(in.readAll()).split(QStringLiteral("\r\n"));
    QList<TLogLine> result;
    for (const QString& line : lines.mid(lines.indexOf(QStringLiteral("[LogData]")) + 2)) {
        QStringList fields = line.split(QLatin1Char(';'));
        if (fields.size() < 3)
            continue;
        for (QString& field : fields)
            field.remove(QLatin1Char('"'));
        const QDateTime time = QDateTime::fromString(fields[0] + QLatin1Char(' ') + fields[1],
                                                     QStringLiteral("dd/MM/yyyy hh:mm:ss.zzz"));
        result.append({time, fields.mid(2)});
    }
    return result;
}

class LoggingOnDemoBus : public DemoProgramSuite {
protected:
    static void SetUpTestSuite() {
        DemoProgramSuite::SetUpTestSuite();
        if (HasFatalFailure())
            return;
        for (TWatchModel* watch : form_->ActiveElements()) {
            const QString& reference = watch->DataRecord.Reference;
            watch->DataRecord.Log = reference == kSetPoint || reference == kPump;
            watch->DataRecord.ChartYAxis = watch->DataRecord.Log ? 1 : 0;
        }
        form_->Windows().ProjectLoaded();
        form_->Windows().Chart().show();
    }
    void SetUp() override {
        ASSERT_NE(form_, nullptr);
        Settings() = TLogSettings{};
        ASSERT_TRUE(WaitUntil([] { return TReadyScreenshot::WatchesNotGood(*form_).isEmpty(); }, kConfirmMs))
            << TReadyScreenshot::WatchesNotGood(*form_).join(", ").toStdString();
    }
    void TearDown() override {
        if (form_ != nullptr && Log().LoggingOn())
            Log().StopLogging();
    }

    static TDataLog& Log() { return form_->Windows().DataLog(); }
    static TLogSettings& Settings() { return form_->Projects().Host().LogSettings(); }
    static TWatchModel& Watch(const QString& reference) {
        for (TWatchModel* watch : form_->ActiveElements())
            if (watch->DataRecord.Reference == reference)
                return *watch;
        ADD_FAILURE() << "no watch " << reference.toStdString();
        return *form_->ActiveElements().first();
    }
    static QString File(const QString& name) { return bus_->Files() + QLatin1Char('/') + name; }
    // A new file (a numbered name) with the two watches' columns, and logging on.
    static void StartLogging(const QString& name) {
        ASSERT_TRUE(Log().CreateLogFile(File(name), QStringLiteral("end to end")));
        Log().StartLogging();
        ASSERT_TRUE(Log().LoggingOn());
    }
    static bool Wait(TMonotonicMs ms) {
        QElapsedTimer elapsed;
        elapsed.start();
        return WaitUntil([&] { return elapsed.elapsed() >= ms; }, ms + 1'000);
    }
    // The file lists the watches from the last active one to the first.
    static qsizetype SetPointColumn() {
        const QList<TLogRecord> legend = Log().LogLegend();
        for (qsizetype i = 0; i < legend.size(); ++i)
            if (legend[i].Reference == kSetPoint)
                return legend.size() - 1 - i;
        ADD_FAILURE() << "the set point is not logged";
        return 0;
    }
    static QString SetPointPoke(int value) {
        return QStringLiteral("poke 1 eeprom %1 %2").arg(Watch(kSetPoint).DataRecord.Address).arg(value, 2, 16, QLatin1Char('0'));
    }

    test::TScriptedMessageBoxes boxes;
};

TEST_F(LoggingOnDemoBus, AValueAndAFlagAreLoggedAboutTenTimesASecondWithThePokedValue) {
    ASSERT_EQ(bus_->Control(SetPointPoke(50)), "ok");
    ASSERT_TRUE(WaitUntil([] { return Watch(kSetPoint).ActualValue.trimmed() == "50"; }, kConfirmMs));
    StartLogging("run_001.csv");
    ASSERT_TRUE(Wait(2'000));
    ASSERT_EQ(bus_->Control(SetPointPoke(61)), "ok");
    ASSERT_TRUE(WaitUntil([] { return Watch(kSetPoint).ActualValue.trimmed() == "61"; }, kConfirmMs));
    ASSERT_TRUE(Wait(3'000));
    Log().StopLogging();
    const QString name = File("run_001.csv");
    QList<TLogLine> lines;
    ASSERT_TRUE(WaitUntil([&] { return (lines = DataLines(name)).size() >= 30; }, 5'000));
    const double seconds = lines.front().Time.msecsTo(lines.back().Time) / 1000.0;
    EXPECT_GE(seconds, 4.5);
    EXPECT_NEAR(lines.size() / seconds, 10, 3) << lines.size() << " lines in " << seconds << " s";
    const qsizetype setPoint = SetPointColumn(), pump = 1 - setPoint;
    EXPECT_EQ(lines.front().Fields[setPoint], "50");
    EXPECT_EQ(lines.back().Fields[setPoint], "61");
    EXPECT_TRUE(lines.back().Fields[pump] == "0" || lines.back().Fields[pump] == "1")
        << lines.back().Fields[pump].toStdString();
    for (qsizetype i = 1; i < lines.size(); ++i)
        EXPECT_LT(lines[i - 1].Time, lines[i].Time);
    if (!qEnvironmentVariableIsEmpty("ORVANE_SCREENSHOTS_DIR"))
        form_->Windows().GetProjectBmp().save(qEnvironmentVariable("ORVANE_SCREENSHOTS_DIR") + "/screen-capture.png");
}

TEST_F(LoggingOnDemoBus, TheSizeLimitRollsOverToTheNextFileAndBack) {
    Settings().LimitLogFile = true;
    Settings().LogFileSize = 1;
    Settings().LogNrofLogFiles = 2;
    StartLogging("roll_001.csv");
    QStringList names{QFileInfo(Settings().LogFile).fileName()};
    ASSERT_TRUE(WaitUntil(
        [&] {
            const QString now = QFileInfo(Settings().LogFile).fileName();
            if (names.back() != now)
                names << now;
            return names.size() >= 3;
        },
        30'000));
    EXPECT_EQ(names, QStringList({"roll_001.csv", "roll_002.csv", "roll_001.csv"}));
    Log().StopLogging();
    ASSERT_TRUE(WaitUntil([] { return QFileInfo(File("roll_002.csv")).size() >= 1024; }, 5'000));
    QFile second(File("roll_002.csv"));
    ASSERT_TRUE(second.open(QIODevice::ReadOnly));
    EXPECT_TRUE(second.readAll().contains("\"Comments:\";\"limit log\""));
}

// The schedule's duration is whole hours: a start an hour ago less three seconds ends
// three seconds from now.
TEST_F(LoggingOnDemoBus, AScheduledStartAndEndLogOnlyInBetween) {
    // Armed for tomorrow: "Start logging" is off and "Stop logging" disarms, here and in
    // the chart window.
    Settings().LogFile = File("night_001.csv");
    Settings().LogScheduled = true;
    Settings().LogScheduledStart = ToDateTime(QDateTime::currentDateTime().addDays(1));
    Settings().LogScheduledDuration = 1;
    form_->RefreshLoggingIcons();
    TChartForm& chart = form_->Windows().Chart();
    EXPECT_FALSE(form_->Command(TCommand::StartLogging).isEnabled());
    EXPECT_TRUE(form_->Command(TCommand::StopLogging).isEnabled());
    EXPECT_FALSE(chart.findChild<QAction*>(QStringLiteral("ButtonStartLogging"))->isEnabled());
    form_->Command(TCommand::StopLogging).trigger();
    EXPECT_FALSE(Settings().LogScheduled);
    EXPECT_TRUE(form_->Command(TCommand::StartLogging).isEnabled());
    EXPECT_TRUE(chart.findChild<QAction*>(QStringLiteral("ButtonStartLogging"))->isEnabled());

    const QDateTime end = QDateTime::currentDateTime().addSecs(3);
    Settings().LogFile = File("night_001.csv");
    Settings().LogScheduled = true;
    Settings().LogScheduledStart = ToDateTime(end.addSecs(-3600));
    Settings().LogScheduledDuration = 1;
    ASSERT_TRUE(WaitUntil([] { return Log().LoggingOn(); }, 2'000));
    ASSERT_TRUE(WaitUntil([] { return !Log().LoggingOn(); }, 6'000));
    EXPECT_FALSE(Settings().LogScheduled);
    QList<TLogLine> lines;
    ASSERT_TRUE(WaitUntil([&] { return !(lines = DataLines(Settings().LogFile)).isEmpty(); }, 5'000));
    EXPECT_GT(lines.size(), 10);
    EXPECT_LE(lines.back().Time, end.addMSecs(500));
    QFile file(Settings().LogFile);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.readAll().contains("\"Comments:\";\"Scheduled logging "));
}

// While the port is lost the runs go on with empty fields (no frozen values); once it is
// back the lines carry values again.
TEST_F(LoggingOnDemoBus, ALostPortLogsEmptyFieldsAndValuesAgainOnceItIsBack) {
    StartLogging("lost_001.csv");
    const auto values = [](const QList<TLogLine>& lines) {
        return std::count_if(lines.begin(), lines.end(),
                             [](const TLogLine& line) { return !line.Fields[SetPointColumn()].isEmpty(); });
    };
    ASSERT_TRUE(WaitUntil([&] { return values(DataLines(File("lost_001.csv"))) > 5; }, kSearchMs));
    ASSERT_EQ(bus_->Control(QStringLiteral("lose-port COM7")), "ok");
    const QDateTime lost = QDateTime::currentDateTime();
    ASSERT_TRUE(Wait(8'000));
    ASSERT_EQ(bus_->Control(QStringLiteral("return-port COM7")), "ok");
    const QDateTime back = QDateTime::currentDateTime();
    const auto valuesSinceBack = [&] {
        QList<TLogLine> lines = DataLines(File("lost_001.csv"));
        lines.removeIf([&](const TLogLine& line) { return line.Time < back; });
        return values(lines);
    };
    ASSERT_TRUE(WaitUntil([&] { return valuesSinceBack() > 5; }, kConfirmMs));
    Log().StopLogging();
    QList<TLogLine> lines;
    ASSERT_TRUE(WaitUntil([&] { return (lines = DataLines(File("lost_001.csv"))).size() >= 5; }, 5'000));
    int frozen = 0, empty = 0, before = 0;
    for (const TLogLine& line : lines) {
        const bool value = !line.Fields[SetPointColumn()].isEmpty();
        before += line.Time < lost && value;
        const bool whileLost = line.Time > lost.addMSecs(kDetectMs) && line.Time < back;
        frozen += whileLost && value;
        empty += whileLost && !value;
    }
    EXPECT_GT(before, 5);
    EXPECT_EQ(frozen, 0);
    EXPECT_GT(empty, 10);  // the runs went on: the gap is in the file
}

// A file logged for two seconds, loaded into the chart, plots what the live chart showed
// meanwhile (its live points are still there).
TEST_F(LoggingOnDemoBus, TheLoadedFilePlotsWhatTheLiveChartShowed) {
    StartLogging("plot_001.csv");
    ASSERT_TRUE(Wait(2'000));
    Log().StopLogging();
    TChartData& chart = *static_cast<TChartData*>(form_->Windows().ChartSink());
    const auto value = std::find_if(chart.Series().begin(), chart.Series().end(),
                                    [](const auto& series) { return !series->Flag; });
    ASSERT_NE(value, chart.Series().end());
    const QString title = (*value)->Title;
    QList<QPair<double, double>> live;
    for (std::size_t i = 0; i < (*value)->Points.Size(); ++i)
        live.append({(*value)->Points.X(i), (*value)->Points.Y(i)});
    QList<TLogLine> lines;
    ASSERT_TRUE(WaitUntil([&] { return (lines = DataLines(File("plot_001.csv"))).size() > 10; }, 5'000));
    TChartForm& form = form_->Windows().Chart();
    form.ShowCursorPanel(true);
    form.Plot().BringCursorsToScreen();
    SaveScreenshot(form, QStringLiteral("chart-live"));
    boxes.Answer(mrYes);  // the chart holds live points: cleared first
    ASSERT_TRUE(form.LoadExternalCSV(File("plot_001.csv")));
    ASSERT_TRUE(WaitUntil([&] { return !form.Loading(); }, 10'000));
    const TChartSeries* loaded = chart.Find(title);
    ASSERT_NE(loaded, nullptr);
    ASSERT_EQ(loaded->Points.Size(), static_cast<std::size_t>(lines.size()));
    int values = 0, matched = 0;  // a gap (a run where the watch was not good) is no point
    for (std::size_t i = 0; i < loaded->Points.Size(); ++i) {
        const double x = loaded->Points.X(i), y = loaded->Points.Y(i);
        if (std::isnan(y))
            continue;
        ++values;
        matched += std::any_of(live.begin(), live.end(), [&](const QPair<double, double>& point) {
            return std::fabs(point.first - x) <= 0.002 && point.second == y;
        });
    }
    EXPECT_GT(values, 10);
    EXPECT_EQ(matched, values);
}

}  // namespace
}  // namespace orvane::testing

/*
 * Tests the preferences dialog model without widgets. Open takes settings and log settings through
 * a TPreferencesInput and fills the editable Values. ButtonOkClick validates them with message
 * boxes, ApplyTo writes them back, and Cancel restores what was changed live. A fixed kNow keeps
 * the schedule checks repeatable.
 */
#include "project/Preferences.h"
#include "SettingsTestSupport.h"

namespace orvane {
namespace {

using test::TScriptedBoxes;
using Page = TPreferencesPage;

const QDateTime kNow(QDate(2026, 3, 10), QTime(14, 30));

struct PreferencesTest : ::testing::Test {
    // Builds an input over the fixture's own settings and log settings with the fixed time, editor
    // mode and a resolution. Each test then changes only what it needs.
    TPreferencesInput Input() {
        TPreferencesInput input{settings, log};
        input.Now = kNow;
        input.EditorMode = true;
        input.Resolution = "1024x768";
        return input;
    }
    TIniSettings settings;
    TLogSettings log;
    TPreferencesModel model;
    TScriptedBoxes boxes;
};

TEST_F(PreferencesTest, PagesByModeAndProtocol) {
    struct {
        bool editor;
        bool loggingOnly;
        int protocol;
        QList<Page> pages;
    } rows[] = {
        {true, false, 1, {Page::Communication, Page::RLBus, Page::Editor, Page::Project, Page::ParameterConfig, Page::Logging}},
        {false, false, 1, {Page::Communication, Page::RLBus, Page::Project, Page::Logging}},
        {false, false, 0, {Page::Communication, Page::Project, Page::Logging}},
        {true, true, 1, {Page::Logging}},
    };
    for (const auto& row : rows) {
        TPreferencesInput input = Input();
        input.EditorMode = row.editor;
        input.LoggingOnly = row.loggingOnly;
        input.Protocol = row.protocol;
        model.Open(input);
        // The RLBus page appears only for protocol 1, and the Editor and ParameterConfig pages
        // only in editor mode. Logging-only shows just Logging. The project level list follows
        // editor mode.
        EXPECT_EQ(model.Pages(), row.pages);
        EXPECT_EQ(model.ProjectLevelListAvailable(), row.editor);
    }
    // The model is still open with protocol 1, so an empty port list shows one placeholder entry.
    EXPECT_EQ(model.PortListEntries({}), QStringList{"No ports found"});
    TPreferencesInput echo = Input();
    echo.Protocol = 0;
    model.Open(echo);
    // Protocol 0 replaces any port list with a note and disables the list.
    EXPECT_EQ(model.PortListEntries({"COM3"}), QStringList{"Echo is auto search"});
    EXPECT_FALSE(model.PortListEnabled());
}

TEST_F(PreferencesTest, UnknownProtocolAndLevelAreReset) {
    TPreferencesInput input = Input();
    input.Protocol = 5;
    input.ProjectLevel = 7;
    model.Open(input);
    // Both values are reset with a box each, the protocol box first.
    EXPECT_EQ(boxes.Shown, (QStringList{"Unknown protocol (5)! Will reset to RL-bus.",
                                        "Cannot set project level (7) ! Will reset to 0."}));
    EXPECT_EQ(model.Values.Protocol, 1);
    EXPECT_EQ(model.Values.ProjectLevel, 0);
}

TEST_F(PreferencesTest, FieldForms) {
    struct {
        int seconds;
        int value;
        TIntervalUnit unit;
    } intervals[] = {{7200, 2, TIntervalUnit::Hours}, {120, 2, TIntervalUnit::Minutes},
                     {90, 90, TIntervalUnit::Seconds}, {0, 0, TIntervalUnit::Seconds}};
    // Intervals are shown in the largest unit that divides them: 7200 s is 2 hours and 120 s is 2
    // minutes, but 90 s stays in seconds. IntervalSeconds turns each pair back into the same
    // seconds.
    for (const auto& row : intervals) {
        EXPECT_EQ(IntervalForDisplay(row.seconds), std::pair(row.value, row.unit)) << row.seconds;
        EXPECT_EQ(IntervalSeconds(row.value, row.unit), row.seconds);
    }
    struct {
        int previous;
        int value;
        int shown;
    } offsets[] = {{4, 3, -4}, {-4, -3, 4}, {-4, 0, 4}, {10, 9, 9}, {255, 300, 255}};
    for (const auto& row : offsets)
        EXPECT_EQ(LogoOffsetStep(row.previous, row.value), row.shown) << row.previous << "->" << row.value;
    // Positions are bounded to 36000..72000. 432000 points at 36000 per hour gives the 12 hours in
    // the text.
    EXPECT_EQ(ChartStoreLimitForPosition(100000), 72000);
    EXPECT_EQ(ChartStoreLimitForPosition(10), 36000);
    EXPECT_EQ(ChartMemoryText(432000), "Approx 12 hours (432000 data points).");
}

TEST_F(PreferencesTest, OkChecksTheScheduleAndTheIntervalFloor) {
    log.LogScheduled = true;
    log.LogScheduledStart = ToDateTime(kNow.addDays(-1));
    TPreferencesInput input = Input();
    input.LogIntervalLimit = 30;
    model.Open(input);
    // Intervals are locked because the input sets a limit of 30.
    EXPECT_EQ(model.Values.ScheduleStart, kNow);  // a start in the past shows as now
    EXPECT_TRUE(model.Values.IntervalLoggingLocked);
    // The first Ok fails on the schedule, the second on the missing log file. The third succeeds
    // but reports that the interval was raised to the floor of 30, which ApplyTo then writes with
    // interval logging switched on.
    EXPECT_FALSE(model.ButtonOkClick(kNow));
    model.Values.ScheduleStart = kNow.addSecs(120);
    EXPECT_FALSE(model.ButtonOkClick(kNow));
    model.Values.LogFile = "/logs/boiler.csv";
    EXPECT_TRUE(model.ButtonOkClick(kNow));
    EXPECT_EQ(boxes.Shown, (QStringList{"Msg_Log_Schedule_Error", "Msg_No_LogFile", "Msg_Log_Interval_Error"}));
    model.ApplyTo(settings, log);
    EXPECT_EQ(log.LogTimeSize, 30);
    EXPECT_TRUE(log.LogTimeOn);
    // The stored times are in days, so 1.0 / 24 is an end one hour after the start.
    EXPECT_NEAR(log.LogScheduledEnd - log.LogScheduledStart, 1.0 / 24, 1e-9);

    log.LogScheduled = false;
    model.Open(Input());
    // With no schedule, the proposed start is the midnight after kNow.
    EXPECT_EQ(model.Values.ScheduleStart, QDateTime(QDate(2026, 3, 11), QTime(0, 0)));
}

TEST_F(PreferencesTest, FileValuesOutsideTheRangesStayUntilChanged) {
    settings.SplashTime = 0;
    settings.Baudrate = 9600;
    log.LogFileSize = 100;
    log.LogNrofLogFiles = 2;
    model.Open(Input());
    // Out-of-range file values are shown raised to the range: SplashTime 0 as 1 and LogFileSize
    // 100 as 1024.
    EXPECT_EQ(model.Values.SplashTime, 1);
    EXPECT_EQ(model.Values.LogFileSize, 1024);
    model.Values.LogNrofLogFiles = 7;
    model.Values.Baudrate = 0;
    model.Values.SetDeviceAddr = -1;
    model.ApplyTo(settings, log);
    // Unchanged values keep the file's out-of-range values on apply, a changed value is written,
    // and a Baudrate of 0 or an address of -1 is replaced by 1200 and 100.
    EXPECT_EQ(settings.SplashTime, 0);
    EXPECT_EQ(log.LogFileSize, 100);
    EXPECT_EQ(log.LogNrofLogFiles, 7);
    EXPECT_EQ(settings.Baudrate, 1200);
    EXPECT_EQ(settings.SetDeviceAddr, 100);
}

TEST_F(PreferencesTest, CancelRestoresLogFileAndColours) {
    log.LogFile = "/logs/a.csv";
    settings.LogoColorOffset = 500;
    model.Open(Input());
    settings.FormColor = 0x123456;  // applied at once while the dialog is open
    log.LogFile = "/logs/b.csv";
    model.Cancel(settings, log);
    // Cancel puts back the values held when the dialog opened: the default form colour, the log
    // file a.csv and the out-of-range logo offset 500.
    EXPECT_EQ(settings.FormColor, kColorBtnFace);
    EXPECT_EQ(settings.LogoColorOffset, 500);
    EXPECT_EQ(log.LogFile, "/logs/a.csv");
}

}  // namespace
}  // namespace orvane

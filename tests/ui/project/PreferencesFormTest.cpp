/*
 * Exercises the preferences dialog offscreen: which tab pages show by mode, protocol and
 * logging-only, the spin boxes' ranges, OK writing each page's values into the settings, the log
 * settings and the model, logging checks that keep the dialog open, colours applied at once and
 * put back on Cancel, and a picture of each page. The fixture gives the host fixed port names, a
 * manual clock at kNow and colour callbacks, and hands settings_, log_ and model_ to every form it
 * builds. Each test then reads back from those members what OK or Cancel left in them.
 */
#include "project/PreferencesForm.h"

#include "FormTestSupport.h"
#include "SettingsTestSupport.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QSpinBox>
#include <QTabWidget>

namespace orvane {
namespace {

using test::Control;

// One fixed moment shared by the clock and every input, so values that depend on the time, such as
// a new schedule's start at the next midnight, can be compared exactly.
const QDateTime kNow(QDate(2026, 3, 10), QTime(14, 30));

class PreferencesFormTest : public ::testing::Test {
protected:
    // UiApplication is called before any form exists; the host then gets two fixed port names, a
    // version text, the manual clock and two colour callbacks.
    PreferencesFormTest() : clock_(1'000'000, kNow) {
        testing::UiApplication();
        host_.PortNames = [] { return QStringList{"/dev/ttyUSB0", "/dev/ttyS0"}; };
        host_.BusLibraryVersion = "buslink 1.4.0";
        host_.Clock = &clock_;
        // Records each colour and logo offset the form applies, so a test can check the latest one
        // with applied_.last().
        host_.ApplyColours = [this](TColor colour, int offset) {
            applied_.append({colour, offset});
        };
        // Every colour pick is answered with the same colour, 0x3366CC, which the colour test
        // expects in FormColor.
        host_.PickColour = [](TColor) { return std::optional<TColor>(0x3366CC); };
        // The stored port is one of the two names PortNames returns, so the editor test can expect
        // it selected at opening.
        settings_.ComPortName = "/dev/ttyS0";
        log_.LogFile = "/logs/boiler.csv";
    }
    // Editor mode and logging-only are the two switches the page tests vary; resolution, project
    // level and ID stay fixed.
    TPreferencesInput Input(bool editorMode = true, bool loggingOnly = false) {
        TPreferencesInput input{settings_, log_};
        input.Now = kNow;
        input.EditorMode = editorMode;
        input.LoggingOnly = loggingOnly;
        input.Resolution = "1024x768";
        input.ProjectLevel = 1;
        input.ProjectID = 12;
        return input;
    }
    // Hidden tabs stay in the tab widget, so only tabs whose isTabVisible is true are collected,
    // in tab order.
    static QStringList VisiblePages(PreferencesForm& form) {
        auto& pages = Control<QTabWidget>(form, "Pages");
        QStringList shown;
        for (int i = 0; i < pages.count(); ++i)
            if (pages.isTabVisible(i))
                shown << pages.tabText(i);
        return shown;
    }
    void ClickOk(PreferencesForm& form) { Control<QPushButton>(form, "ButtonOk").click(); }

    TManualClock clock_;
    TIniSettings settings_;
    TLogSettings log_;
    TPreferencesModel model_;
    TPreferencesFormHost host_;
    QList<std::pair<TColor, int>> applied_;
    test::TScriptedBoxes boxes_;
};

// Editor mode shows six pages and an enabled project level. The Echo protocol hides the RL-Bus
// page and puts a fixed, disabled text in place of the port. User mode drops Editor and Parameter
// config and locks the level. Logging-only leaves the Logging page alone and current.
TEST_F(PreferencesFormTest, PagesByModeProtocolAndLoggingOnly) {
    PreferencesForm editor(model_, Input(true), settings_, log_, host_);
    EXPECT_EQ(VisiblePages(editor), (QStringList{"Communication", "RL-Bus", "Editor", "Project",
                                                 "Parameter config", "Logging"}));
    EXPECT_TRUE(Control<QComboBox>(editor, "ComboBoxProjectLevel").isEnabled());
    auto& port = Control<QComboBox>(editor, "ComboBoxPort");
    EXPECT_EQ(port.currentText(), "/dev/ttyS0");
    Control<QRadioButton>(editor, "RadioEchoProtocol").click();
    EXPECT_EQ(VisiblePages(editor),
              (QStringList{"Communication", "Editor", "Project", "Parameter config", "Logging"}));
    EXPECT_EQ(port.currentText(), "Echo is auto search");
    EXPECT_FALSE(port.isEnabled());
    // Back to RL-bus, a port chosen survives the refresh on entering the page again.
    Control<QRadioButton>(editor, "RadioRLBus").click();
    EXPECT_EQ(port.currentText(), "/dev/ttyS0");
    port.setCurrentText("/dev/ttyUSB0");
    auto& pages = Control<QTabWidget>(editor, "Pages");
    // Leaving for the last page and coming back to the first is what triggers the page's refresh;
    // the chosen port must survive it.
    pages.setCurrentIndex(pages.count() - 1);
    pages.setCurrentIndex(0);
    EXPECT_EQ(port.currentText(), "/dev/ttyUSB0");

    PreferencesForm user(model_, Input(false), settings_, log_, host_);
    EXPECT_EQ(VisiblePages(user), (QStringList{"Communication", "RL-Bus", "Project", "Logging"}));
    EXPECT_FALSE(Control<QComboBox>(user, "ComboBoxProjectLevel").isEnabled());

    PreferencesForm logging(model_, Input(true, true), settings_, log_, host_);
    EXPECT_EQ(VisiblePages(logging), QStringList{"Logging"});
    EXPECT_EQ(Control<QTabWidget>(logging, "Pages").currentWidget()->objectName(), "PageLogging");
}

// Each row reads a spin box at opening, sets a value outside its range and reads what the box
// keeps. Opening already clamps file values: an undo depth of 500 shows as 100 and a splash time
// of 0 as 1. Setting 0 into undo depth then leaves 20, and 11 into splash time leaves 10.
TEST_F(PreferencesFormTest, RangesHoldTheFieldsAndFileValuesStayUntilChanged) {
    settings_.UndoDepth = 500;
    settings_.SplashTime = 0;
    settings_.MYA = 5;  // not in the list
    PreferencesForm form(model_, Input(), settings_, log_, host_);
    struct {
        const char* spin;
        int shown;  // at opening
        int typed;
        int held;
    } rows[] = {
        {"SpinUndoDepth", 100, 0, 20},
        {"SpinSplashTime", 1, 11, 10},
        {"SpinActiveTime", 80, 1000, 999},
        {"SpinMaxFrameLength", 32, 100, 99},
        {"SpinLogFileSize", 1024, 30000, 25600},
        {"SpinLogFiles", 2, 0, 1},
        {"SpinInterval", 10, 101, 100},
        {"SpinScheduleDuration", 1, 25, 24},
        {"SpinGridSize", 20, 0, 1},
    };
    for (const auto& row : rows) {
        auto& spin = Control<QSpinBox>(form, row.spin);
        EXPECT_EQ(spin.value(), row.shown) << row.spin;
        spin.setValue(row.typed);
        EXPECT_EQ(spin.value(), row.held) << row.spin;
    }
    // Undo depth and splash time changed; the log file size went back to its shown value
    // only in the field, so the file's 100 kB stays.
    Control<QSpinBox>(form, "SpinLogFileSize").setValue(1024);
    ClickOk(form);
    EXPECT_EQ(form.result(), QDialog::Accepted);
    EXPECT_EQ(settings_.UndoDepth, 20);
    EXPECT_EQ(settings_.SplashTime, 10);
    // The log file size shown at opening was 1024 and ended at 1024, so the file's 100 is not
    // replaced by the shown value.
    EXPECT_EQ(log_.LogFileSize, 100);
    EXPECT_EQ(settings_.GridSize, 1);
    // The bus address combo was never touched, so the 5 it could not show survives OK.
    EXPECT_EQ(settings_.MYA, 5);
}

// One OK with edits on several pages. The test expects a baud rate of 0 saved as 1200 and an
// active time of 0 saved as 80. The chart slider at 100000 should store 72000 points, as its label
// says, and Fahrenheit should be stored as 1. The blank line in the skip list should be dropped.
TEST_F(PreferencesFormTest, OkAppliesEachPagesRules) {
    PreferencesForm form(model_, Input(), settings_, log_, host_);
    Control<QComboBox>(form, "ComboBoxPort").setCurrentText("/dev/ttyUSB0");
    Control<QLineEdit>(form, "EditBaudrate").setText("0");
    Control<QSpinBox>(form, "SpinActiveTime").setValue(0);
    Control<QComboBox>(form, "ComboBoxBusAddress").setCurrentText("13");
    Control<QSlider>(form, "TrackBarChartMemory").setValue(100000);
    EXPECT_EQ(Control<QLabel>(form, "LabelChartMemory").text(),
              "Approx 2 hours (72000 data points).");
    Control<QRadioButton>(form, "RadioFahrenheit").click();
    Control<QComboBox>(form, "ComboBoxProjectLevel").setCurrentIndex(3);
    Control<QPlainTextEdit>(form, "MemoSkipParameterWrite").setPlainText("E2_A=E2_B\n\nE2_C=1\n");
    ClickOk(form);
    EXPECT_EQ(form.result(), QDialog::Accepted);
    EXPECT_EQ(settings_.ComPortName, "/dev/ttyUSB0");
    EXPECT_TRUE(model_.PortChanged());
    EXPECT_EQ(settings_.Baudrate, 1200);
    EXPECT_EQ(settings_.ActiveTime, 80);
    EXPECT_EQ(settings_.MYA, 13);
    EXPECT_EQ(settings_.ChartStoreLimit, 72000);
    EXPECT_EQ(settings_.TemperatureSetting, 1);
    EXPECT_EQ(settings_.SkipParamaterWriteList, (QStringList{"E2_A=E2_B", "E2_C=1"}));
    EXPECT_TRUE(model_.ProjectLevelChanged());
    EXPECT_EQ(model_.Values.ProjectLevel, 3);
    // None of these corrections is expected to show a message box.
    EXPECT_TRUE(boxes_.Shown.isEmpty());
}

// With a floor of 30 for the log interval, a schedule starting 30 seconds after now and an empty
// log file each refuse OK with their own message. An interval below the floor is raised to 30 and
// reported once, and it does not stop OK.
TEST_F(PreferencesFormTest, LoggingOkChecksKeepTheDialogOpen) {
    TPreferencesInput input = Input(true, true);
    input.LogIntervalLimit = 30;
    PreferencesForm form(model_, input, settings_, log_, host_);
    form.show();
    EXPECT_FALSE(
        Control<QCheckBox>(form, "CheckBoxIntervalLogging").isEnabled());  // the floor forces it on
    Control<QCheckBox>(form, "CheckBoxScheduled").setChecked(true);
    auto& start = Control<QDateTimeEdit>(form, "DateTimeScheduleStart");
    EXPECT_EQ(start.dateTime(),
              QDateTime(QDate(2026, 3, 11), QTime(0, 0)));  // a new schedule: tomorrow
    start.setDateTime(kNow.addSecs(30));
    ClickOk(form);
    EXPECT_TRUE(form.isVisible());
    start.setDateTime(kNow.addSecs(3600));
    Control<QLineEdit>(form, "EditLogFile").clear();
    ClickOk(form);
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(boxes_.Shown, (QStringList{"Msg_Log_Schedule_Error", "Msg_No_LogFile"}));

    // Below the floor the interval is raised to it, shown, and OK goes through.
    boxes_.Shown.clear();
    Control<QLineEdit>(form, "EditLogFile").setText("/logs/night.csv");
    ClickOk(form);
    EXPECT_EQ(boxes_.Shown, QStringList{"Msg_Log_Interval_Error"});
    EXPECT_EQ(Control<QSpinBox>(form, "SpinInterval").value(), 30);
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(log_.LogTimeSize, 30);
    EXPECT_EQ(log_.LogFile, "/logs/night.csv");
    EXPECT_TRUE(log_.LogScheduled);
}

// Picking a colour writes FormColor and applies it at once, and stepping the logo offset down from
// 4 lands on -4, which is applied with that colour. Cancel puts back the form colour and the
// offset of 5, applies them again, and drops the changed log file.
TEST_F(PreferencesFormTest, ColoursApplyAtOnceAndCancelPutsThemBack) {
    settings_.LogoColorOffset = 5;
    PreferencesForm form(model_, Input(), settings_, log_, host_);
    Control<QPushButton>(form, "PanelFormColor").click();
    EXPECT_EQ(settings_.FormColor, 0x3366CCu);
    auto& offset = Control<QSpinBox>(form, "SpinLogoOffset");
    offset.setValue(4);
    offset.setValue(3);  // skips -3..3 downwards
    EXPECT_EQ(offset.value(), -4);
    EXPECT_EQ(applied_.last(), (std::pair<TColor, int>{0x3366CC, -4}));
    Control<QLineEdit>(form, "EditLogFile").setText("/logs/other.csv");
    Control<QPushButton>(form, "ButtonCancel").click();
    EXPECT_EQ(settings_.FormColor, kColorBtnFace);
    EXPECT_EQ(settings_.LogoColorOffset, 5);
    EXPECT_EQ(applied_.last(), (std::pair<TColor, int>{kColorBtnFace, 5}));
    EXPECT_EQ(log_.LogFile, "/logs/boiler.csv");
}

// These settings are filled so the optional fields show content in the pictures; each page gets
// one picture named from names by its index.
TEST_F(PreferencesFormTest, Screenshots) {
    settings_.SkipParamaterCheckList = QStringList{"E2_Serial=0", "E2_Hours=0"};
    log_.LimitLogFile = true;
    log_.LogTimeOn = true;
    host_.FastConnectOffThisRun = true;
    PreferencesForm form(model_, Input(), settings_, log_, host_);
    auto& pages = Control<QTabWidget>(form, "Pages");
    // One name per page, in the editor-mode page order the first test checks.
    const char* names[] = {"communication", "rl-bus",           "editor",
                           "project",       "parameter-config", "logging"};
    for (int i = 0; i < pages.count(); ++i) {
        pages.setCurrentIndex(i);
        testing::SaveScreenshot(
            form, QStringLiteral("settings-preferences-%1-%2").arg(i + 1).arg(names[i]));
    }
}

}  // namespace
}  // namespace orvane

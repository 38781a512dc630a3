// The monitor, statistics and log windows over a running session on the fake library:
// rows drained from the callbacks, autoscroll and the dump of the selected row, the menu's
// library calls, the status bar and caption from the counters, hiding, pause, the station
// and object filter, the recording "Save as" writes (read back by the simulator's replay
// reader), and the statistics window's labels.
#include "DeviceTestHost.h"
#include "SessionFixture.h"
#include "UiApplication.h"
#include "bus/DebugForm.h"
#include "bus/MMPInfoForm.h"
#include "bus/MonitorForm.h"
#include "lang/WindowTexts.h"
#include "logging/ScriptedFileDialog.h"
#include "recording.h"

#include <QCheckBox>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>

namespace orvane::testing {
namespace {

// Fixture over a running session with the monitor and its statistics window built and linked. The
// form members are destroyed before the base class's session, so the forms never outlive the
// session they reference.
class MonitorFormTest : public SessionTest {
protected:
    MonitorFormTest() {
        UiApplication();
        // The session is started before the forms are built, because both take it by reference in
        // their constructors.
        StartRunning();
        monitor = std::make_unique<TMonitorForm>(*session);
        info = std::make_unique<TMMPInfo>(*session);
        // This link is what lets StatisticsStep fill in the statistics window's labels in the last
        // test.
        monitor->SetStatisticsWindow(info.get());
    }
    // Each call adds 18 frames and one status event: six rounds of a request, a 20-byte answer and
    // a data-less frame. That gives the 1 + 18 + 1 row count below, with one extra leading row
    // before the frames.
    void Traffic() {
        std::vector<std::uint8_t> answer(20);
        for (std::size_t i = 0; i < answer.size(); ++i)
            answer[i] = static_cast<std::uint8_t>(0x30 + i);
        for (int round = 0; round < 6; ++round) {
            bus.Frame(1, 14, 0x01, {0x00, 0x80, 0x14});
            bus.Frame(14, 1, 0x02, answer);
            bus.Frame(2, 1, 0xAA);
        }
        bus.Event(4);
    }
    // Returns the first menu action whose text matches exactly, so callers must pass the full
    // English caption. Returns null when nothing matches.
    QAction* Action(const QString& text) {
        for (QAction* action : monitor->menuBar()->findChildren<QAction*>())
            if (action->text() == text)
                return action;
        return nullptr;
    }
    std::unique_ptr<TMonitorForm> monitor;
    std::unique_ptr<TMMPInfo> info;
};

TEST_F(MonitorFormTest, ShowsDrainedRowsAndTheDumpOfTheSelectedOne) {
    Traffic();
    // The first Traffic call happens while the window is hidden, so only the second call's rows
    // are counted.
    EXPECT_EQ(monitor->Model().rowCount(), 0) << "nothing is copied while hidden";
    monitor->show();
    Traffic();
    monitor->Drain();
    TMonitorModel& model = monitor->Model();
    ASSERT_EQ(model.rowCount(), 1 + 18 + 1);
    EXPECT_EQ(model.Line(0).OBJ, "DLL version DLL V2.5.02.00");
    EXPECT_EQ(model.Line(2).OBJ, "02 -- READ_RAM_ACK");
    EXPECT_EQ(model.Line(19).OBJ, "<FRAME_TIMEOUT>");
    EXPECT_EQ(monitor->Grid().currentIndex().row(), 19) << "autoscroll";
    for (int column = 0; column < TMonitorModel::kColumns; ++column)
        EXPECT_EQ(monitor->Grid().columnWidth(column),
                  TMonitorModel::kColumnWidths[static_cast<std::size_t>(column)])
            << column;
    EXPECT_TRUE(monitor->Grid().horizontalHeader()->font().bold());

    // Row 2 is the first 20-byte answer. At 16 bytes per dump line it gives two lines. The second
    // line has 4 bytes, 36 spaces of padding for the 12 missing bytes (3 characters each), then
    // the ASCII column padded to 16 characters.
    monitor->Grid().setCurrentIndex(monitor->Grid().model()->index(2, 0));
    const QStringList dump = monitor->Memo().toPlainText().split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(dump.size(), 2);
    EXPECT_EQ(dump[1], "0010 | 40 41 42 43 " + QString(36, ' ') + "| @ABC" + QString(12, ' '));

    // With autoscroll off, a newly drained row must not move the current row away from 2.
    monitor->Autoscroll().setChecked(false);
    bus.Frame(2, 1, 0xAA);
    monitor->Drain();
    EXPECT_EQ(monitor->Grid().currentIndex().row(), 2);
    // Hiding empties the model and stops listening, so a later show starts fresh.
    monitor->hide();
    EXPECT_EQ(model.rowCount(), 0);
    EXPECT_FALSE(State().MonitorListening);
}

TEST_F(MonitorFormTest, MenuCallsTheLibrary) {
    monitor->show();
    // The call log is cleared after showing, so each case counts only the call made by its own
    // action.
    bus.ClearCalls();
    struct {
        const char* action;
        const char* call;
    } cases[] = {
        {"Init", "phcTxBusInit"},
        {"Reset counters", "phcStatisticsClear"},
        {"ksCacheRequestClear", "ksCacheRequestClear"},
        {"ksCacheMaskClear", "ksCacheMaskClear"},
        {"Pass Token", "phcPassToken"},
    };
    for (const auto& c : cases) {
        QAction* action = Action(c.action);
        ASSERT_NE(action, nullptr) << c.action;
        action->trigger();
        EXPECT_EQ(bus.CallsNamed(c.call).size(), 1) << c.action;
    }
    monitor->Drain();
    Action("Clear lines")->trigger();
    EXPECT_EQ(monitor->Model().rowCount(), 0);
    Action("Show Statistics")->trigger();
    EXPECT_TRUE(info->isVisible());
    // The statistics window is expected to open at least 10 pixels to the right of the monitor's
    // frame.
    EXPECT_GE(info->x(), monitor->frameGeometry().right() + 10);
}

TEST_F(MonitorFormTest, PauseHoldsTheGridWhileCaptureGoesOn) {
    monitor->show();
    Traffic();
    monitor->Drain();
    const int shown = monitor->Filter().rowCount();
    monitor->PauseAction().trigger();
    Traffic();
    monitor->Drain();
    EXPECT_EQ(monitor->Filter().rowCount(), shown);
    // While paused, the filter stays frozen but the model still takes the 18 frames and one event
    // of the second Traffic call.
    EXPECT_EQ(monitor->Model().rowCount(), shown + 19) << "captured while paused";
    EXPECT_EQ(monitor->Grid().currentIndex().row(), shown - 1);

    monitor->PauseAction().trigger();
    // Unpausing makes the filter catch up to the whole model and scroll to the last row.
    EXPECT_EQ(monitor->Filter().rowCount(), monitor->Model().rowCount());
    EXPECT_EQ(monitor->Grid().currentIndex().row(), monitor->Model().rowCount() - 1) << "autoscroll";

    // The window is hidden while paused, to show that showing it again clears the pause and leaves
    // only one row.
    monitor->PauseAction().trigger();
    monitor->hide();
    monitor->show();
    EXPECT_FALSE(monitor->Filter().Paused()) << "shown again, the monitor runs";
    EXPECT_EQ(monitor->Filter().rowCount(), 1);
}

TEST_F(MonitorFormTest, FilterShowsTheFramesOfAStationAndAnObjectCode) {
    monitor->show();
    Traffic();
    monitor->Drain();
    struct {
        const char* station;
        const char* object;
        int rows;
    } cases[] = {
        {"", "", 1 + 18 + 1}, {"0e", "", 12}, {"2", "", 6},     {"", "AA", 6},
        {"01", "02", 6},      {"0E", "aa", 0}, {"", "01", 6},
    };
    for (const auto& c : cases) {
        monitor->StationEdit().setText(c.station);
        monitor->ObjectEdit().setText(c.object);
        EXPECT_EQ(monitor->Filter().rowCount(), c.rows) << c.station << " " << c.object;
    }
    monitor->StationEdit().setText("0E");
    monitor->ObjectEdit().setText("02");
    // Index 0 is in the filtered model. The dump must come from the source row it maps to, which
    // is the first answer, whose bytes start at 0x30.
    monitor->Grid().setCurrentIndex(monitor->Grid().model()->index(0, 0));
    EXPECT_TRUE(monitor->Memo().toPlainText().startsWith("0000 | 30 31 32")) << "the filtered row's dump";
    monitor->StatisticsStep();
    SaveScreenshot(*monitor, QStringLiteral("monitor-frames"));
}

TEST_F(MonitorFormTest, EveryTextHasItsKeyInTheEnglishFile) {
    const QStringList problems = WindowTextProblems(*monitor);
    EXPECT_TRUE(problems.isEmpty()) << problems.join('\n').toStdString();
    // The action is looked up by its English caption, so this also checks that the caption and its
    // key agree.
    EXPECT_EQ(Action("Save as...")->shortcut(), QKeySequence::Save);
}

// Finds Save As by object name rather than caption, and writes into a temporary directory removed
// with the fixture.
class MonitorSaveAsTest : public MonitorFormTest {
protected:
    QString Path(const char* name) const { return dir.filePath(QString::fromLatin1(name)); }
    QAction& SaveAs() { return *monitor->findChild<QAction*>(QStringLiteral("ActionSaveAs")); }
    QTemporaryDir dir;
};

TEST_F(MonitorSaveAsTest, WritesEveryCapturedRowAsARecordingTheReplayReads) {
    Comm().Baudrate = 9600;
    std::vector<std::uint8_t> block(300);
    for (std::size_t i = 0; i < block.size(); ++i) block[i] = static_cast<std::uint8_t>(i * 7);
    struct {
        sim::Frame frame;
        int eventAfter;  // a status event that follows the frame, or -1
    } kinds[] = {
        {{0x01, 0x0E, 0x01, {0x00, 0x84, 0x00, 0x02}}, -1},  // a request
        {{0x0E, 0x01, 0x02, {0x00, 0xCD}}, 6},               // its answer, then a dropped frame
        {{0x02, 0x01, 0xA9, {}}, 7},                         // a token without data
        {{0xFE, 0x01, 0x27, block}, -1},                     // a long broadcast
        {{0x0E, 0x01, 0x02, {0x44, 0x3D}}, -1},              // bytes a parser might misread
    };
    monitor->show();
    for (const auto& kind : kinds) {
        bus.Frame(kind.frame.da, kind.frame.sa, kind.frame.obj, kind.frame.data);
        if (kind.eventAfter >= 0)
            bus.Event(static_cast<std::uint32_t>(kind.eventAfter));
        // The clock advances 120 per frame. The recording stores times 1000 times finer, so the
        // second unit sits at 120000.
        clock.Advance(120);
    }
    monitor->Drain();
    // Filtering and pausing before the save must not change what is written: the extra frame
    // caught while paused is still saved.
    monitor->StationEdit().setText("02");
    monitor->PauseAction().trigger();
    bus.Frame(0x01, 0x02, 0xAA);
    monitor->Drain();

    test::TOneFileDialog dialog(Path("field.trace"));
    SaveAs().trigger();
    ASSERT_EQ(dialog.Requests.size(), 1);
    const sim::Recording recording = sim::loadRecordingFile(Path("field.trace").toStdString());
    EXPECT_EQ(recording.baud, 9600);
    // The two status events and the leading non-frame row are not units. Only the five frames and
    // the paused one are counted.
    ASSERT_EQ(recording.units.size(), std::size(kinds) + 1) << "filter and pause left aside";
    for (std::size_t i = 0; i < std::size(kinds); ++i) {
        EXPECT_EQ(recording.units[i].kind, sim::RecordedKind::Frame) << i;
        EXPECT_EQ(recording.units[i].bytes, sim::encodeFrame(kinds[i].frame)) << i;
    }
    EXPECT_EQ(recording.units[0].at, 0);
    EXPECT_EQ(recording.units[1].at, 120'000);
    QFile file(Path("field.trace"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray text = file.readAll();
    // The status events are instead written as marker lines in the text file.
    EXPECT_TRUE(text.contains("<CRC_ERROR>\n")) << text.constData();
    EXPECT_TRUE(text.contains("<BYTE_TIMEOUT>\n"));
}

TEST_F(MonitorSaveAsTest, AFailureIsReportedWithThePath) {
    monitor->show();
    Traffic();
    monitor->Drain();
    // One path is in a missing subdirectory and the other is the directory itself. Each save must
    // fail with exactly one message box that names the path.
    for (const QString& path : {Path("missing/field.trace"), dir.path()}) {
        test::TOneFileDialog dialog(path);
        test::TScriptedMessageBoxes boxes;
        boxes.Answer(mrOk);
        SaveAs().trigger();
        ASSERT_EQ(boxes.Shown.size(), 1) << path.toStdString();
        EXPECT_TRUE(boxes.Shown[0].startsWith("Msg_Error_Save_Recording " + path + ": "))
            << boxes.Shown[0].toStdString();
    }
}

TEST_F(MonitorFormTest, StatisticsRunWhileHiddenAndFeedTheStatisticsWindow) {
    Comm().Baudrate = 9600;
    Comm().CommunicationProtocol = 1;
    // The first step takes the zero counters as its baseline. The second step's rates are the
    // differences, 400 received plus 200 sent.
    monitor->StatisticsStep();
    bus.Statistics.rxFrames = 40;
    bus.Statistics.rxBytes = 400;
    bus.Statistics.txFrames = 20;
    bus.Statistics.txBytes = 200;
    bus.Statistics.crcErrors = 2;
    bus.Statistics.cacheRequests = 16;
    monitor->StatisticsStep();
    EXPECT_EQ(monitor->windowTitle(), "Communication monitor (Rx 400 B/s Tx 200 B/s Total: 600 B/s)");
    EXPECT_EQ(monitor->Panels()[0]->text(), "RX 40 (400 B) - TX 20 (200 B)");
    EXPECT_EQ(monitor->Panels()[2]->text(), "Frame retry 0 - BUS_INIT 0 - CRC errors 2");
    // 600 B/s at a factor of 11 bits per byte gives the ~6600 baud shown.
    EXPECT_EQ(info->Value("Current total speed")->text(), "600 B/s (~6600 BAUD)");

    // The news values appear in hex for the stations (0B, 21) and in decimal for the frame count.
    info->ShowNews({0x0B, 0x21, 32});
    info->Refresh();
    EXPECT_EQ(info->Value("Current master")->text(), "0B");
    EXPECT_EQ(info->Value("Destination")->text(), "21");
    EXPECT_EQ(info->Value("Received")->text(), "40 (400 bytes)");
    EXPECT_EQ(info->Value("Frames per Second")->text(), "32");
    // The refresh rate is formatted with a decimal comma.
    EXPECT_EQ(info->Value("Refresh rate")->text(), "2,0 times per sec");
    // A cache request count of 16 is expected to be highlighted in red.
    EXPECT_TRUE(info->Value("ksCache No of Requests")->styleSheet().contains("red"));
    info->Refresh();
    // The frames-per-second value shows only for the refresh right after the news and then falls
    // back to 0.
    EXPECT_EQ(info->Value("Frames per Second")->text(), "0");
    EXPECT_EQ(info->StatisticsUpdateTimer().interval(), 1000);
    SaveScreenshot(*info, QStringLiteral("monitor-statistics"));
}

TEST(DebugForm, ListsLinesClearsAndCloses) {
    UiApplication();
    TDebugForm form;
    EXPECT_EQ(form.windowTitle(), "Log Form");
    form.AddLines({"Line 12: unknown watch \"T_Boiler\"", "Line 40: no address for \"P_Max\""});
    form.show();
    SaveScreenshot(form, QStringLiteral("monitor-log-form"));
    // The two added lines are joined by a single newline.
    EXPECT_EQ(form.Text().count('\n'), 1);
    for (QPushButton* button : form.findChildren<QPushButton*>())
        if (button->text() == "Clear")
            button->click();
    EXPECT_TRUE(form.Text().isEmpty());
    for (QPushButton* button : form.findChildren<QPushButton*>())
        if (button->text() == "Close")
            button->click();
    EXPECT_FALSE(form.isVisible());
}

}  // namespace
}  // namespace orvane::testing

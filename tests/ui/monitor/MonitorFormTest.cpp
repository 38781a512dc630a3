// The monitor, statistics and log windows over a running session on the fake library:
// rows drained from the callbacks, autoscroll and the dump of the selected row, the menu's
// library calls, the status bar and caption from the counters, hiding, and the statistics
// window's labels.
#include "SessionFixture.h"
#include "UiApplication.h"
#include "bus/DebugForm.h"
#include "bus/MMPInfoForm.h"
#include "bus/MonitorForm.h"

#include <QCheckBox>
#include <QHeaderView>
#include <QLabel>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>

namespace orvane::testing {
namespace {

class MonitorFormTest : public SessionTest {
protected:
    MonitorFormTest() {
        UiApplication();
        StartRunning();
        monitor = std::make_unique<TMonitorForm>(*session);
        info = std::make_unique<TMMPInfo>(*session);
        monitor->SetStatisticsWindow(info.get());
    }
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

    monitor->Grid().setCurrentIndex(model.index(2, 0));
    const QStringList dump = monitor->Memo().toPlainText().split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(dump.size(), 2);
    EXPECT_EQ(dump[1], "0010 | 40 41 42 43 " + QString(36, ' ') + "| @ABC" + QString(12, ' '));

    monitor->Autoscroll().setChecked(false);
    bus.Frame(2, 1, 0xAA);
    monitor->Drain();
    EXPECT_EQ(monitor->Grid().currentIndex().row(), 2);
    monitor->StatisticsStep();
    SaveScreenshot(*monitor, QStringLiteral("monitor-frames"));

    monitor->hide();
    EXPECT_EQ(model.rowCount(), 0);
    EXPECT_FALSE(State().MonitorListening);
}

TEST_F(MonitorFormTest, MenuCallsTheLibrary) {
    monitor->show();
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
    EXPECT_GE(info->x(), monitor->frameGeometry().right() + 10);
}

TEST_F(MonitorFormTest, StatisticsRunWhileHiddenAndFeedTheStatisticsWindow) {
    Comm().Baudrate = 9600;
    Comm().CommunicationProtocol = 1;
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
    EXPECT_EQ(info->Value("Current total speed")->text(), "600 B/s (~6600 BAUD)");

    info->ShowNews({0x0B, 0x21, 32});
    info->Refresh();
    EXPECT_EQ(info->Value("Current master")->text(), "0B");
    EXPECT_EQ(info->Value("Destination")->text(), "21");
    EXPECT_EQ(info->Value("Received")->text(), "40 (400 bytes)");
    EXPECT_EQ(info->Value("Frames per Second")->text(), "32");
    EXPECT_EQ(info->Value("Refresh rate")->text(), "2,0 times per sec");
    EXPECT_TRUE(info->Value("ksCache No of Requests")->styleSheet().contains("red"));
    info->Refresh();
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

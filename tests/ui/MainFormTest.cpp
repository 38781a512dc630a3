// The main window over the fake bus library on virtual time: the status panels and the
// indicator through the states of the communication, the commands, the selectable device
// address, and the start-up with the device search.
#include "FakeBusMainWindow.h"

#include "ui/MainForm.h"

#include "bus/DebugForm.h"
#include "bus/MMPInfoForm.h"
#include "bus/MonitorForm.h"
#include "devices/BusOverviewForm.h"

#include <QAction>
#include <QComboBox>
#include <QTableWidget>
#include <QTemporaryDir>

namespace orvane::testing {
namespace {

// The indicator's background while communication is stopped; the first test also expects it after
// bus init has finished, while data is still awaited.
const QColor kStoppedColour(0xA3, 0xBA, 0x1E);
const QColor kBusInitColour(0xFB, 0xB9, 0x00);

// Builds the main window with the fake bus listing one port, COM7, at kFirstComIndex + 7; the port
// goes in through `prepare`, so it exists before the form and its search are made.
struct TMainFormRig : TFakeBusMainWindow {
    TMainFormRig()
        : TFakeBusMainWindow([](TFakeBusMainWindow& window) {
              window.bus.Ports[kFirstComIndex + 7] = {1, QStringLiteral("COM7")};
          }) {}

    TBusSession& Session() { return form->Session(); }
    TKSCommunication& Comm() { return Session().Comm(); }
    QAction& Action(const char* name) {
        return *form->findChild<QAction*>(QString::fromLatin1(name));
    }
    QString Panel(int index) { return form->Bar().Panel(index).text(); }
    const TStatusIndicatorView& Indicator() { return form->Bar().Indicator().View(); }
    // One run of the indicator timer after the worker's queued work; `frame`: a station
    // sent a frame just before.
    void IndicatorTick(bool frame = false) {
        // Time moves first, then the optional frame goes on the bus, then the queued work is
        // drained, so the indicator timer, fired by hand rather than waited for, reads session
        // state that already holds this tick's frame.
        clock.Advance(300);
        if (frame)
            bus.Frame(14, 1, 0x0B);
        Session().ProcessQueuedWork();
        TSessionRig::Timer(Session().UpdateIndicatorTimer()).Fire();
    }

};

TEST(MainForm, StatusPanelsAndIndicatorThroughTheCommunicationStates) {
    TMainFormRig rig;
    EXPECT_EQ(rig.Panel(0), "Com status");
    EXPECT_EQ(rig.Panel(1), "Checksums");
    EXPECT_EQ(rig.Panel(2), "No log file");
    EXPECT_EQ(rig.Panel(3), "-");
    // Each of the kPanelCount panels must have the width given for its index in kPanelWidths.
    for (int i = 0; i < TMainStatusBar::kPanelCount; ++i)
        EXPECT_EQ(rig.form->Bar().Panel(i).width(), TMainStatusBar::kPanelWidths.at(i)) << i;
    EXPECT_EQ(rig.Indicator().Background, kStoppedColour);
    EXPECT_EQ(rig.form->Bar().Hint(), CommunicationStoppedHint());
    // Saves a picture only when the screenshots folder is set in the environment; otherwise the
    // call does nothing.
    SaveScreenshot(*rig.form, QStringLiteral("main-window-indicator-stopped"));

    rig.form->Start();  // the search connects on COM7
    ASSERT_TRUE(rig.Comm().Connected);
    EXPECT_TRUE(rig.form->SearchForm().isVisible());
    rig.bus.Event(2);  // bus init
    rig.IndicatorTick();
    EXPECT_EQ(rig.Indicator().Background, kBusInitColour);
    EXPECT_TRUE(rig.Indicator().Hint.startsWith("Performing bus init\r"));
    // While searching, the first panel names the port being tried and the fifth shows the transfer
    // rates.
    EXPECT_EQ(rig.Panel(0), "Searching COM7...");
    EXPECT_EQ(rig.Panel(1), "Msg_Checksum_List");
    EXPECT_EQ(rig.Panel(4), "Rx 0 B/s Tx 0 B/s");
    // The search window is hidden so that the screenshot shows the main window with its bus-init
    // indicator.
    rig.form->SearchForm().hide();
    SaveScreenshot(*rig.form, QStringLiteral("main-window-indicator-bus-init"));

    rig.bus.Event(11);  // bus init finished
    // The checksum and name are set before the tick that sees bus init finished; the fourth panel
    // then shows station 1 with its checksum as eight upper-case hex digits in brackets.
    rig.bus.Checksums[1] = 0x5E1A3C4D;
    rig.Session().Data().DeviceList[1].DeviceName = QStringLiteral("Boiler");
    rig.IndicatorTick(true);
    EXPECT_EQ(rig.Indicator().Background, kStoppedColour);
    EXPECT_TRUE(rig.Indicator().Hint.startsWith("Waiting until all data is received...\r"));
    EXPECT_EQ(rig.Panel(0), "COM7");
    EXPECT_EQ(rig.Panel(3), "1[5E1A3C4D]");

    rig.Session().State().InputEnabled = true;  // the update cycle has all data
    rig.IndicatorTick(true);
    rig.IndicatorTick(true);
    EXPECT_FALSE(rig.Indicator().Background.has_value());  // the status bar's own colour
    EXPECT_TRUE(rig.Indicator().Hint.startsWith("Communicating normally...\r"));
    // The indicator's tooltip carries a hint to the communication monitor's shortcut, which the
    // tools-menu test checks as Ctrl+M.
    EXPECT_TRUE(rig.form->Bar().Indicator().toolTip().contains("CTRL+M for more info"));
    SaveScreenshot(*rig.form, QStringLiteral("main-window-indicator-communicating"));
}

TEST(MainForm, CommandsStartStopAndRestart) {
    TMainFormRig rig;
    QAction& start = rig.Action("StartAction");
    QAction& stop = rig.Action("StopAction");
    EXPECT_EQ(start.shortcut(), QKeySequence(Qt::Key_F9));
    EXPECT_EQ(stop.shortcut(), QKeySequence(Qt::CTRL | Qt::Key_F2));
    EXPECT_EQ(rig.Action("DeviceListAction").shortcut(), QKeySequence(Qt::CTRL | Qt::Key_D));
    EXPECT_EQ(rig.Action("DeviceListAction").text(), "Show/Hide Device list");
    // At rest only Start can be used; Start and Stop swap their enabled state with each change of
    // connection, as checked after each trigger below.
    EXPECT_TRUE(start.isEnabled());
    EXPECT_FALSE(stop.isEnabled());

    start.trigger();  // through the search
    EXPECT_TRUE(rig.form->SearchForm().Search().searching);
    EXPECT_TRUE(rig.Comm().Connected);
    EXPECT_FALSE(start.isEnabled());
    EXPECT_TRUE(stop.isEnabled());
    EXPECT_TRUE(rig.form->UpdateTimer().isActive());

    // Restart leaves the connection up and records exactly one trace entry tagged with the main
    // menu as its source.
    rig.Action("RestartCommunicationAction").trigger();
    EXPECT_EQ(rig.trace.Count("RestartCommunication [main menu]"), 1);
    EXPECT_TRUE(rig.Comm().Connected);

    stop.trigger();
    // Stop ends both the search and the connection but leaves the update timer running until its
    // next run.
    EXPECT_FALSE(rig.form->SearchForm().Search().searching);
    EXPECT_FALSE(rig.Comm().Connected);
    EXPECT_TRUE(start.isEnabled());
    EXPECT_FALSE(stop.isEnabled());
    rig.form->Program().UpdateTimerTimer();  // the update run finds no connection: it ends
    EXPECT_FALSE(rig.form->UpdateTimer().isActive());
}

// Ctrl+D and a click on the second panel toggle the overview of the devices on the bus;
// the station that acknowledged the token last carries "[T]".
TEST(MainForm, DeviceListOverviewTogglesAndMarksTheTokenHolder) {
    TMainFormRig rig;
    // The name goes into the program's global device list before Start, and the overview shows it
    // for station 1.
    rig.form->Program().Devices().GlobalDeviceList().Entries[1] = {QStringLiteral("Boiler"), QString()};
    rig.form->Start();
    rig.bus.Checksums[1] = 0x5E1A3C4D;
    rig.bus.Frame(2, 1, 0xAA);  // station 1 acknowledges a token
    // Draining the queued work passes the token frame to the session before the overview is
    // opened, so the first row already carries the mark.
    rig.Session().ProcessQueuedWork();

    rig.Action("DeviceListAction").trigger();
    TBusOverviewForm* overview = rig.form->Overview();
    ASSERT_NE(overview, nullptr);
    EXPECT_TRUE(overview->isVisible());
    const QTableWidget& rows = overview->List();
    ASSERT_GE(rows.rowCount(), 1);
    EXPECT_EQ(rows.item(0, 0)->text(), "1[T]");
    EXPECT_EQ(rows.item(0, 1)->text(), "Boiler");

    // A click on the second panel (index 1) hides the open overview, and a second click shows the
    // same window again.
    emit rig.form->Bar().PanelClicked(1);
    EXPECT_FALSE(overview->isVisible());
    emit rig.form->Bar().PanelClicked(1);
    EXPECT_TRUE(overview->isVisible());
}

TEST(MainForm, TheSessionWindowsOpenFromTheToolsMenu) {
    TMainFormRig rig;
    EXPECT_EQ(rig.Action("CommunicationMonitorAction").shortcut(), QKeySequence(Qt::CTRL | Qt::Key_M));
    rig.Action("CommunicationMonitorAction").trigger();
    EXPECT_TRUE(rig.form->Monitor().isVisible());
    rig.Action("MMPStatisticsAction").trigger();
    EXPECT_TRUE(rig.form->Statistics().isVisible());
    rig.Action("DebugFormAction").trigger();
    EXPECT_TRUE(rig.form->DebugForm().isVisible());
    rig.Action("DebugFormAction").trigger();
    EXPECT_FALSE(rig.form->DebugForm().isVisible());
}

TEST(MainForm, SelectableDeviceAddressBox) {
    TMainFormRig rig;
    TDeviceTable& devices = rig.Session().Data().DeviceList;
    // Only entries with SettableAsDevAddr enter the box, each as address, dash and name; the
    // current item follows SetDeviceAddr, here 100.
    devices[1] = {};
    devices[1].DeviceName = QStringLiteral("Boiler");
    devices[1].SettableAsDevAddr = true;
    devices[100].DeviceName = QStringLiteral("Room unit");
    devices[100].SettableAsDevAddr = true;
    rig.Comm().SetDeviceAddr = 100;
    rig.form->UpdateToolBars();
    auto* box = rig.form->findChild<QComboBox*>(QStringLiteral("cbSelectableDeviceAddress"));
    ASSERT_EQ(box->count(), 2);
    EXPECT_EQ(box->itemText(0), "1 - Boiler");
    EXPECT_EQ(box->currentText(), "100 - Room unit");
    EXPECT_FALSE(box->isEnabled());  // no watch reads from the selectable address

    // Emitting activated stands for the user's choice, and picking item 0 sets SetDeviceAddr to
    // its address, 1.
    emit box->activated(0);
    EXPECT_EQ(rig.Comm().SetDeviceAddr, 1);
}

TEST(MainForm, StartUpReadsTheSettingsAndTheDeviceListThenSearches) {
    TMainFormRig rig;
    // The settings files are written after the form is made but before Start, so Start is where
    // they are read; lines end in CR LF.
    QFile ini(rig.data.filePath("orvane.ini"));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.write("[Communication]\r\nComPortName=COM7\r\nBaudrate=19200\r\nSetDeviceAddr=7\r\n");
    ini.close();
    QFile list(rig.data.filePath("devicelist.ini"));
    ASSERT_TRUE(list.open(QIODevice::WriteOnly));
    list.write("[Device_1]\r\nDeviceName=Boiler\r\nSupportedComSets=0:19200;1:9600\r\n");
    list.close();

    rig.form->Start();
    TSearchDevice& search = rig.form->SearchForm().Search();
    EXPECT_EQ(rig.Session().Data().GlobalDeviceList[1].DeviceName, "Boiler");
    EXPECT_EQ(search.ComSetList.size(), 2u);
    EXPECT_EQ(rig.Comm().Baudrate, 19200);
    EXPECT_EQ(rig.Comm().SetDeviceAddr, 100);
    EXPECT_TRUE(search.searching);
    EXPECT_TRUE(rig.form->SearchForm().isVisible());

    rig.form->Exit();
    EXPECT_FALSE(rig.Comm().Connected);
    EXPECT_FALSE(rig.Session().Library().Loaded());
}

}  // namespace
}  // namespace orvane::testing

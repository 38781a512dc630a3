// The device search window over the fake bus library on virtual time: the widgets show
// the search's texts in each state, and the port box follows the user's choice only.
#include "UiApplication.h"
#include "bus/SessionFixture.h"
#include "bus/SimulatorProcess.h"

#include "bus/SearchDeviceForm.h"

#include <QComboBox>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

namespace orvane::testing {
namespace {

// Checksum the fake bus reports for station 1 once the boiler answers.
constexpr std::uint32_t kBoilerChecksum = 0x5E1A3C4D;

// Adds the search window over a TSessionRig's session and timer factory; station 1 is named in the
// global device list before the form is made.
struct TSearchFormRig : TSessionRig {
    TSearchFormRig() {
        UiApplication();
        global[1].DeviceName = QStringLiteral("Boiler");
        form = std::make_unique<TSearchDeviceForm>(*session, nullptr, timers.Factory());
    }
    ~TSearchFormRig() { form.reset(); }

    TSearchDevice& Search() { return form->Search(); }
    // Widgets are found by object name and the helpers dereference the result, so each name must
    // exist in the form.
    QString Text(const char* label) const {
        return form->findChild<QLabel*>(QString::fromLatin1(label))->text();
    }
    bool Visible(const char* label) const {
        return form->findChild<QLabel*>(QString::fromLatin1(label))->isVisible();
    }
    QPushButton& Button() const {
        return *form->findChild<QPushButton*>(QStringLiteral("ButtonCancelStart"));
    }
    QProgressBar& Bar() const {
        return *form->findChild<QProgressBar*>(QStringLiteral("ProgressBar"));
    }
    QComboBox& Ports() const {
        return *form->findChild<QComboBox*>(QStringLiteral("ComboFlatComPort"));
    }
    // 100 ms of the search on virtual time.
    void Tick() {
        clock.Advance(100);
        session->ProcessQueuedWork();
        Search().UpdateStat();
    }

    std::unique_ptr<TSearchDeviceForm> form;
};

TEST(SearchDeviceForm, SearchingThenFoundThenClosed) {
    TSearchFormRig rig;
    rig.form->show();
    rig.Search().StartStop(true);
    EXPECT_EQ(rig.form->windowTitle(), "Search device(s)");
    EXPECT_EQ(rig.Button().text(), "Cancel");
    // The first speed the search tries is 1200 baud.
    EXPECT_EQ(rig.Text("LabelStatus"), "Status: Searching device(s) at 1200 baud");
    EXPECT_TRUE(rig.Text("LabelEstim").startsWith("Time remaining : "));
    EXPECT_TRUE(rig.Visible("LabelEstim"));
    EXPECT_EQ(rig.Text("LabelDevicesFound"), "Device(s) found : 0");
    EXPECT_EQ(rig.Ports().currentText(), "COM7");

    rig.bus.Event(11);                                 // bus init finished
    for (int tick = 0; tick < 30; ++tick) rig.Tick();  // 3 s without an answer
    EXPECT_EQ(rig.Search().ComState, SCANDEVICE);
    EXPECT_GT(rig.Bar().value(), 0);
    SaveScreenshot(*rig.form, QStringLiteral("search-searching"));
    // After 3 s with no answer the state is still SCANDEVICE; the checksum appearing makes the
    // next tick report DEVFOUND and one device.
    rig.bus.Checksums[1] = kBoilerChecksum;
    rig.Tick();
    EXPECT_EQ(rig.Search().ComState, DEVFOUND);
    EXPECT_EQ(rig.Text("LabelDevicesFound"), "Device(s) found : 1");
    SaveScreenshot(*rig.form, QStringLiteral("search-found"));
    // After the find, 14 ticks (1.4 s) leave the window open and two more (1.6 s) close it, with
    // the connection kept and the button back at Start.
    for (int tick = 0; tick < 14; ++tick) rig.Tick();
    EXPECT_TRUE(rig.form->isVisible());  // 1.5 s at the earliest
    rig.Tick();
    rig.Tick();
    EXPECT_FALSE(rig.form->isVisible());
    EXPECT_TRUE(rig.Comm().Connected);
    EXPECT_EQ(rig.Button().text(), "Start");
}

TEST(SearchDeviceForm, NoDeviceFoundShowsTheErrorBar) {
    TSearchFormRig rig;
    rig.form->show();
    rig.Search().StartStop(true);
    // At most 40 ticks, 4 s, are run, stopping early once the search gives up.
    for (int tick = 0; tick < 40 && rig.Search().searching; ++tick) rig.Tick();
    EXPECT_FALSE(rig.Search().searching);
    EXPECT_EQ(rig.Text("LabelStatus"), "Status: No device(s) found");
    EXPECT_EQ(rig.Bar().value(), 255);
    EXPECT_FALSE(rig.Bar().styleSheet().isEmpty());  // the bar in its error colour
    EXPECT_FALSE(rig.Visible("LabelEstim"));
    EXPECT_FALSE(rig.Visible("LabelDevicesFound"));
    EXPECT_EQ(rig.Button().text(), "Start");
    SaveScreenshot(*rig.form, QStringLiteral("search-none"));

    // The same button restarts the search and clears the error style from the bar.
    rig.Button().click();  // a new search
    EXPECT_TRUE(rig.Search().searching);
    EXPECT_TRUE(rig.Bar().styleSheet().isEmpty());
}

TEST(SearchDeviceForm, WithoutPortsItAsksForTheUsbDevice) {
    TSearchFormRig rig;
    // With the port list emptied before show, the box has no port to select, the button is
    // disabled and the search ends stopped.
    rig.bus.Ports.clear();
    rig.form->show();
    rig.Search().StartStop(true);
    EXPECT_EQ(rig.Ports().currentText(), "No ports found");
    EXPECT_EQ(rig.Text("LabelDevicesFound"), "Connect usb device");
    EXPECT_TRUE(rig.Visible("LabelDevicesFound"));
    EXPECT_FALSE(rig.Button().isEnabled());
    EXPECT_EQ(rig.Text("LabelStatus"), "Status: Communication stopped");
    SaveScreenshot(*rig.form, QStringLiteral("search-no-ports"));
}

TEST(SearchDeviceForm, ThePortBoxFollowsTheUsersChoiceOnly) {
    TPortsFolder folder;
    // The link named COM7 in the ports folder points at /dev/pts/7, which the box shows as the
    // tooltip of that item and of the box while COM7 is current.
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/pts/7"), folder.Path() + "/COM7"));
    TSearchFormRig rig;
    // COM3 is added before show, giving two ports: COM3 at index 0 and COM7 at index 1.
    rig.bus.Ports[kFirstComIndex + 3] = {1, QStringLiteral("COM3")};
    rig.form->show();
    QComboBox& ports = rig.Ports();
    ASSERT_EQ(ports.count(), 2);
    EXPECT_EQ(ports.currentText(), "COM7");
    EXPECT_EQ(ports.itemData(1, Qt::ToolTipRole).toString(), "/dev/pts/7");  // the device behind
    EXPECT_EQ(ports.toolTip(), "/dev/pts/7");

    rig.Search().StartStop(true);
    ports.setCurrentIndex(0);  // a programmatic change is no choice
    // After a tick the search still uses COM7 and the box shows COM7 again.
    rig.Tick();
    EXPECT_EQ(rig.Comm().KSCommPort, "COM7");
    EXPECT_EQ(ports.currentText(), "COM7");

    emit ports.activated(0);  // the user picks COM3: the search begins again there
    EXPECT_EQ(rig.Comm().KSCommPort, "COM3");
    EXPECT_TRUE(rig.Search().searching);
    EXPECT_EQ(ports.currentText(), "COM3");
}

}  // namespace
}  // namespace orvane::testing

#include "DemoDevices.h"
#include "UiApplication.h"
#include "devices/BusAddressForm.h"
#include "devices/CommandFramesForm.h"
#include "devices/WriteSettingsForm.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QtTest/QTest>

namespace orvane {
namespace {

using test::Child;

class DeviceDialogsTest : public test::TDemoBusTest {
protected:
    // Each Answer queues the reply to the next message box, and Shown collects the texts of the
    // boxes shown, in order.
    test::TScriptedMessageBoxes boxes;
};

// selectAll makes the typed keys replace the old text, and keyClicks sends them one by one through
// the field's validator, so rejected characters are dropped just as they would be when a user
// types.
void Retype(QLineEdit* edit, const QString& text) {
    edit->selectAll();
    QTest::keyClicks(edit, text);
}

TEST_F(DeviceDialogsTest, WriteSettingsStoreTheSizesAndStayOpenWhenTheSaveFails) {
    TDeviceRecord& boiler = host.DeviceList()[1];
    // The three other sizes are preset to 32, so after the save the EEPROM size shows that
    // untouched values are kept while the edited ones change.
    boiler.writeRamSize = boiler.writeEepromSize = boiler.WriteXEepromSize = 32;
    boiler.writeXRamSize = 35;
    QPointer<TWriteSettingsForm> form = TWriteSettingsForm::ShowFor(host, 1);
    EXPECT_EQ(form->windowTitle(), "Device Write Settings");
    EXPECT_EQ(Child<QLabel>(*form, "DeviceLabel")->text(), "Device:      1 (Demo boiler)");
    auto* ram = Child<QLineEdit>(*form, "RamEdit");
    auto* xram = Child<QLineEdit>(*form, "XRamEdit");
    EXPECT_EQ(xram->text(), "35");
    testing::SaveScreenshot(*form, QStringLiteral("devices-write-settings"));

    Retype(ram, QStringLiteral("0"));
    QTest::keyClick(ram, Qt::Key_Return);  // leaving the field
    // Zero is not kept: leaving the field raises it to 1 and marks the global list as changed.
    EXPECT_EQ(ram->text(), "1");
    EXPECT_TRUE(host.GlobalDeviceList().GlobalDeviceListChanged);
    Retype(xram, QStringLiteral("8x4"));  // two digits at most
    EXPECT_EQ(xram->text(), "84");

    // A directory at the file's path makes the save fail; the queued mrOk answers the error box,
    // and the form has to stay open.
    QDir().mkpath(data.Path(QStringLiteral("devicelist.ini")));  // cannot be written
    boxes.Answer(mrOk);
    Child<QPushButton>(*form, "SaveButton")->click();
    ASSERT_TRUE(form);
    EXPECT_TRUE(form->isVisible());
    // Removing the directory lets the second save succeed, and the form then closes; the QPointer
    // may be null if the form was deleted, so the check accepts both outcomes.
    QDir().rmdir(data.Path(QStringLiteral("devicelist.ini")));
    Child<QPushButton>(*form, "SaveButton")->click();
    EXPECT_TRUE(!form || !form->isVisible());
    EXPECT_EQ(boiler.writeRamSize, 1);
    EXPECT_EQ(boiler.writeXRamSize, 84);
    EXPECT_EQ(boiler.writeEepromSize, 32);
    EXPECT_TRUE(data.Read(QStringLiteral("devicelist.ini")).contains("[Device_1]"));
}

TEST_F(DeviceDialogsTest, CommandFrameBoxesAreStoredOnOkOnly) {
    TDeviceRecord& roomUnit = host.DeviceList()[100];
    QPointer<TCommandFramesForm> form = TCommandFramesForm::ShowFor(host, 100);
    EXPECT_EQ(form->windowTitle(), "Configure Command Frame Support");
    EXPECT_EQ(Child<QLabel>(*form, "TitleLabel")->text(),
              "Configure Command Frame Support for Device 100");
    EXPECT_TRUE(Child<QLabel>(*form, "TextLabel")
                    ->text()
                    .startsWith("Please select which command frame types device 100 supports."));
    EXPECT_TRUE(host.GlobalDeviceList().GlobalDeviceListChanged);  // opening marks it
    // The three checked boxes match the three command frame flags AddDemoBus sets on the room
    // unit; box 0 is the lockout reset and box 4 the test mode, as the checks further down show.
    const bool shown[] = {true, false, false, false, false, true, false, true};
    for (int box = 0; box < kCommandFrameCount; ++box) {
        auto* check = Child<QCheckBox>(
            *form, QStringLiteral("CmdFrameBox%1").arg(box).toLatin1().constData());
        EXPECT_EQ(check->isChecked(), shown[box]) << box;
        EXPECT_EQ(check->text(), TCommandFrameDialogModel::Caption(box));
    }
    testing::SaveScreenshot(*form, QStringLiteral("devices-command-frames"));

    // Cancel discards the toggled box, so the room unit's flag keeps its value.
    Child<QCheckBox>(*form, "CmdFrameBox0")->click();
    Child<QPushButton>(*form, "CancelButton")->click();
    EXPECT_TRUE(roomUnit.CMDFrameSupport_ResetLockout);

    // The form is opened again and the QPointer is pointed at the new one; the toggles are stored
    // this time because the dialog ends with OK.
    form = TCommandFramesForm::ShowFor(host, 100);
    Child<QCheckBox>(*form, "CmdFrameBox0")->click();
    Child<QCheckBox>(*form, "CmdFrameBox4")->click();
    Child<QPushButton>(*form, "OkButton")->click();
    EXPECT_FALSE(roomUnit.CMDFrameSupport_ResetLockout);
    EXPECT_TRUE(roomUnit.CMDFrameSupport_TestMode);
    EXPECT_TRUE(!form || !form->isVisible());
}

TEST_F(DeviceDialogsTest, BusAddressOffersConfirmedDevicesAndRefusesAbove255) {
    // The pump has a name, a list file and ChecksumChecked, but no entry in the host's checksums.
    // The form clears the flag and leaves the pump out, so only the boiler at index 0 and the room
    // unit at index 1 are offered.
    TDeviceRecord& pump = host.DeviceList()[5];  // listed, but not on the bus
    pump.DeviceName = QStringLiteral("Demo pump");
    pump.ListFile = QStringLiteral("pump.lst");
    pump.ChecksumChecked = true;
    TBusAddressForm form(host, QStringLiteral("Read EEPROM"));
    form.show();
    auto* devices = Child<QComboBox>(form, "DeviceBox");
    auto* address = Child<QLineEdit>(form, "BusAddressEdit");
    auto* ok = Child<QPushButton>(form, "OkButton");
    EXPECT_EQ(form.windowTitle(), "Read EEPROM");
    ASSERT_EQ(devices->count(), 2);
    EXPECT_EQ(devices->itemText(1), "100: Demo room unit");
    EXPECT_FALSE(pump.ChecksumChecked);  // checked before the list was built
    EXPECT_FALSE(address->isEnabled());
    EXPECT_FALSE(ok->isEnabled());

    // With no device chosen, the address field and OK start disabled; one Down selects the boiler
    // and a second selects the room unit, which fills in 100 and enables both.
    QTest::keyClick(devices, Qt::Key_Down);
    QTest::keyClick(devices, Qt::Key_Down);
    EXPECT_EQ(address->text(), "100");
    EXPECT_TRUE(address->isEnabled());
    EXPECT_TRUE(ok->isEnabled());
    testing::SaveScreenshot(form, QStringLiteral("devices-bus-address"));

    // No device sits at 256, so the selection drops to -1; OK then shows the invalid-address box
    // and keeps the dialog open.
    Retype(address, QStringLiteral("25a6"));  // the letter is dropped
    EXPECT_EQ(address->text(), "256");
    EXPECT_EQ(devices->currentIndex(), -1);
    boxes.Answer(mrOk);
    ok->click();
    EXPECT_EQ(boxes.Shown, QStringList{"The address is invalid."});
    EXPECT_TRUE(form.isVisible());

    // Typing an address of an offered device selects it again, here the boiler at index 0.
    Retype(address, QStringLiteral("1"));
    EXPECT_EQ(devices->currentIndex(), 0);
    ok->click();
    EXPECT_EQ(form.result(), QDialog::Accepted);
    EXPECT_EQ(form.ChosenAddress(), 1);
}

TEST_F(DeviceDialogsTest, BusAddressExecuteGivesTheChosenAddressOrNothing) {
    // OnNextModal runs the lambda on the next modal dialog, which drives Execute from inside its
    // modal loop; one Down and OK return the boiler's address 1, and Cancel returns nullopt.
    testing::OnNextModal([](QWidget* modal) {
        QTest::keyClick(Child<QComboBox>(*modal, "DeviceBox"), Qt::Key_Down);
        Child<QPushButton>(*modal, "OkButton")->click();
    });
    EXPECT_EQ(TBusAddressForm::Execute(host, QStringLiteral("Reboot device")), 1);
    testing::OnNextModal(
        [](QWidget* modal) { Child<QPushButton>(*modal, "CancelButton")->click(); });
    EXPECT_EQ(TBusAddressForm::Execute(host, QStringLiteral("Reboot device")), std::nullopt);
}

}  // namespace
}  // namespace orvane

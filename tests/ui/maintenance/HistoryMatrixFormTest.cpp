// The history window's buttons over its editor and Save with its caller name; the matrix
// window's grid from the table, the drop-down over a cell, the cell keys, "Delete row" and
// Save refusing an incomplete row.
#include "SessionFixture.h"
#include "UiApplication.h"
#include "devices/DeviceTestHost.h"
#include "maintenance/BoilerMatrixForm.h"
#include "maintenance/HistoryForm.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

namespace orvane::testing {
namespace {

using test::TScriptedMessageBoxes;

TEST(HistoryForm, ButtonsEditTheListAndSaveStoresIt) {
    UiApplication();
    // This is level 2 with one stored entry. The editor shows it as a four-digit hex address, a
    // count right-aligned to two places and a two-digit value, so "1A0 =  5, FF" becomes "01A0,
    // 5, FF".
    THistorySettings settings{2, {"1A0 =  5, FF"}};
    QStringList saved;
    // Collects the caller name that each save passes, one entry per save.
    THistoryForm form(settings, [&](const QString& caller) { saved << caller; });
    auto* memo = form.findChild<QPlainTextEdit*>("MemoHistory");
    EXPECT_EQ(memo->toPlainText(), "01A0,  5, FF");
    form.findChild<QLineEdit*>("EditAddress")->setText("20");
    form.findChild<QLineEdit*>("EditCount")->setText("16");
    form.findChild<QLineEdit*>("EditValue")->setText("0");
    // Add appends a line built from the three fields: address 20 becomes 0020, count 16 stays, and
    // value 0 becomes 00.
    form.findChild<QPushButton*>("ButtonAdd")->click();
    EXPECT_EQ(memo->toPlainText(), "01A0,  5, FF\n0020, 16, 00");
    form.SelectLine(0);
    EXPECT_EQ(form.findChild<QPlainTextEdit*>("MemoMarker")->toPlainText(), ">\n");
    EXPECT_EQ(form.findChild<QLineEdit*>("EditCount")->text(), "5");
    SaveScreenshot(form, QStringLiteral("history"));
    {
        TScriptedMessageBoxes boxes;
        boxes.Answer(mrOk);
        // A count of 4097 makes Replace show exactly one box, and the list saved below still holds
        // the two earlier lines.
        form.findChild<QLineEdit*>("EditCount")->setText("4097");
        form.findChild<QPushButton*>("ButtonReplace")->click();
        EXPECT_EQ(boxes.Shown.size(), 1);
    }
    form.findChild<QPushButton*>("ButtonSave")->click();
    // Save writes the lines back in their stored form, so "0020, 16, 00" is kept as "20 = 16, 0",
    // and it leaves the level at 2.
    EXPECT_EQ(settings.HistoryList, QStringList({"1A0 =  5, FF", "20 = 16, 0"}));
    EXPECT_EQ(settings.HistoryLevel, 2);
    EXPECT_EQ(saved, QStringList({"THistoryForm.ButtonSaveClick"}));
}

TEST(BoilerMatrixForm, GridDropDownKeysAndSave) {
    UiApplication();
    TDeviceTable devices;
    devices[100].DeviceName = "Boiler";
    devices[100].E2PromList = {"P_BOILERTYPE=0x10"};
    devices[100].RamList = {"x_BoilerType=0x20", "S_VARIANT=0x30"};
    TMatrixList matrix;
    // This is one row for device 100 whose E2prom reference is in mixed case. The grid shows it
    // upper-cased, including the hex prefix.
    matrix[0] = {100, "P_BoilerType=0x10", "x_BoilerType=0x20", "S_VARIANT=0x30", 3};
    QStringList saved;
    TBoilerMatrixForm form(matrix, devices, [&](const QString& caller) { saved << caller; }, QString());
    form.show();  // fills the grid from the table
    QTableWidget& grid = form.Grid();
    // Column 0 numbers the rows from 1.
    EXPECT_EQ(grid.item(0, 0)->text(), "1");
    EXPECT_EQ(grid.item(0, 2)->text(), "P_BOILERTYPE=0X10");
    // The address choices begin with "Clear", followed by each device in the table.
    EXPECT_EQ(form.BusAddressList, QStringList({"Clear", "100"}));

    // Column 1 of the second row is its bus address, and its drop-down offers "Clear" and "100".
    grid.setCurrentCell(1, 1);
    EXPECT_EQ(form.ComboBoxSelect().count(), 2);
    QTest::keyClicks(form.ComboBoxSelect().lineEdit(), "100");
    grid.setCurrentCell(1, 3);  // leaving the drop-down stores the choice
    EXPECT_EQ(grid.item(1, 1)->text(), "100");
    EXPECT_EQ(form.ComboBoxSelect().count(), 2);  // the RAM symbols of device 100
    SaveScreenshot(form, QStringLiteral("boiler-matrix"));
    grid.setCurrentCell(0, 3);
    // Ctrl+C on a cell copies its upper-cased text into Copystring, and Ctrl+V on another cell
    // writes that text there.
    QTest::keyClick(&grid, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(form.Copystring, "X_BOILERTYPE=0X20");
    grid.setCurrentCell(1, 5);
    QTest::keyClick(&grid, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(grid.item(1, 5)->text(), "X_BOILERTYPE=0X20");
    {
        // The refusal names the incomplete row by its number, 2, and stores nothing. The second
        // row's bus address therefore stays -1.
        TScriptedMessageBoxes boxes;
        boxes.Answer(mrOk);
        EXPECT_FALSE(form.Save1Click());  // row 2 is incomplete
        ASSERT_EQ(boxes.Shown.size(), 1);
        EXPECT_TRUE(boxes.Shown[0].endsWith("2"));
        EXPECT_EQ(matrix[1].BusAddress, -1);
    }
    // Delete row clears the current row, which is still the second one after the paste. That lets
    // Save pass and store the first row's reference upper-cased.
    form.findChild<QPushButton*>("ButtonDeleteRow")->click();
    EXPECT_TRUE(grid.item(1, 1)->text().isEmpty());
    EXPECT_TRUE(form.Save1Click());
    EXPECT_EQ(matrix[0].E2prom_Reference, "P_BOILERTYPE=0X10");
    EXPECT_EQ(saved, QStringList({"TBoilerMatrixForm.Save1Click"}));
}

}  // namespace
}  // namespace orvane::testing

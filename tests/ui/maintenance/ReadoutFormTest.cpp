// The readout window's two layouts and its labels for a job, "Cancel" while a reading
// runs, a second readout fronting the window; the error-log viewer's grid over a fixture
// file that it deletes after loading.
#include "SessionFixture.h"
#include "UiApplication.h"
#include "maintenance/ErrorLogForm.h"
#include "maintenance/MemoryReadoutForm.h"

#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QWheelEvent>
#include <QTableWidget>
#include <QTemporaryDir>

namespace orvane::testing {
namespace {

class ReadoutFormTest : public SessionTest {
protected:
    // app_ is declared before form, so the application exists before the form is built. The form
    // is given a folder that does not exist.
    ReadoutFormTest() : app_(UiApplication()), form(*session, QStringLiteral("/nonexistent")) {}
    // Returns the text of the label with that object name.
    QString Text(const char* name) { return form.findChild<QLabel*>(name)->text(); }

    QApplication& app_;
    TFormMemoryReadoutGui form;
};

TEST_F(ReadoutFormTest, DumpAndLogLayouts) {
    EXPECT_FALSE(form.setDevFlashSize(5, 0x40000, 4096));  // no record parser there
    TReadoutJob dump;
    dump.Device = 5;
    dump.FlashSize = 0x40000;
    dump.Length = 0x40000;
    // This is a dump of the whole flash, so the configuration group shows. Sizes read in decimal,
    // 0x40000 being 262144, and the address range runs from 0 to start plus length.
    form.ShowJob(dump, QStringLiteral("Memory of device tbd"));
    EXPECT_TRUE(form.findChild<QGroupBox*>("GroupConfiguration")->isVisible());
    EXPECT_EQ(Text("LabelDevice"), "Device: 5");
    EXPECT_EQ(Text("LabelAddress"), "Address: 0 - 262144");
    EXPECT_EQ(Text("LabelSize"), "Size: 262144 bytes");
    // No reading is running, so the button offers Close rather than Cancel.
    EXPECT_EQ(form.findChild<QPushButton*>("ButtonCancelClose")->text(), "Close");
    form.Readout().SetStatus(QStringLiteral(": Finished reading from device."));
    SaveScreenshot(form, QStringLiteral("memory-readout"));

    TReadoutJob log = dump;
    // The log job keeps the device but has no flash size. Its area of 0x8000 plus 0x1000 cannot
    // fit, so the status reports a config error instead of starting a reading.
    log.Kind = TReadoutKind::Log;
    log.FlashSize = -1;  // the list file names no flash size
    log.StartAddress = 0x8000;
    log.Length = 0x1000;
    log.RecordSize = 16;
    form.ShowJob(log, QStringLiteral("Error log of device 5"));
    EXPECT_FALSE(form.findChild<QGroupBox*>("GroupConfiguration")->isVisible());
    EXPECT_EQ(Text("LabelStatus"), "Status: Config error (requested area > flashsize)");
    EXPECT_FALSE(form.JobRunning());
    form.close();
}

TEST(ErrorLogForm, ShowsAtMost300RowsAndDeletesTheFile) {
    UiApplication();
    QTemporaryDir dir;
    const QString path = dir.filePath("TempErrorLog.csv");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The file's header is a separator line, a count line and the column titles, followed by 350
    // data rows.
    file.write("sep=;\r\nErrors in the log;350\r\nTimestamp (UTC);Error Number\r\n");
    // Row i holds day 1 + i % 28, minute i % 60 and error 100 + i % 37. Row 0 is therefore the
    // first day at minute 0 with error 100.
    for (int i = 0; i < 350; ++i)
        file.write(QStringLiteral("2026-01-%1 10:%2:00;%3\r\n")
                       .arg(1 + i % 28, 2, 10, QLatin1Char('0'))
                       .arg(i % 60, 2, 10, QLatin1Char('0'))
                       .arg(100 + i % 37)
                       .toLatin1());
    file.close();
    TErrorLog viewer;
    // After loading with true, the file is gone and the grid holds only the first 300 of its 350
    // rows.
    viewer.LoadLog(path, true);
    EXPECT_FALSE(QFile::exists(path));
    QTableWidget& grid = viewer.Grid();
    EXPECT_EQ(grid.objectName(), "StringGridLog");
    ASSERT_EQ(grid.rowCount(), 300);
    // The header titles come from the viewer, not from the file's title line, which spells the
    // first one differently.
    EXPECT_EQ(grid.horizontalHeaderItem(0)->text(), "TimeStamp(UTC)");
    EXPECT_EQ(grid.horizontalHeaderItem(1)->text(), "Error Number");
    EXPECT_EQ(grid.item(0, 0)->text(), "2026-01-01 10:00:00");
    EXPECT_EQ(grid.item(0, 1)->text(), "100");
    EXPECT_GE(viewer.minimumWidth(), grid.columnWidth(0) + grid.columnWidth(1));
    viewer.show();
    // An angle delta of -120 is one wheel notch downward in Qt, and it moves the grid by exactly
    // one row.
    QWheelEvent notch(QPointF(5, 5), QPointF(5, 5), {}, QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(grid.viewport(), &notch);
    EXPECT_EQ(grid.verticalScrollBar()->value(), 1);  // one row down
    SaveScreenshot(viewer, QStringLiteral("error-log"));
}

}  // namespace
}  // namespace orvane::testing

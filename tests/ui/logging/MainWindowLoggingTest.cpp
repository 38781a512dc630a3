// The logging commands of the real main window, offscreen over the fake bus library: the
// watch pop-up menu's logging entries (one undo step for the whole selection, one
// question while logging runs, the chart's series following), "Save screenshot", the
// value export and the fast graphic update mark in the caption.
#include "FakeBusMainWindow.h"
#include "ScriptedFileDialog.h"
#include "devices/DeviceTestHost.h"

#include "editing/Undo.h"
#include "elements/VisualElement.h"
#include "logging/ChartForm.h"
#include "ui/MainElementHost.h"
#include "ui/MainForm.h"
#include "ui/MainFormEditing.h"
#include "ui/MainFormWindows.h"
#include "watches/WatchTypes.h"

#include <QFile>
#include <QImage>
#include <QListWidget>
#include <QTemporaryDir>
#include <QTest>

namespace orvane::testing {
namespace {

// Each test starts from a fake-bus main window with EditAsLevel4 already called in the fixture
// constructor.
struct MainWindowLoggingTest : ::testing::Test, TFakeBusMainWindow {
    MainWindowLoggingTest() { EditAsLevel4(); }

    // Add builds a watch record. Its top is 30 pixels per element already present, so the watches
    // stack, and -1 is passed to CreateObject.
    TWatchModel* Add(const QString& type, const QString& description, bool locked = false) {
        TSetData record;
        record.WatchType = type;
        record.Reference = description;
        record.Description = description;
        record.Locked = locked;
        record.Width = 120;
        record.Height = 22;
        record.Top = 30 * form->ActiveElements().size();
        return form->Projects().Elements().CreateObject(record, -1);
    }
    void SelectAll(const TWatchList& models) {
        // The selection is built from the widgets shown for the given models.
        for (TWatchModel* model : models)
            form->Elements().SelectedElements() << form->Elements().Widgets().Find(*model);
    }
    // Choose runs a watch pop-up menu entry as if it had been opened on the widget of the pressed
    // watch.
    void Choose(const QString& entry, TWatchModel& pressed) {
        form->Elements().PopupMenuCommand(TPopupMenuKind::Object, entry, true,
                                          *form->Elements().Widgets().Find(pressed));
    }
    // This counts the chart's series as the entries in the value list plus those in the flag list.
    int ChartSeries() const {
        const TChartForm& chart = form->Windows().Chart();
        return chart.findChild<QListWidget*>("ListValues")->count() + chart.findChild<QListWidget*>("ListFlags")->count();
    }

};

TEST_F(MainWindowLoggingTest, AxisEntriesAskOnceAndUndoAsOneStep) {
    TWatchModel* flow = Add(WatchType::RamValue, "Flow");
    TWatchModel* fan = Add(WatchType::RamValue, "Fan");
    TWatchModel* pump = Add(WatchType::Flag, "Pump");
    SelectAll({flow, fan, pump});
    const QString logFile = data.filePath("run_001.csv");
    QFile existing(logFile);
    ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
    // A log file already exists, so changing the logged watches while logging runs brings up the
    // question.
    existing.write("sep=;\r\n");
    existing.close();
    form->Projects().Host().LogSettings().LogFile = logFile;
    form->Windows().DataLog().SetLoggingOn(true);
    {
        test::TScriptedMessageBoxes boxes;
        boxes.Answer(mrCancel);  // once for three watches; neither new nor overwrite: logging stops
        Choose("Y-Axis-R", *fan);
        EXPECT_EQ(boxes.Shown, QStringList({"Msg_Log_Changed"}));
    }
    EXPECT_FALSE(form->Windows().DataLog().LoggingOn());
    // Even with the question cancelled, all three selected watches are logged on the right axis,
    // and the chart and log legend follow with three series.
    for (const TWatchModel* model : {flow, fan, pump}) {
        EXPECT_TRUE(model->DataRecord.Log);
        EXPECT_EQ(model->DataRecord.ChartYAxis, 2);
    }
    EXPECT_EQ(ChartSeries(), 3);
    EXPECT_EQ(form->Windows().DataLog().LogLegend().size(), 3);

    Choose("Log off", *flow);  // logging is off: no question
    // The entry applies to the whole selection, so fan is switched off too and the chart loses
    // every series.
    EXPECT_FALSE(fan->DataRecord.Log);
    EXPECT_EQ(fan->DataRecord.ChartYAxis, 0);
    EXPECT_EQ(ChartSeries(), 0);

    // One undo group reverses "Log off" for all three watches, and a second reverses "Y-Axis-R",
    // bringing flow back to unlogged on axis 1.
    form->Editing().Undo().UndoGroups(1);
    EXPECT_TRUE(pump->DataRecord.Log);
    EXPECT_EQ(pump->DataRecord.ChartYAxis, 2);
    form->Editing().Undo().UndoGroups(1);
    EXPECT_FALSE(flow->DataRecord.Log);
    EXPECT_EQ(flow->DataRecord.ChartYAxis, 1);
}

TEST_F(MainWindowLoggingTest, OnlyLockedWatchesChangedAsksNothing) {
    TWatchModel* locked = Add(WatchType::RamValue, "Locked", true);
    SelectAll({locked});
    form->Projects().Host().LogSettings().LogFile = data.filePath("run_001.csv");
    form->Windows().DataLog().SetLoggingOn(true);
    test::TScriptedMessageBoxes boxes;  // any question fails
    // The only changed watch is locked: its Log is still set, but no question appears and logging
    // keeps running.
    Choose("Y-Axis-L", *locked);
    EXPECT_TRUE(locked->DataRecord.Log);
    EXPECT_TRUE(form->Windows().DataLog().LoggingOn());
}

TEST_F(MainWindowLoggingTest, ScreenshotIsTheWholeScreenWithItsBlockAsPng) {
    form->resize(500, 400);
    Add(WatchType::StaticText, "Boiler");
    form->show();
    QWidget& canvas = form->Screen().Canvas();
    test::TOneFileDialog dialog(data.filePath("shot.bmp"));
    // The screenshot command asks once for a file name under the Msg_Save_Screenshot key, then
    // writes a PNG under the .png name instead of the .bmp given.
    form->Command(TCommand::Screenshot).trigger();
    ASSERT_EQ(dialog.Requests, QStringList({"Msg_Save_Screenshot"}));
    const QImage shot(data.filePath("shot.png"), "PNG");
    ASSERT_FALSE(shot.isNull());
    EXPECT_FALSE(QFileInfo::exists(data.filePath("shot.bmp")));
    // Three lines (no device is known): a header of 3 rows above the whole canvas.
    EXPECT_EQ(shot.height(), canvas.height() + 20 * 3 + 103);
    // The header of the image sits above the canvas, so the width can only match or exceed the
    // canvas's.
    EXPECT_GE(shot.width(), canvas.width());
    if (!qEnvironmentVariableIsEmpty("ORVANE_SCREENSHOTS_DIR"))
        shot.save(qEnvironmentVariable("ORVANE_SCREENSHOTS_DIR") + "/screen-capture.png");
}

TEST_F(MainWindowLoggingTest, ExportWritesTheShownValuesOfTheValueWatches) {
    // The description holds a semicolon, the CSV separator, so the export must quote it. The value
    // 21.5 is exported with a decimal comma.
    TWatchModel* flow = Add(WatchType::RamValue, "Flow; supply");
    Add(WatchType::StaticText, "Not a value");
    flow->ActualValue = "21.5";
    // The export writes the values the widgets show, so the new value must be pushed to the widget
    // before exporting.
    form->Elements().Widgets().Find(*flow)->UpdateValue(true);
    test::TOneFileDialog dialog(data.filePath("values.csv"));
    form->Command(TCommand::ExportCsv).trigger();
    QFile written(data.filePath("values.csv"));
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    const QByteArray file = written.readAll();
    EXPECT_TRUE(file.startsWith("Device;Checksum\r\n"));
    EXPECT_TRUE(file.contains("\r\n;\r\nWatch Name;Value\r\n\"Flow; supply\";21,5\r\n")) << file.toStdString();
    // The static text watch is not a value watch, so it is left out of the export.
    EXPECT_FALSE(file.contains("Not a value"));
}

TEST_F(MainWindowLoggingTest, CaptionMarksFastGraphicUpdateOfTheMaximisedChart) {
    TChartForm& chart = form->Windows().Chart();
    // The chart is maximised before the fast graphic update mark is checked.
    chart.showMaximized();
    QTRY_VERIFY(chart.ChartIsMaximized());
    form->Cycle().SetFastGraphicUpdate(true);
    // The caption is rewritten only by RefreshLoggingIcons, so it is called after each switch.
    form->RefreshLoggingIcons();
    EXPECT_TRUE(form->windowTitle().endsWith(" [FASTGRAPHICUPDATE]"));
    form->Cycle().SetFastGraphicUpdate(false);
    form->RefreshLoggingIcons();
    EXPECT_FALSE(form->windowTitle().contains("FASTGRAPHICUPDATE"));
}

}  // namespace
}  // namespace orvane::testing

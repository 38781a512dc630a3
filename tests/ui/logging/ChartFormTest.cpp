// The chart window offscreen over real files and real widgets.
#include "UiApplication.h"
#include "logging/ChartForm.h"
#include "logging/LogHeader.h"
#include "ScriptedFileDialog.h"
#include "platform/NumberFormat.h"
#include "settings/SettingsTestSupport.h"

#include <QMimeData>
#include <QPainter>
#include <QPrinter>
#include <QTest>
#include <cmath>

namespace orvane {
namespace {

using test::TOneFileDialog;

// A log of a value, a second value on the right axis and a flag over ten minutes.
QString WriteLog(const QString& dir) {
    // The log holds two value watches and two flags. The test below expects the fan speed on chart
    // axis 2 and the flags in the flag list.
    TLogHeaderInfo info;
    info.Created = QDateTime(QDate(2026, 1, 15), QTime(12, 0));
    info.Watches = {{"T_flow", "Flow temperature", "ram value", 1, 0x120, 0, 2, 1},
                    {"P_fan", "Fan speed", "ram value", 1, 0x124, 0, 2, 2},
                    {"F_burner", "Burner on", "flag", 1, 0x30, 0, 1, 1},
                    {"F_pump", "Pump on", "flag", 1, 0x31, 0, 1, 1}};
    QStringList lines = LogHeaderLines(info);
    // 6000 rows at 100 ms steps cover ten minutes, from 0 s to 599.9 s, which is the time span
    // checked later.
    for (int i = 0; i < 6'000; ++i) {
        const double t = i / 10.0;
        // Values are written with a decimal comma. The flags toggle every 700 and every 1100 rows,
        // so the flag chart gets transitions.
        lines << LogDataLine(info.Created.addMSecs(i * 100),
                             {QString::number(55 + 20 * std::sin(t / 40), 'f', 1).replace('.', ','),
                              QString::number(40 + 30 * std::cos(t / 25), 'f', 1).replace('.', ','),
                              (i / 700) % 2 ? "1" : "0", (i / 1100) % 2 ? "0" : "1"});
    }
    const QString name = dir + "/boiler_001.csv";
    test::WriteFile(name, LogBytes(lines));
    return name;
}

class ChartFormTest : public ::testing::Test {
protected:
    void Load() {
        // Loading runs asynchronously, so the helper polls Loading() for up to ten seconds before
        // the test goes on.
        ASSERT_TRUE(form_.LoadExternalCSV(WriteLog(dir_.path())));
        QTRY_VERIFY_WITH_TIMEOUT(!form_.Loading(), 10'000);
    }
    // Members are built in declaration order, so the application exists before form_ creates any
    // widget.
    QApplication& app_ = testing::UiApplication();
    QTemporaryDir dir_;
    // data_ must be declared before form_, because form_ takes it in its initialiser.
    TChartData data_;
    QString savedReason_;
    std::optional<QColor> chosenColor_;
    bool fastGraphicUpdate_ = false;
    // The hooks stand in for storing settings, the colour dialog and the fast-update switch. Each
    // hook records into a fixture field that the tests read back.
    TChartForm form_{data_, [this] {
                         TChartFormHooks hooks;
                         hooks.SaveChartSettings = [this](const TChartSettings&, const QString& reason) {
                             savedReason_ = reason;
                         };
                         hooks.ChooseColor = [this](const QColor&) { return chosenColor_; };
                         hooks.SetFastGraphicUpdate = [this](bool on) { fastGraphicUpdate_ = on; };
                         return hooks;
                     }()};
};

TEST_F(ChartFormTest, LoadsAWrittenLogIntoBothCharts) {
    form_.show();
    Load();
    // Four series in total: the two values go to the value list, and the two flags make ListFlags
    // count 2.
    ASSERT_EQ(data_.Series().size(), 4u);
    EXPECT_EQ(data_.Find("1 - Flow temperature")->Points.Size(), 6'000u);
    EXPECT_EQ(data_.Find("1 - Fan speed")->Axis, 2);
    EXPECT_TRUE(data_.Find("1 - Pump on")->Flag);
    EXPECT_EQ(form_.findChild<QListWidget*>("ListFlags")->count(), 2);
    EXPECT_EQ(form_.findChild<QLabel*>("StatusPanel2")->text(), "Opened logfile: " + dir_.path() + "/boiler_001.csv");
    EXPECT_EQ(form_.Plot().graphCount(), 4);
    const QCPRange range = form_.Plot().TimeAxis()->range();
    // The first sample is at 0 s and the last at 5999 × 0.1 s, so the time axis spans 599.9 s.
    EXPECT_NEAR(range.size(), 599.9, 0.01);
    form_.ShowCursorPanel(true);
    form_.Plot().BringCursorsToScreen();
    testing::SaveScreenshot(form_, "chart");
}

TEST_F(ChartFormTest, RefusesADroppedFileThatIsNoCsv) {
    test::TScriptedBoxes boxes;
    QMimeData mime;
    mime.setUrls({QUrl::fromLocalFile(dir_.filePath("notes.txt"))});
    // The file does not need to exist, because it is refused by its name before any loading
    // starts.
    form_.FilesDropped(mime);
    EXPECT_EQ(boxes.Shown, QStringList({"Allowed only the CSV files"}));
    EXPECT_FALSE(form_.Loading());
    // ".csv" in any letter case.
    const QString upper = dir_.filePath("LOG.CSV");
    // The copy gets an upper-case extension, which must be accepted just like ".csv".
    QFile::copy(WriteLog(dir_.path()), upper);
    mime.setUrls({QUrl::fromLocalFile(upper)});
    form_.FilesDropped(mime);
    // Loading is already true right after the drop, which shows that it was started and finishes
    // later.
    EXPECT_TRUE(form_.Loading());
    QTRY_VERIFY_WITH_TIMEOUT(!form_.Loading(), 10'000);
    EXPECT_EQ(data_.Series().size(), 4u);
}

TEST_F(ChartFormTest, DragsACursorAndZoomsByKeys) {
    form_.show();
    Load();
    // The test waits until layout has given the value area a usable width, so pixel coordinates
    // map to meaningful times.
    QTRY_VERIFY(form_.Plot().ValueRect()->width() > 300);
    form_.ShowCursorPanel(true);
    form_.Plot().BringCursorsToScreen();
    TChartCursorLine& x1 = form_.Plot().Cursors()[0];
    const double before = x1.Position;
    const int column = static_cast<int>(form_.Plot().TimeAxis()->coordToPixel(before));
    const int row = form_.Plot().ValueRect()->top() + 40;  // above the horizontal cursors
    QTest::mousePress(&form_.Plot(), Qt::LeftButton, {}, QPoint(column, row));
    // The move is sent as a raw event so that it carries the held left button, dragging the cursor
    // 50 pixels to the right.
    QMouseEvent move(QEvent::MouseMove, QPointF(column + 50, row), QPointF(column + 50, row), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&form_.Plot(), &move);
    QTest::mouseRelease(&form_.Plot(), Qt::LeftButton, {}, QPoint(column + 50, row));
    // Dragging right puts the cursor at a later time, which updates the read-out, the cursor
    // values and the " *" changed mark.
    EXPECT_GT(x1.Position, before);
    EXPECT_TRUE(form_.findChild<QLabel*>("LabelReadOut")->text().startsWith("15/01/2026 12:"));
    EXPECT_TRUE(form_.windowTitle().endsWith(" *"));
    EXPECT_TRUE(form_.findChild<QLabel*>("LabelCursorValues")->text().contains("Delta X "));
    {
        test::TScriptedBoxes boxes;  // closing a changed chart asks to save it
        // Answering yes saves through the hook with this reason and clears the changed flag; the
        // form is then shown again so that keys reach it.
        boxes.Expect("Msg_Chart_Changed", mrYes);
        form_.close();
        EXPECT_EQ(savedReason_, "TChartForm.SaveChart2Project");
        EXPECT_FALSE(form_.ChartChanged());
        form_.show();
    }

    const double span = form_.Plot().TimeAxis()->range().size();
    QTest::keyClick(&form_, Qt::Key_I, Qt::ControlModifier);
    EXPECT_NEAR(form_.Plot().TimeAxis()->range().size(), span / 1.1, 1e-6);
    QTest::keyClick(&form_, Qt::Key_O, Qt::ControlModifier);
    EXPECT_NEAR(form_.Plot().TimeAxis()->range().size(), span / 1.1 / 0.9, 1e-6);
    // Each undo walks back one zoom step, so two undos restore the first span.
    form_.UndoZoom();
    form_.UndoZoom();
    EXPECT_NEAR(form_.Plot().TimeAxis()->range().size(), span, 1e-6);
    // The flag chart follows the time axis.
    EXPECT_EQ(form_.Plot().FlagRect()->axis(QCPAxis::atBottom)->range(), form_.Plot().TimeAxis()->range());
}

// Settings are loaded, saved back and compared. Chart2LineWidth 99 comes back as 10, and a right
// axis with equal minimum and maximum falls back to the range 0 to 100.
TEST_F(ChartFormTest, ChartSettingsRoundTripAndStoredValuesAreClampedAtUse) {
    TChartSettings stored;
    stored.Chart1LineWidth = 3;
    stored.Chart2LineWidth = 99;  // clamped at use
    stored.ChartYMinLeft = -20;
    stored.ChartYMaxLeft = 80;
    stored.ChartXLimit = true;
    stored.ChartXTime = 10;
    stored.Cursors[1] = {true, 0x0080FF, 3, 2};
    // The colour list comes back exactly as given.
    stored.ChartColors = QStringList{"ColorA=FFFFFF", "1 - Flow=123456"};
    form_.LoadSettings(stored);
    TChartSettings saved;
    form_.SaveSettings(saved);
    EXPECT_EQ(saved.Chart1LineWidth, 3);
    EXPECT_EQ(saved.Chart2LineWidth, 10);
    EXPECT_EQ(saved.ChartYMinLeft, -20);
    EXPECT_TRUE(saved.ChartXLimit);
    EXPECT_EQ(saved.ChartXTime, 10);
    EXPECT_EQ(saved.Cursors[1].PenColor, 0x0080FF);
    EXPECT_EQ(saved.Cursors[1].PenStyle, 3);
    EXPECT_EQ(saved.Cursors[1].PenWidth, 2);
    EXPECT_TRUE(saved.Cursors[1].Visible);
    EXPECT_EQ(saved.ChartColors, stored.ChartColors);
    // A second load turns the crosshair on and checks that the toolbar action follows the setting.
    stored.ChartCrossHair = true;
    form_.LoadSettings(stored);
    form_.SaveSettings(saved);
    EXPECT_TRUE(saved.ChartCrossHair);
    EXPECT_TRUE(form_.findChild<QAction*>("ButtonCrossHair")->isChecked());
    EXPECT_EQ(form_.Plot().ValueRect()->axis(QCPAxis::atLeft)->range(), QCPRange(-20, 80));
    stored.ChartYMinRight = 50;
    stored.ChartYMaxRight = 50;  // no range: the default
    form_.LoadSettings(stored);
    EXPECT_EQ(form_.Plot().ValueRect()->axis(QCPAxis::atRight)->range(), QCPRange(0, 100));
}

TEST_F(ChartFormTest, PrintsToPdfAndRestoresTheScreenLook) {
    form_.show();
    Load();
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(dir_.filePath("chart.pdf"));
    printer.setPageOrientation(QPageLayout::Portrait);
    // After printing, the printer keeps its portrait orientation, printing is over and the tick
    // labels are back to their white screen colour.
    form_.PrintChart(printer);
    EXPECT_TRUE(test::ReadFile(dir_.filePath("chart.pdf")).startsWith("%PDF"));
    EXPECT_EQ(printer.pageLayout().orientation(), QPageLayout::Portrait);
    EXPECT_FALSE(form_.IsPrinting());
    EXPECT_EQ(form_.Plot().TimeAxis()->tickLabelColor(), QColor(Qt::white));
    // The print page is drawn to a PNG only when a screenshot directory is set in the environment.
    if (!qEnvironmentVariableIsEmpty("ORVANE_SCREENSHOTS_DIR")) {
        QImage page(1169, 827, QImage::Format_RGB32);  // A4 landscape at 100 dpi
        page.fill(Qt::white);
        QPainter painter(&page);
        form_.PaintPrintPage(painter);
        painter.end();
        page.save(qEnvironmentVariable("ORVANE_SCREENSHOTS_DIR") + "/chart-print.png");
    }
}

TEST_F(ChartFormTest, AScreenshotNamedBmpIsWrittenAsPng) {
    // The scripted dialog answers the next file dialog with this name.
    TOneFileDialog dialog(dir_.filePath("shot.bmp"));
    ASSERT_TRUE(form_.ScreenshotChart());
    // A name ending in .bmp is written as a PNG under the .png name, and no .bmp file appears.
    EXPECT_TRUE(test::ReadFile(dir_.filePath("shot.png")).startsWith("\x89PNG"));
    EXPECT_FALSE(QFileInfo::exists(dir_.filePath("shot.bmp")));
    {
        test::TScriptedBoxes boxes;  // the final name exists now: asked, and refused
        boxes.Expect("Overwrite", mrNo);
        // ScreenshotChart returns false when overwriting is refused.
        EXPECT_FALSE(form_.ScreenshotChart());
    }
}

// A mouse move with `buttons` held, as the plot sees it.
void MoveMouse(QWidget& plot, QPoint to, Qt::MouseButtons buttons) {
    // The button that changed is NoButton, since a move changes none. The held buttons go in the
    // buttons field, and the global position is mapped from the plot.
    QMouseEvent move(QEvent::MouseMove, QPointF(to), QPointF(plot.mapToGlobal(to)), Qt::NoButton, buttons,
                     Qt::NoModifier);
    QCoreApplication::sendEvent(&plot, &move);
}

TEST_F(ChartFormTest, RubberBandAndWheelZoomAndUndoWalksBack) {
    form_.show();
    Load();
    TChartPlot& plot = form_.Plot();
    QTRY_VERIFY(plot.ValueRect()->width() > 300);
    const TChartView start = plot.View();
    const QRect area = plot.ValueRect()->rect();
    // This is a 100 × 100 pixel band inside the value area.
    const QPoint from = area.topLeft() + QPoint(100, 20), to = area.topLeft() + QPoint(200, 120);
    QTest::mousePress(&plot, Qt::LeftButton, {}, from);
    MoveMouse(plot, to, Qt::LeftButton);
    QTest::mouseRelease(&plot, Qt::LeftButton, {}, to);
    const TChartView zoomed = plot.View();
    // The new time range starts 100/width of the old span later and is 100/width of it long. For
    // example, a width of 500 and a span of 599.9 give a shift and length of about 120 s, checked
    // to within 2 s.
    EXPECT_NEAR(zoomed.Time.lower, start.Time.lower + start.Time.size() * 100 / area.width(), 2);
    EXPECT_NEAR(zoomed.Time.size(), start.Time.size() * 100 / area.width(), 2);
    EXPECT_LT(zoomed.Left.size(), start.Left.size());
    EXPECT_FALSE(form_.Running());  // a live chart would take the zoom back

    // One wheel notch (angle delta 120) zooms the time axis in; this step is undone first, then
    // the band zoom.
    QWheelEvent wheel(QPointF(area.center()), QPointF(plot.mapToGlobal(area.center())), {}, QPoint(0, 120),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(&plot, &wheel);
    EXPECT_LT(plot.View().Time.size(), zoomed.Time.size());
    form_.UndoZoom();
    EXPECT_EQ(plot.View(), zoomed);
    form_.UndoZoom();
    EXPECT_EQ(plot.View(), start);
    // With no zoom history left, undo keeps the view unchanged.
    form_.UndoZoom();  // nothing left: stays
    EXPECT_EQ(plot.View(), start);
}

TEST_F(ChartFormTest, RightButtonPansTimeAndBothValueAxes) {
    form_.show();
    Load();
    TChartPlot& plot = form_.Plot();
    QTRY_VERIFY(plot.ValueRect()->width() > 300);
    const TChartView start = plot.View();
    const QPoint at = plot.ValueRect()->center();
    // The drag has a net offset of (-80, +30). Moving left shifts time forward by 80 pixels'
    // worth, and moving down raises the lower end of both value axes.
    QTest::mousePress(&plot, Qt::RightButton, {}, at);
    MoveMouse(plot, at + QPoint(-40, 0), Qt::RightButton);
    MoveMouse(plot, at + QPoint(-80, 30), Qt::RightButton);
    QTest::mouseRelease(&plot, Qt::RightButton, {}, at + QPoint(-80, 30));
    const TChartView panned = plot.View();
    const double secondsPerPixel = start.Time.size() / plot.ValueRect()->width();
    // The tolerance is one pixel's worth of seconds.
    EXPECT_NEAR(panned.Time.lower - start.Time.lower, 80 * secondsPerPixel, secondsPerPixel);
    EXPECT_NEAR(panned.Time.size(), start.Time.size(), 1e-6);
    EXPECT_GT(panned.Left.lower, start.Left.lower);  // dragged down: higher values come in
    EXPECT_GT(panned.Right.lower, start.Right.lower);
    EXPECT_EQ(plot.FlagRect()->axis(QCPAxis::atBottom)->range(), panned.Time);
}

TEST_F(ChartFormTest, HoverHintNamesTheSeriesUnderTheMouse) {
    form_.show();
    Load();
    TChartPlot& plot = form_.Plot();
    QTRY_VERIFY(plot.ValueRect()->width() > 300);
    // Replotting first makes the coordinate conversions below use the current layout.
    plot.replot();
    const QCPGraph* flow = plot.graph(0);
    ASSERT_EQ(flow->name(), "1 - Flow temperature");
    // The middle sample of the flow graph is turned into a pixel. The hint must name the series
    // with the value formatted by FloatToText and the time taken from the key's seconds converted
    // to milliseconds.
    const auto point = flow->data()->at(flow->data()->size() / 2);
    const QPointF pixel(plot.TimeAxis()->coordToPixel(point->key), flow->valueAxis()->coordToPixel(point->value));
    const QString time = DateTimeToText(QDateTime::fromMSecsSinceEpoch(std::llround(point->key * 1000)));
    EXPECT_TRUE(plot.HintAt(pixel).contains("1 - Flow temperature " + FloatToText(point->value) + " (" + time + ")"))
        << plot.HintAt(pixel).toStdString();
    EXPECT_TRUE(time.startsWith("15/01/2026 12:"));
    EXPECT_EQ(plot.HintAt(QPointF(plot.ValueRect()->left() + 5, plot.ValueRect()->top() + 2)), QString());
}

TEST_F(ChartFormTest, GridButtonsSwitchTheGridAndItsAxis) {
    // By default the left and bottom grids are on and the right one is off. ButtonGridAxis moves
    // the value grid to the right axis, and ButtonGrid switches all grids off.
    QCPAxisRect& rect = *form_.Plot().ValueRect();
    const auto gridOn = [&](QCPAxis::AxisType type) { return rect.axis(type)->grid()->visible(); };
    EXPECT_TRUE(gridOn(QCPAxis::atLeft) && !gridOn(QCPAxis::atRight) && gridOn(QCPAxis::atBottom));
    form_.findChild<QAction*>("ButtonGridAxis")->trigger();
    EXPECT_TRUE(!gridOn(QCPAxis::atLeft) && gridOn(QCPAxis::atRight));
    form_.findChild<QAction*>("ButtonGrid")->trigger();
    EXPECT_TRUE(!gridOn(QCPAxis::atLeft) && !gridOn(QCPAxis::atRight) && !gridOn(QCPAxis::atBottom));
}

TEST_F(ChartFormTest, ADarkSeriesColourIsUsedOnlyWhenConfirmed) {
    // Filling the selection box creates the series "1 - Flow" in data_.
    form_.FillSelectionBox({{"1 - Flow", false}});
    const QColor before = data_.Find("1 - Flow")->Color;
    chosenColor_ = QColor(0x10, 0x10, 0x40);
    {
        test::TScriptedBoxes boxes;
        boxes.Expect("dark color might be difficult to view", mrNo);
        // The dark colour triggers a question. Answering no keeps the old colour and leaves the
        // chart unchanged.
        form_.ChooseSeriesColor("1 - Flow");
    }
    EXPECT_EQ(data_.Find("1 - Flow")->Color, before);
    EXPECT_FALSE(form_.ChartChanged());
    {
        test::TScriptedBoxes boxes;
        boxes.Expect("Are you sure that you want to use this color?", mrYes);
        form_.ChooseSeriesColor("1 - Flow");
    }
    EXPECT_EQ(data_.Find("1 - Flow")->Color, *chosenColor_);
    // The chosen colour is stored as "name=" followed by its red, green and blue hex digits.
    EXPECT_TRUE(data_.Colors.contains("1 - Flow=101040"));
    EXPECT_TRUE(form_.ChartChanged());
    chosenColor_ = QColor(Qt::yellow);  // a light colour: no question
    // No box is expected here, because a light colour is taken without asking.
    test::TScriptedBoxes none;
    form_.ChooseSeriesColor("1 - Flow");
    EXPECT_EQ(form_.findChild<QListWidget*>("ListValues")->item(0)->foreground().color(), QColor(Qt::yellow));
}

TEST_F(ChartFormTest, FastGraphicUpdateIsSwitchedFromTheMenu) {
    QAction* fast = form_.findChild<QAction*>("FastGraphicUpdate");
    ASSERT_NE(fast, nullptr);
    fast->trigger();
    EXPECT_TRUE(fastGraphicUpdate_);
    fast->trigger();
    EXPECT_FALSE(fastGraphicUpdate_);
    // Maximising shows up in data_ only after the window state change is processed, hence the
    // polling.
    form_.showMaximized();
    QTRY_VERIFY(data_.WindowMaximised);
    EXPECT_TRUE(form_.ChartIsMaximized());
}

}  // namespace
}  // namespace orvane

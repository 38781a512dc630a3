// The eight kinds drawn on a sheet: a pixel probe per kind, the gauge's texts, value-image
// pictures from the project folder, the shape's shadow and the value watch's redraws.
#include "ElementTestHost.h"
#include "UiApplication.h"
#include "elements/ElementWidgets.h"
#include "elements/GaugeElement.h"
#include "elements/ShapeElement.h"
#include "elements/TextElements.h"
#include "elements/ValueImageElement.h"
#include "elements/WatchElement.h"
#include "polling/WatchTooltip.h"
#include "watches/WatchTypes.h"

#include <QHelpEvent>
#include <QImage>
#include <QToolTip>
#include <QLabel>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <deque>

namespace orvane {
namespace {

using testing::TElementTestHost;

// The sheet is the screen the widgets sit on. Its white background fill makes any pixel an element
// leaves unpainted read as white, and the probes compare against that white.
struct ElementsTest : testing::TElementScreen, ::testing::Test {
    ElementsTest() {
        sheet.resize(520, 235);
        sheet.setAutoFillBackground(true);
        QPalette palette = sheet.palette();
        palette.setColor(QPalette::Window, Qt::white);
        sheet.setPalette(palette);
        host.projectDir = project.path();
        // Elements are drawn as at run time, not in the editor.
        host.editOn = false;
        // The 60 × 60 pictures are saved into the temporary project folder. The value-image and
        // image elements load them from the host's project folder.
        SavePicture("on.png", Qt::red);
        SavePicture("off.png", Qt::darkGreen);
        SavePicture("logo.png", Qt::blue);
    }
    void SavePicture(const QString& name, QColor colour) {
        QImage picture(60, 60, QImage::Format_RGB32);
        picture.fill(colour);
        picture.save(project.filePath(name));
    }
    TWatchModel& Model(const QString& type, QRect rect, const QString& description = {}) {
        return testing::AddModel(models, type, rect, description);
    }
    // Creates the widget first and then sets the value, so that UpdateValue draws the new value.
    TKSVisualElement* Show(TWatchModel& model, const QString& value = {}) {
        TKSVisualElement* element = widgets.Created(model);
        model.ActualValue = value;
        widgets.UpdateValue(model);
        return element;
    }
    QImage Sheet() {
        sheet.show();
        // Showing the sheet queues layout and paint events. processEvents runs them before the
        // grab, so the grab does not catch a half-drawn sheet.
        QApplication::processEvents();
        return sheet.grab().toImage();
    }
    // Some pixel of `area` for which `matches` holds.
    template <typename TMatch>
    static bool AnyPixel(const QImage& image, QRect area, TMatch matches) {
        // Walks the area with bottom() and right() as the last row and column, so they are
        // included. It stops at the first pixel that matches.
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x)
                if (matches(image.pixelColor(x, y)))
                    return true;
        return false;
    }

    QTemporaryDir project;
    QWidget& sheet = screen;
};

TEST_F(ElementsTest, SheetOfAllEightKinds) {
    TWatchModel& watch = Model(WatchType::RamValue, {10, 10, 100, 20}, "Boiler");
    watch.DataRecord.AlterValue = true;
    TWatchModel& box = Model(WatchType::TextBox, {10, 50, 160, 50}, "A text box whose words wrap");
    box.DataRecord.TextBox_Color = 0x00FFFF;  // yellow
    TWatchModel& gauge = Model(WatchType::Gauge, {200, 10, 60, 100});
    gauge.DataRecord.Pen.Width = 2;  // vertical bar
    gauge.DataRecord.Font.Color = 0x0000FF;
    gauge.DataRecord.Precision = 1;  // single border
    TWatchModel& button = Model(WatchType::RamButton, {10, 120, 120, 30}, "Reset");
    TWatchModel& text = Model(WatchType::StaticText, {10, 170, 50, 20}, "Static text");
    TWatchModel& valueImage = Model(WatchType::ValueImage, {290, 10, 64, 64});
    valueImage.DataRecord.GeneralValueDescriptionList->ValueList = {"1=on.png", "0=off.png"};
    TWatchModel& shape = Model(WatchType::Shape, {290, 100, 100, 60});
    shape.DataRecord.Format = 4;  // ellipse
    shape.DataRecord.Brush.Color = 0x00FF00;
    shape.DataRecord.Font.Size = 3;
    shape.DataRecord.Font.Color = kColorGrey;
    TWatchModel& image = Model(WatchType::Image, {420, 10, 80, 80}, "pictures\\logo.png");

    Show(watch, " 42");
    Show(box);
    Show(gauge, "50");
    Show(button);
    Show(text);
    Show(valueImage, "1");
    Show(shape);
    Show(image);
    // The other gauge kinds beside them, for the picture.
    for (int kind : {1, 3, 4}) {
        // x = 90 + 100 × (kind − (kind > 1)). Kind 1 gives 90, kind 3 gives 290 and kind 4 gives
        // 390, so the three sit side by side in the row at y 170.
        TWatchModel& other = Model(WatchType::Gauge, {90 + 100 * (kind - (kind > 1)), 170, 90, 50});
        other.DataRecord.Precision = 1;
        other.DataRecord.Pen.Width = kind;
        other.DataRecord.Font.Color = 0x8B0000;  // dark blue
        Show(other, "65");
    }
    testing::SaveScreenshot(sheet, QStringLiteral("elements"));
    const QImage drawn = Sheet();

    // The value in blue: the user may enter a value.
    EXPECT_TRUE(AnyPixel(drawn, {10, 10, 120, 24}, [](QColor c) {
        return c.blue() > 150 && c.red() < 100 && c.green() < 100;
    }));
    // The probe lies inside the text box (10..170 × 50..100), away from its text.
    EXPECT_EQ(drawn.pixelColor(160, 90), QColor(Qt::yellow));  // text box background
    // The gauge spans y 10..110. At the value 50, y 100 lies in the filled part and y 20 in the
    // empty part.
    EXPECT_EQ(drawn.pixelColor(230, 100), QColor(Qt::red));    // gauge: lower half filled
    EXPECT_EQ(drawn.pixelColor(230, 20), QColor(Qt::white));
    // The button and the static text each have at least one dark pixel inside their own rectangle,
    // from their text.
    EXPECT_TRUE(AnyPixel(drawn, {10, 120, 120, 30}, [](QColor c) { return c.value() < 80; }));
    EXPECT_TRUE(AnyPixel(drawn, {10, 170, 80, 20}, [](QColor c) { return c.value() < 80; }));
    // The value "1" chooses on.png from the "1=on.png" line, and its red fills the centre of
    // 290..354 × 10..74.
    EXPECT_EQ(drawn.pixelColor(322, 42), QColor(Qt::red));     // value image: on.png
    EXPECT_EQ(drawn.pixelColor(340, 130), QColor(Qt::green));  // ellipse filled
    // (293, 103) is in the corner of the ellipse's bounding box 290..390 × 100..160, outside the
    // curve.
    EXPECT_EQ(drawn.pixelColor(293, 103), QColor(Qt::white));  // outside the ellipse
    EXPECT_EQ(drawn.pixelColor(460, 50), QColor(Qt::blue));    // image from the project
}

TEST_F(ElementsTest, GaugeTextsAndIgnoredValues) {
    auto* gauge = static_cast<TKSGauge*>(Show(Model(WatchType::Gauge, {0, 0, 40, 80})));
    TWatchModel& model = gauge->Model();
    struct TCase {
        const char* value;
        int percent;
    } const cases[] = {
        {"42,5", 42}, {"42.5", 42}, {"150", 100}, {"-5", 0}, {"77", 77},
        {"--", 77},                  // no value: the gauge stays
        {"12:30:05 01/02/2026", 77}, // a time stamp is no number
        {"1 2", 77},                 // several numbers
        {"", 77},
    };
    for (const TCase& c : cases) {
        model.ActualValue = QString::fromUtf8(c.value);
        gauge->UpdateValue(false);
        EXPECT_EQ(gauge->Gauge1()->Percent(), c.percent) << c.value;
    }
    model.ActualValue = "77";
    model.DataRecord.Locked = true;  // a locked gauge shows 0 on grey
    // ProcessNewSettings must run before UpdateValue, or the lock would not yet affect the shown
    // percentage.
    gauge->ProcessNewSettings();
    gauge->UpdateValue(false);
    EXPECT_EQ(gauge->Gauge1()->Percent(), 0);
    model.DataRecord.Locked = false;  // unlocked: the same value shows again
    gauge->ProcessNewSettings();
    gauge->UpdateValue(false);
    EXPECT_EQ(gauge->Gauge1()->Percent(), 77);
}

TEST_F(ElementsTest, NewElementsTakeTheSizeOfTheirContent) {
    TWatchModel& image = Model(WatchType::Image, {5, 5, 20, 20}, "logo.png");
    Show(image);
    widgets.SetInitialSize(image);
    EXPECT_EQ(image.DataRecord.Width, 70);  // 60 × 60 unscaled inside 5-pixel margins
    EXPECT_EQ(image.DataRecord.Height, 70);

    TWatchModel& box = Model(WatchType::TextBox, {5, 5, 300, 300}, "Two words");
    auto* element = static_cast<TKSTextBox*>(Show(box));
    widgets.SetInitialSize(box);
    EXPECT_LT(box.DataRecord.Width, 300);
    // The box shrinks to its label plus 4 pixels across and 5 down.
    EXPECT_EQ(element->size(), element->Label1()->size() + QSize(4, 5));
}

TEST_F(ElementsTest, GaugeKindsDrawTheirPercentage) {
    auto* gauge = static_cast<TKSGauge*>(Show(Model(WatchType::Gauge, {0, 0, 104, 54})));
    TMyGauge& control = *gauge->Gauge1();
    // The text is turned off, so the probes see only the red fill and the white background at 50
    // %.
    control.ShowText = false;
    control.ForeColor = Qt::red;
    control.SetProgress(50);
    const QColor red(Qt::red), white(Qt::white);
    struct TCase {
        TGaugeKind kind;
        QPoint filled, empty;
    } const cases[] = {
        {TGaugeKind::HorizontalBar, {10, 25}, {90, 25}},
        {TGaugeKind::VerticalBar, {50, 45}, {50, 5}},
        {TGaugeKind::Pie, {60, 40}, {40, 40}},     // right half of the pie at 50 %
        {TGaugeKind::Needle, {49, 20}, {20, 40}},  // needle straight up at 50 %
    };
    for (const TCase& c : cases) {
        control.Kind = c.kind;
        const QImage image = control.Drawing();
        EXPECT_EQ(image.pixelColor(c.filled), red) << static_cast<int>(c.kind);
        EXPECT_EQ(image.pixelColor(c.empty), white) << static_cast<int>(c.kind);
    }
    control.Kind = TGaugeKind::Text;
    control.ShowText = true;
    control.SingleBorder = true;
    const QImage text = control.Drawing();
    // With SingleBorder set, the corner pixel belongs to the frame. Any dark pixel inside the
    // 1-pixel inset comes from the text.
    EXPECT_EQ(text.pixelColor(0, 0), QColor(Qt::black));  // the border frame
    EXPECT_TRUE(AnyPixel(text, text.rect().adjusted(1, 1, -1, -1),
                         [](QColor c) { return c.value() < 80; }));  // "50%" inverted on white
}

TEST_F(ElementsTest, ValueImageLoadsOnlyOnChangeAndFromTheProject) {
    TWatchModel& model = Model(WatchType::ValueImage, {0, 0, 64, 64});
    model.DataRecord.GeneralValueDescriptionList->ValueList = {"1=on.png", "2=..\\outside.png",
                                                              "3="};
    // Spaces around " 1 " are ignored, and the line for 1 gives on.png.
    auto* element = static_cast<TKSValueImage*>(Show(model, " 1 "));
    EXPECT_EQ(element->ImageName(), "on.png");
    const auto centre = [element] {
        return element->Image1()->pixmap().toImage().pixelColor(30, 30);
    };
    EXPECT_EQ(centre(), QColor(Qt::red));
    // A path that leads out of the project folder, an empty file name and a value with no line all
    // keep the last picture drawn.
    for (const char* value : {"2", "3", "4"}) {  // outside, empty, no line: picture stays
        model.ActualValue = value;
        widgets.UpdateValue(model);
        EXPECT_EQ(centre(), QColor(Qt::red)) << value;
    }
    // The name now reads "No image.bmp", although the pixmap still shows on.png.
    EXPECT_EQ(element->ImageName(), "No image.bmp");
}

TEST_F(ElementsTest, ShapeShadowGeometry) {
    TWatchModel& model = Model(WatchType::Shape, {0, 0, 100, 60});
    model.DataRecord.Pen.Width = 1;
    model.DataRecord.Font.Size = 3;
    auto* shape = static_cast<TKSShape*>(Show(model));
    sheet.show();
    const QRect body = shape->Shape1()->geometry();
    // With a pen of 1, the body is inset by 2 on each side: 100 × 60 becomes 96 × 56 at (2, 2).
    EXPECT_EQ(body, QRect(2, 2, 96, 56));
    EXPECT_TRUE(shape->ShapeShadow()->isVisible());
    // With Font.Size 3 the shadow is shown, offset by one pixel from the body and 2 pixels larger
    // each way.
    EXPECT_EQ(shape->ShapeShadow()->geometry(), QRect(3, 3, 98, 58));

    // Here Font.Size 0 hides the shadow once the new settings are processed.
    model.DataRecord.Font.Size = 0;
    shape->ProcessNewSettings();
    EXPECT_FALSE(shape->ShapeShadow()->isVisible());

    EXPECT_EQ(ShapeFigureRect({100, 60}, 4, TShapeKind::Circle), QRect(22, 2, 57, 57));
    // A rectangle with no inset fills the whole size.
    EXPECT_EQ(ShapeFigureRect({100, 60}, 0, TShapeKind::Rectangle), QRect(0, 0, 100, 60));
}

TEST_F(ElementsTest, ValueWatchRelabelsOnlyOnChangeAndShowsAnErrorOnce) {
    TWatchModel& model = Model(WatchType::RamValue, {0, 0, 10, 10}, "Flow");
    auto* watch = static_cast<TKSWatch*>(Show(model, " 7"));
    // The description and the value are joined. The value's own leading space separates them.
    EXPECT_EQ(watch->Label1()->text(), "Flow 7");
    const QSize size = watch->size();
    // When the text is unchanged, UpdateValue keeps a size the user set.
    watch->resize(200, 50);  // a change of size sticks while the text stays
    widgets.UpdateValue(model);
    EXPECT_EQ(watch->size(), QSize(200, 50));
    model.ActualValue = " 12345";
    widgets.UpdateValue(model);
    EXPECT_EQ(watch->Label1()->text(), "Flow 12345");
    EXPECT_GT(watch->width(), size.width());
    // When the text changes, the width is refitted: wider than the first fit for " 7", but
    // narrower than the 200 set by hand.
    EXPECT_LT(watch->width(), 200);  // shrunk, then grown to the text

    model.ErrorStr = "Error in formula";
    widgets.UpdateValue(model);
    EXPECT_EQ(watch->Label1()->text(), "Flow Error in formula");
    EXPECT_EQ(watch->Label1()->palette().color(QPalette::WindowText), QColor(Qt::red));
    // The test never clears ErrorStr, yet the next update shows the value again in black. The
    // error is shown for one update only.
    widgets.UpdateValue(model);
    EXPECT_EQ(watch->Label1()->text(), "Flow 12345");
    EXPECT_EQ(watch->Label1()->palette().color(QPalette::WindowText), QColor(Qt::black));
}

TEST_F(ElementsTest, StaticTextFollowsTheTemperatureUnit) {
    const QString degree = QStringLiteral("\u00C2\u00BA");
    TWatchModel& model = Model(WatchType::StaticText, {0, 0, 10, 10}, "Max 80 " + degree + "C");
    auto* text = static_cast<TKSText*>(Show(model));
    EXPECT_EQ(text->Label1()->text(), "Max 80 " + degree + "C");
    // The text's unit letter follows the temperature setting, while its number stays 80. The
    // change appears only after ProcessNewSettings.
    host.units.TemperatureSetting = 1;
    widgets.ProcessNewSettings(model);
    EXPECT_EQ(text->Label1()->text(), "Max 80 " + degree + "F");
    // After the relabel, the element still fits its label plus 4 across and 5 down.
    EXPECT_EQ(text->size(), text->Label1()->size() + QSize(4, 5));
}

TEST_F(ElementsTest, TooltipsOnValueElementsOnly) {
    TWatchModel& value = Model(WatchType::RamValue, {0, 0, 60, 20}, "Flow");
    value.DataRecord.Reference = "wFlow";
    value.DataRecord.BusAddress = 3;
    TKSVisualElement* watch = Show(value, " 5");
    TKSVisualElement* text = Show(Model(WatchType::StaticText, {0, 40, 60, 20}, "Plain"));
    sheet.show();
    const auto tooltipOf = [](TKSVisualElement* element) {
        // The ToolTip help event is sent straight to the element. QToolTip::isVisible then tells
        // whether the element showed a tip.
        QHelpEvent help(QEvent::ToolTip, {5, 5}, element->mapToGlobal(QPoint(5, 5)));
        QApplication::sendEvent(element, &help);
        return QToolTip::isVisible() ? QToolTip::text() : QString();
    };
    EXPECT_TRUE(tooltipOf(text).isEmpty());
    const QString shown = tooltipOf(watch);
    // The value element's tip is the one that WatchTooltip builds from the model and the host's
    // addressing and clock. The tip includes the reference.
    EXPECT_EQ(shown, WatchTooltip(value, host.Addressing(), host.NowMs()));
    EXPECT_TRUE(shown.contains("wFlow"));
}

}  // namespace
}  // namespace orvane

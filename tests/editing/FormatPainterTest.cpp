// The format painter: which options each pattern type offers, and which fields reach
// each target type; painting is one undo record with the changed fields.
#include "ClipboardFixture.h"

#include "editing/FormatPainter.h"

namespace orvane::testing {
namespace {

using O = TPainterOption;

// Every option is on, so only the pattern and target types limit what is painted.
TPainterOptions All() {
    return TPainterOptions().set();
}

// Each field that Painted compares gets a set value, so whatever reaches a default target shows up
// as a difference.
TSetData Pattern(const QString& type) {
    TSetData r;
    r.WatchType = type;
    r.Format = 5;
    r.Font = {QStringLiteral("Arial"), -20, 15, 0x0000FF, 1};
    r.Alignment = 2;
    r.Width = 77;
    r.Height = 33;
    r.ChartYAxis = 3;
    r.Pen = {0x00FF00, 4, 2};
    r.Brush = {0x123456, 1};
    return r;
}

// The names of the fields that differ from a default record of the target's type.
QString Painted(const TSetData& target, const TSetData& painted) {
    QStringList names;
    const auto note = [&](bool differs, const char* name) {
        if (differs)
            names << QLatin1String(name);
    };
    note(target.Format != painted.Format, "Format");
    note(target.Font.Name != painted.Font.Name, "FontName");
    // Font size counts once whether Size or Height differs. Line covers pen color and style, while
    // PenWidth stands alone. Names follow this fixed order, and an empty string means nothing was
    // painted.
    note(target.Font.Size != painted.Font.Size || target.Font.Height != painted.Font.Height, "FontSize");
    note(target.Font.Style != painted.Font.Style, "FontStyle");
    note(target.Font.Color != painted.Font.Color, "FontColor");
    note(target.Alignment != painted.Alignment, "Alignment");
    note(target.Width != painted.Width || target.Height != painted.Height, "Size");
    note(target.ChartYAxis != painted.ChartYAxis, "ChartAxis");
    note(target.Pen.Color != painted.Pen.Color || target.Pen.Style != painted.Pen.Style, "Line");
    note(target.Pen.Width != painted.Pen.Width, "PenWidth");
    note(target.Brush != painted.Brush, "Brush");
    return names.join(QLatin1Char(' '));
}

TEST(FormatPainter, PaintsEachTargetTypeOnlyWhatSuitsIt) {
    const QString font = QStringLiteral("FontName FontSize FontStyle FontColor");
    // Reading the table: a Flag target takes no Format. Shape and Gauge targets from a value
    // pattern take the font name and style but not its size or color. Shape onto Shape carries
    // line, pen width and brush, and the last three rows paint nothing.
    const struct {
        QString pattern, target;
        QString fields;
    } cases[] = {
        {WatchType::RamValue, WatchType::E2promValue, "Format " + font + " Alignment Size ChartAxis"},
        {WatchType::Flag, WatchType::RamValue, "Format " + font + " Alignment Size ChartAxis"},
        {WatchType::RamValue, WatchType::Flag, font + " Alignment Size ChartAxis"},
        {WatchType::RamValue, WatchType::Shape, "FontName FontStyle Alignment Size ChartAxis"},
        {WatchType::RamValue, WatchType::Gauge, "FontName FontStyle Alignment Size ChartAxis"},
        {WatchType::StaticText, WatchType::RamButton, font + " Size"},
        {WatchType::Shape, WatchType::Shape, "Format FontSize FontColor Line PenWidth Brush"},
        {WatchType::Shape, WatchType::RamValue, ""},
        {WatchType::Gauge, WatchType::Gauge, ""},
        {WatchType::Image, WatchType::RamValue, ""},
    };
    for (const auto& c : cases) {
        // Only the type is set, so each difference from this default record is a painted field.
        TSetData target;
        target.WatchType = c.target;
        EXPECT_EQ(Painted(target, PaintFormat(Pattern(c.pattern), target, All())), c.fields)
            << c.pattern.toStdString() << " onto " << c.target.toStdString();
    }
}

TEST(FormatPainter, OnlyCheckedOptionsArePainted) {
    TPainterOptions checked;
    Set(checked, O::Font);
    Set(checked, O::FontColor);
    Set(checked, O::Size);
    TSetData target;
    // With Font, FontColor and Size checked, only color and size change; Font adds no field of its
    // own here.
    EXPECT_EQ(Painted(target, PaintFormat(Pattern(WatchType::RamValue), target, checked)),
              QStringLiteral("FontColor Size"));
    Set(checked, O::Font, false);  // the pop-up's entries need "Font"
    // With Font cleared, FontColor paints nothing though still checked, while Size does not depend
    // on Font.
    EXPECT_EQ(Painted(target, PaintFormat(Pattern(WatchType::RamValue), target, checked)),
              QStringLiteral("Size"));
}

TEST(FormatPainter, OffersLineShadowBrushAndFormatForShapes) {
    // Shapes get Format, Line, Shadow and Brush but not Font; value watches get ChartAxis but not
    // Line; a TextBox gets no option.
    const TPainterOptions shape = OfferedPainterOptions(WatchType::Shape);
    for (const O option : {O::Format, O::Line, O::Shadow, O::Brush}) EXPECT_TRUE(Has(shape, option));
    EXPECT_FALSE(Has(shape, O::Font));
    const TPainterOptions value = OfferedPainterOptions(WatchType::RamValue);
    EXPECT_FALSE(Has(value, O::Line));
    EXPECT_TRUE(Has(value, O::ChartAxis));
    EXPECT_TRUE(OfferedPainterOptions(WatchType::TextBox).none());
}

TEST_F(ClipboardFixture, PaintingIsOneUndoRecordWithTheChangedFieldsUntilStopped) {
    TWatchModel& target = Add(QStringLiteral("T"), 1);
    TFormatPainter painter;
    // Apply before Start has no pattern: it returns false and records nothing.
    EXPECT_FALSE(painter.Apply(target, elements, 2));
    painter.Start(Pattern(WatchType::RamValue), All());
    ASSERT_TRUE(painter.Apply(target, elements, 2));
    EXPECT_EQ(target.DataRecord.Format, 5);
    // The first Apply sets Format 5 and writes exactly one undo record under the group passed in,
    // 2, naming the format change.
    ASSERT_EQ(undo.Records.size(), 1);
    EXPECT_TRUE(undo.Records[0].startsWith(QStringLiteral("2 ")));
    EXPECT_TRUE(undo.Records[0].contains(QStringLiteral("format"), Qt::CaseInsensitive));
    EXPECT_FALSE(painter.Apply(target, elements, 3));  // nothing left to change
    // Stop ends painting without writing another record.
    painter.Stop();
    EXPECT_FALSE(painter.Painting());
    EXPECT_EQ(undo.Records.size(), 1);
}

}  // namespace
}  // namespace orvane::testing

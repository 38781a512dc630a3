// The value watch's label against the QLabel it stands in for: for every text, alignment
// and font the same size and the same pixels, whether the short way measured it or not.
#include "UiApplication.h"
#include "elements/TextMeasure.h"
#include "elements/ValueLabel.h"

#include <QImage>
#include <QLabel>
#include <gtest/gtest.h>

namespace orvane {
namespace {

QFont Font(const char* family, int points, bool bold, bool italic) {
    QFont font(QString::fromLatin1(family), points);
    font.setBold(bold);
    font.setItalic(italic);
    return font;
}

QImage Drawn(QWidget& widget) {
    QPalette palette = widget.palette();
    palette.setColor(QPalette::Window, Qt::white);
    palette.setColor(QPalette::WindowText, Qt::darkBlue);
    widget.setPalette(palette);
    widget.setAutoFillBackground(true);
    return widget.grab().toImage();
}

TEST(ValueLabel, SizedAndDrawnAsAPlainTextLabel) {
    testing::UiApplication();
    const QString texts[] = {
        QStringLiteral("Flow 12345"),
        QStringLiteral("AVATAR To Wa ff fi ffl 1,25 bar -0.5"),  // kerning pairs, ligatures
        QStringLiteral(" leading blank"),
        QStringLiteral("trailing blanks  "),
        QStringLiteral(""),
        QStringLiteral("tab\there"),
        QStringLiteral(" 3\n4\n255"),  // the vertical view of an array
        QStringLiteral("Temperatur \u00B0C \u00BA \u00B1 \u00E9\u00FC\u00DF \u00A9"),
        QStringLiteral("no\u00A0break soft\u00ADhyphen"),
        QStringLiteral("Kessel \u6E29\u5EA6 \u2103"),  // drawn by a fallback font
        QStringLiteral("\u05D8\u05DE\u05E4\u05E8\u05D8\u05D5\u05E8\u05D4 21"),  // right to left
        QString(120, QLatin1Char('W')) + QStringLiteral(" wide"),  // wider than the layout box
        QStringLiteral("1111111111 8888888888 .,:;|!il"),
        QStringLiteral("Burner Off"), QStringLiteral("Fan 3 Z"), QStringLiteral("Flow 1,5 l/min"),  // last glyph's overhang
        QStringLiteral("Pump 24 V"), QStringLiteral("f"), QStringLiteral("Mode A/T"),
        QStringLiteral("Watch 17 \u00B0C 23.4"), QStringLiteral("LYTAVAWAY P.F. Yo, Te"),  // kerning chains
    };
    const QFont fonts[] = {QFont(), Font("DejaVu Sans", 8, false, false), Font("DejaVu Serif", 13, false, true),
                           Font("Liberation Sans", 11, true, false), Font("DejaVu Sans Mono", 20, false, false), Font("DejaVu Sans", 7, true, true)};
    const Qt::Alignment alignments[] = {Qt::AlignLeft, Qt::AlignRight, Qt::AlignHCenter};
    for (const QFont& font : fonts) {
        for (const Qt::Alignment alignment : alignments) {
            QWidget sheet;  // as children, never sized as windows
            QLabel reference(&sheet);
            reference.setTextFormat(Qt::PlainText);
            reference.setFont(font);
            reference.setAlignment(alignment);
            TValueLabel label(&sheet);
            label.setFont(font);
            for (const QString& text : texts) {
                SCOPED_TRACE(font.toString().toStdString() + " / " + std::to_string(alignment) + " / " +
                             text.toStdString());
                reference.setText(text);
                reference.adjustSize();
                label.SetText(text, alignment);
                ASSERT_EQ(label.size(), reference.size());
                EXPECT_EQ(Drawn(label), Drawn(reference));
            }
        }
    }
}

// Texts summed from their glyphs and their pairs' kerning measure as the layout does:
// every sequence of three from kerning-prone characters, so a glyph kerns on both sides.
TEST(ValueLabel, KernedLinesMeasureAsLaidOut) {
    testing::UiApplication();
    const QString glyphs = QStringLiteral("AVTWYLPFoae.,1 f");
    const QFont fonts[] = {QFont(), Font("DejaVu Serif", 13, false, true), Font("Liberation Sans", 11, true, false),
                           Font("Liberation Serif", 15, false, false)};
    for (const QFont& font : fonts) {
        TTextMeasure measure;
        measure.SetFont(font);
        for (const QChar a : glyphs) {
            for (const QChar b : glyphs) {
                for (const QChar c : glyphs) {
                    const QString text = QStringLiteral("Watch ") + a + b + c + QStringLiteral("7");
                    ASSERT_EQ(measure.Size(text, Qt::AlignLeft), TTextMeasure::LaidOutSize(font, text, Qt::AlignLeft))
                        << font.toString().toStdString() << " / " << text.toStdString();
                }
            }
        }
    }
}

// A new font measures anew, also for the text already shown.
TEST(ValueLabel, FollowsItsFont) {
    testing::UiApplication();
    QWidget sheet;
    TValueLabel label(&sheet);
    label.setFont(Font("DejaVu Sans", 8, false, false));
    label.SetText(QStringLiteral("Flow 12"), Qt::AlignLeft);
    const QSize small = label.size();
    label.setFont(Font("DejaVu Sans", 16, false, false));
    EXPECT_GT(label.width(), small.width());
    EXPECT_GT(label.height(), small.height());
    QLabel reference(QStringLiteral("Flow 12"), &sheet);
    reference.setFont(label.font());
    reference.setAlignment(Qt::AlignLeft);
    reference.adjustSize();
    EXPECT_EQ(label.size(), reference.size());
}

}  // namespace
}  // namespace orvane

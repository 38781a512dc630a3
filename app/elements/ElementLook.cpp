/*
 * Turns stored font, pen and brush records into Qt drawing objects, and derives a gauge's kind and
 * fill percentage. Stored numbers out of range map to a default rather than being rejected.
 */
#include "elements/ElementLook.h"

#include "project/ColorNames.h"

#include <algorithm>

namespace orvane {

QFont DrawnFont(const TFontData& font) {
    QFont drawn(font.Name);
    drawn.setPointSize(std::max(1, font.Size));
    // Style is a bit set, so 5 gives bold, underlined text.
    drawn.setBold(font.Style & 1);
    drawn.setItalic(font.Style & 2);
    drawn.setUnderline(font.Style & 4);
    drawn.setStrikeOut(font.Style & 8);
    return drawn;
}

Qt::PenStyle DrawnPenStyle(int style) {
    switch (style) {
        case 1:
            return Qt::DashLine;
        case 2:
            return Qt::DotLine;
        case 3:
            return Qt::DashDotLine;
        case 4:
            return Qt::DashDotDotLine;
        default:
            return Qt::SolidLine;
    }
}

QPen DrawnPen(const TPenData& pen, const QPalette& palette) {
    if (pen.Style == 5)  // clear
        return Qt::NoPen;
    QPen drawn(DrawnColor(pen.Color, palette));
    // A negative width becomes 0, which Qt draws as a cosmetic one-pixel line.
    drawn.setWidth(std::max(0, pen.Width));
    drawn.setStyle(DrawnPenStyle(pen.Style));
    drawn.setJoinStyle(Qt::MiterJoin);
    return drawn;
}

QBrush DrawnBrush(const TBrushData& brush, const QPalette& palette) {
    static constexpr Qt::BrushStyle kStyles[] = {
        Qt::SolidPattern, Qt::NoBrush,      Qt::HorPattern,   Qt::VerPattern,
        Qt::FDiagPattern, Qt::BDiagPattern, Qt::CrossPattern, Qt::DiagCrossPattern};
    const Qt::BrushStyle style =
        brush.Style >= 0 && brush.Style < 8 ? kStyles[brush.Style] : Qt::SolidPattern;
    return QBrush(DrawnColor(brush.Color, palette), style);
}

TGaugeKind GaugeKindOf(const TPenData& pen) {
    return static_cast<TGaugeKind>(std::clamp(pen.Width, 0, 4));
}

int GaugePercentOf(int progress, int minValue, int maxValue) {
    if (maxValue == minValue)
        return 0;
    // The product is taken in 64 bits so large ranges cannot overflow; progress 75 in 50..150
    // gives 25 × 100 / 100 = 25.
    return static_cast<int>(static_cast<long long>(progress - minValue) * 100 /
                            (maxValue - minValue));
}

}  // namespace orvane

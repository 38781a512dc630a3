#include "elements/ElementDrawing.h"

#include "project/ColorNames.h"
#include "ui/PenDialogForm.h"

#include <QWidget>
#include <algorithm>

namespace orvane {

QFont DrawnFont(const TFontData& font) {
    QFont drawn(font.Name);
    drawn.setPointSize(std::max(1, font.Size));
    drawn.setBold(font.Style & 1);
    drawn.setItalic(font.Style & 2);
    drawn.setUnderline(font.Style & 4);
    drawn.setStrikeOut(font.Style & 8);
    return drawn;
}

QColor ElementColor(TColor color, const QWidget& widget) {
    return DrawnColor(color, widget.palette());
}

QPen DrawnPen(const TPenData& pen, const QWidget& widget) {
    if (pen.Style == 5)  // clear
        return Qt::NoPen;
    QPen drawn(ElementColor(pen.Color, widget));
    drawn.setWidth(std::max(0, pen.Width));
    drawn.setStyle(DrawnPenStyle(pen.Style));
    drawn.setJoinStyle(Qt::MiterJoin);
    return drawn;
}

QBrush DrawnBrush(const TBrushData& brush, const QWidget& widget) {
    static constexpr Qt::BrushStyle kStyles[] = {
        Qt::SolidPattern,    Qt::NoBrush,         Qt::HorPattern,  Qt::VerPattern,
        Qt::FDiagPattern,    Qt::BDiagPattern,    Qt::CrossPattern, Qt::DiagCrossPattern};
    const Qt::BrushStyle style =
        brush.Style >= 0 && brush.Style < 8 ? kStyles[brush.Style] : Qt::SolidPattern;
    return QBrush(ElementColor(brush.Color, widget), style);
}

void SetLabelColors(QWidget& label, const QColor& text, const std::optional<QColor>& background) {
    QPalette palette = label.palette();
    palette.setColor(QPalette::WindowText, text);
    if (background)
        palette.setColor(QPalette::Window, *background);
    label.setPalette(palette);
    label.setAutoFillBackground(background.has_value());
}

}  // namespace orvane

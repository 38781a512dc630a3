#include "elements/ElementDrawing.h"

#include "project/ColorNames.h"

#include <QWidget>

namespace orvane {

QColor ElementColor(TColor color, const QWidget& widget) {
    return DrawnColor(color, widget.palette());
}

QPen DrawnPen(const TPenData& pen, const QWidget& widget) {
    return DrawnPen(pen, widget.palette());
}

QBrush DrawnBrush(const TBrushData& brush, const QWidget& widget) {
    return DrawnBrush(brush, widget.palette());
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

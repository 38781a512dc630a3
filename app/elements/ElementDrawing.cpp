/*
 * Widget-facing wrappers that resolve record colours, pens and brushes against a widget's palette.
 * They also set a label's text and background colours, skipping the palette change when the label
 * already shows them.
 */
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

namespace {

// The label already shows these colours from a palette of its own: setting them again
// would only repolish and repaint it.
bool ColorsSet(const QWidget& label, const QColor& text, const std::optional<QColor>& background) {
    const QPalette& palette = label.palette();
    const auto set = [&palette](QPalette::ColorRole role, const QColor& color) {
        return palette.isBrushSet(QPalette::Active, role) && palette.color(QPalette::Active, role) == color &&
               palette.color(QPalette::Inactive, role) == color && palette.color(QPalette::Disabled, role) == color;
    };
    // The palette must be the label's own and all three colour groups must match.
    // autoFillBackground doubles as the mark of whether an opaque background was set.
    return label.testAttribute(Qt::WA_SetPalette) && label.autoFillBackground() == background.has_value() &&
           set(QPalette::WindowText, text) && (!background || set(QPalette::Window, *background));
}

}  // namespace

void SetLabelColors(QWidget& label, const QColor& text, const std::optional<QColor>& background) {
    if (ColorsSet(label, text, background))
        return;
    QPalette palette = label.palette();
    palette.setColor(QPalette::WindowText, text);
    if (background)
        palette.setColor(QPalette::Window, *background);
    label.setPalette(palette);
    // Without a background the label stops filling and stays transparent; a Window colour set
    // earlier is left in the palette.
    label.setAutoFillBackground(background.has_value());
}

}  // namespace orvane

// The record's font, pen, brush and colours as the widgets draw them.
#pragma once

#include "watches/SetData.h"

#include <QBrush>
#include <QColor>
#include <QFont>
#include <QPen>

class QWidget;

namespace orvane {

QFont DrawnFont(const TFontData& font);
QColor ElementColor(TColor color, const QWidget& widget);
QPen DrawnPen(const TPenData& pen, const QWidget& widget);
// Brush styles: 0 solid, 1 clear, 2 horizontal, 3 vertical, 4 and 5 diagonals, 6 cross,
// 7 diagonal cross.
QBrush DrawnBrush(const TBrushData& brush, const QWidget& widget);

// A label's text colour and, when given, its opaque background (else transparent).
void SetLabelColors(QWidget& label, const QColor& text, const std::optional<QColor>& background);

}  // namespace orvane

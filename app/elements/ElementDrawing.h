// The record's colours, pen and brush for a widget's palette, and a label's colours: the
// look of ElementLook applied to widgets.
#pragma once

#include "elements/ElementLook.h"

#include <QColor>
#include <optional>

class QWidget;

namespace orvane {

QColor ElementColor(TColor color, const QWidget& widget);
QPen DrawnPen(const TPenData& pen, const QWidget& widget);
QBrush DrawnBrush(const TBrushData& brush, const QWidget& widget);

// A label's text colour and, when given, its opaque background (else transparent).
void SetLabelColors(QWidget& label, const QColor& text, const std::optional<QColor>& background);

}  // namespace orvane

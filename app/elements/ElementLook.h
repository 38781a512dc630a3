// How a record's font, pen and brush, a gauge's kind and percentage, and a button's state
// come out on screen: the rules the element widgets apply, without the widgets.
#pragma once

#include "watches/SetData.h"

#include <QBrush>
#include <QFont>
#include <QPalette>
#include <QPen>

namespace orvane {

// Font style bits: 1 bold, 2 italic, 4 underline, 8 strike-out; sizes below 1 count as 1.
QFont DrawnFont(const TFontData& font);
// Pen styles 0 solid, 1 dash, 2 dot, 3 dash-dot, 4 dash-dot-dot (others solid).
Qt::PenStyle DrawnPenStyle(int style);
// Pen style 5 draws nothing; the colour as the palette shows the record's colour.
QPen DrawnPen(const TPenData& pen, const QPalette& palette);
// Brush styles: 0 solid, 1 clear, 2 horizontal, 3 vertical, 4 and 5 diagonals, 6 cross,
// 7 diagonal cross (others solid).
QBrush DrawnBrush(const TBrushData& brush, const QPalette& palette);

enum class TGaugeKind : int { Text = 0, HorizontalBar = 1, VerticalBar = 2, Pie = 3, Needle = 4 };

// A gauge keeps its kind in the pen width; widths outside 0-4 are the nearest kind.
TGaugeKind GaugeKindOf(const TPenData& pen);
// percent = trunc((progress − min) × 100 / (max − min)); 0 when max equals min.
int GaugePercentOf(int progress, int minValue, int maxValue);

// A button works for users of at least its level.
inline bool ButtonEnabled(int userLevel, const TSetData& record) {
    return userLevel >= record.UserLevel;
}
// A press on a button goes to its element (moving, selecting, the menus) in the editor,
// and a right press always; otherwise the button takes it as a click.
inline bool ButtonPressGoesToElement(bool editing, bool rightButton) {
    return editing || rightButton;
}

}  // namespace orvane

/*
 * Draws a shape element as two TShapeControls: the figure filling the element, and behind it an
 * outline offset down and right as a shadow. ProcessNewSettings sets the kind from Format, the
 * figure's pen and brush, and the shadow's colour and width from Font.Color and Font.Size.
 * PlaceShadow sizes the shadow from the figure's geometry on every settings change and resize.
 */
#include "elements/ShapeElement.h"

#include "elements/ElementDrawing.h"

#include <QPainter>
#include <algorithm>

namespace orvane {

QRect ShapeFigureRect(QSize size, int penWidth, TShapeKind kind) {
    // For example, size 100×60 with pen 5 gives inset 2 and a figure of 96×56 at (2,2); a square
    // kind then becomes 56×56 at (22,2).
    const int inset = penWidth / 2;
    int width = size.width();
    int height = size.height();
    // The inset keeps half the pen inside the widget, since Qt centres a stroke on its outline.
    if (penWidth > 0) {
        width = width - penWidth + 1;
        height = height - penWidth + 1;
    }
    int left = inset;
    int top = inset;
    if (kind == TShapeKind::Square || kind == TShapeKind::RoundSquare ||
        kind == TShapeKind::Circle) {
        const int side = std::min(width, height);
        left += (width - side) / 2;
        top += (height - side) / 2;
        width = height = side;
    }
    return {left, top, width, height};
}

void TShapeControl::paintEvent(QPaintEvent* event) {
    (void)event;
    QPainter painter(this);
    painter.setPen(Pen);
    painter.setBrush(Brush);
    const QRect figure = ShapeFigureRect(size(), Pen.style() == Qt::NoPen ? 0 : Pen.width(), Kind);
    // Qt strokes a rectangle w × h over w + 1 pixels: draw one pixel smaller.
    const QRectF drawn = QRectF(figure).adjusted(0, 0, -1, -1);
    // The corner radius is half of a quarter of the shorter side; for example, 56 px gives 7 px.
    const double corner = std::min(figure.width(), figure.height()) / 4.0;
    switch (Kind) {
        case TShapeKind::Rectangle:
        case TShapeKind::Square:
            painter.drawRect(drawn);
            break;
        case TShapeKind::RoundRect:
        case TShapeKind::RoundSquare:
            painter.setRenderHint(QPainter::Antialiasing);
            painter.drawRoundedRect(drawn, corner / 2, corner / 2);
            break;
        case TShapeKind::Ellipse:
        case TShapeKind::Circle:
            painter.setRenderHint(QPainter::Antialiasing);
            painter.drawEllipse(drawn);
            break;
    }
}

TKSShape::TKSShape(TWatchModel& model, TVisualElementHost& host, QWidget* parent)
    : TKSVisualElement(model, host, parent),
      shadow_(new TShapeControl(this)),
      shape_(new TShapeControl(this)) {
    shape_->setObjectName(QStringLiteral("Shape1"));
    shadow_->setObjectName(QStringLiteral("ShapeShadow"));
    AddFillingControl(*shape_, 2);
    AddInnerControl(*shadow_);
}

void TKSShape::resizeEvent(QResizeEvent* event) {
    TKSVisualElement::resizeEvent(event);
    PlaceShadow();
}

void TKSShape::ProcessNewSettings() {
    const TSetData& record = Record();
    // Format is clamped to the six shape kinds, so an out-of-range record still draws a figure.
    const auto kind = static_cast<TShapeKind>(std::clamp(record.Format, 0, 5));
    shape_->Kind = kind;
    shape_->Pen = DrawnPen(record.Pen, *this);
    shape_->Brush = DrawnBrush(record.Brush, *this);
    shadow_->Kind = kind;
    shadow_->Pen = QPen(ElementColor(record.Font.Color, *this), std::max(0, record.Font.Size));
    shadow_->Pen.setJoinStyle(Qt::MiterJoin);
    shadow_->Brush = Qt::NoBrush;
    PlaceShadow();
    shape_->update();
}

void TKSShape::PlaceShadow() {
    const int shadowWidth = Record().Font.Size;
    if (shadowWidth <= 0) {
        shadow_->hide();
        return;
    }
    const int pen = Record().Pen.Width;
    const QRect shape = shape_->geometry();
    // For example, a shape at (2,2) of 100×60 with pen 1 and shadow 4 puts the shadow at (3,3) at
    // 103×63, so it sticks out 4 px to the right and below.
    shadow_->setGeometry(shape.left() + pen, shape.top() + pen,
                         shape.width() + shadowWidth - pen, shape.height() + shadowWidth - pen);
    shadow_->show();
    shadow_->lower();  // behind the shape, whatever else lies above it
}

}  // namespace orvane

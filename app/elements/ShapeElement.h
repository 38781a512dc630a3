// The shape element: a rectangle, square, rounded rectangle or square, ellipse or circle
// with an optional shadow behind it (the shadow's colour and width ride in the font).
#pragma once

#include "elements/VisualElement.h"

#include <QBrush>
#include <QPen>

namespace orvane {

enum class TShapeKind : int { Rectangle, Square, RoundRect, RoundSquare, Ellipse, Circle };

// The figure inside a control of `size` for a pen of width p: inset by p div 2; with
// p > 0 the figure is the control's size − p + 1; squares and circles use the smaller
// side, centred in the other direction.
QRect ShapeFigureRect(QSize size, int penWidth, TShapeKind kind);

// One figure: its pen draws the outline, its brush fills.
class TShapeControl : public QWidget {
public:
    explicit TShapeControl(QWidget* parent) : QWidget(parent) {}
    TShapeKind Kind = TShapeKind::Rectangle;
    QPen Pen;
    QBrush Brush;

protected:
    void paintEvent(QPaintEvent* event) override;
};

class TKSShape : public TKSVisualElement {
public:
    TKSShape(TWatchModel& model, TVisualElementHost& host, QWidget* parent);
    void ProcessNewSettings() override;
    TShapeControl* Shape1() const { return shape_; }
    TShapeControl* ShapeShadow() const { return shadow_; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void PlaceShadow();
    TShapeControl* shadow_;  // created first: lies behind the shape
    TShapeControl* shape_;
};

}  // namespace orvane

/*
 * Draws the status bar's activity indicator from the view last given to Show: background, a grey
 * one-pixel frame, then one lamp per lamp position. Show also turns the view's hint into the
 * tooltip and schedules a repaint.
 */
#include "ui/StatusIndicatorWidget.h"

#include <QPainter>

namespace orvane {

namespace {

constexpr int kFrameMargin = 2;
constexpr int kLampMargin = 3;  // between the frame and the lamps, top and bottom
constexpr int kMinimumHeight = 14;

}  // namespace

QString HintAsToolTip(const QString& hint) {
    QString text = hint;
    // Each "\r" becomes a line break, so "a\rb" shows as two lines.
    return text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
}

TStatusIndicatorWidget::TStatusIndicatorWidget(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("StatusIndicator"));
    setFixedWidth(TStatusIndicator::kWidth);
    setMinimumHeight(kMinimumHeight);
}

QSize TStatusIndicatorWidget::sizeHint() const {
    return {TStatusIndicator::kWidth, kMinimumHeight};
}

void TStatusIndicatorWidget::Show(const TStatusIndicatorView& view) {
    view_ = view;
    setToolTip(HintAsToolTip(view.Hint));
    update();
}

void TStatusIndicatorWidget::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QRect frame = rect().adjusted(0, 0, -1, -1);
    // A view without a background uses the palette's window colour.
    painter.fillRect(rect(), view_.Background.value_or(palette().color(QPalette::Window)));
    painter.setPen(Qt::gray);
    painter.drawRect(frame);
    // The lamp height is at least 1 px; a 14 px high widget gives 8 px lamps.
    const int lampHeight = std::max(1, height() - 2 * kLampMargin);
    for (int position : view_.LampPositions) {
        // Each lamp slot is the lamp width plus a 1 px gap, so position 2 starts at x = 2 + 2 *
        // (kLampWidth + 1).
        const int x = kFrameMargin + position * (TStatusIndicator::kLampWidth + 1);
        painter.fillRect(x, kLampMargin, TStatusIndicator::kLampWidth, lampHeight, view_.LampColor);
    }
}

}  // namespace orvane

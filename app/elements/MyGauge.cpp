/*
 * Draws a percentage gauge into an RGB image and paints that image, so the control and any caller
 * of Drawing get the same pixels. progress_ is clamped to the public MinValue..MaxValue range and
 * turned into a percentage by GaugePercentOf. DrawArea paints the chosen kind inside the border,
 * and the percentage text is XORed on top.
 */
#include "elements/MyGauge.h"

#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>

namespace orvane {

TMyGauge::TMyGauge(QWidget* parent) : QWidget(parent) {}

void TMyGauge::SetProgress(int progress) {
    const int before = Percent();
    // The bounds are ordered with min and max, so MinValue above MaxValue still clamps; a repaint
    // happens only when the shown percentage changes.
    progress_ = std::clamp(progress, std::min(MinValue, MaxValue), std::max(MinValue, MaxValue));
    if (Percent() != before)
        update();
}

void TMyGauge::DrawArea(QPainter& painter, const QRect& area, int percent) const {
    const QColor own = palette().color(QPalette::Window);
    switch (Kind) {
        case TGaugeKind::Text:
            painter.fillRect(area, BackColor);
            break;
        case TGaugeKind::HorizontalBar: {
            painter.fillRect(area, BackColor);
            // For example, 37% of 150 px gives 37*150/100 = 55 px filled from the left, and min
            // keeps the bar inside the area.
            const int filled = std::min(area.width(), percent * area.width() / 100);
            painter.fillRect(QRect(area.left(), area.top(), filled, area.height()), ForeColor);
            break;
        }
        case TGaugeKind::VerticalBar: {
            painter.fillRect(area, BackColor);
            const int filled = std::min(area.height(), percent * area.height() / 100);
            // Filled from the bottom: bottom() is the last row, so +1 makes the top of the fill
            // start at the right row.
            painter.fillRect(QRect(area.left(), area.bottom() - filled + 1, area.width(), filled),
                             ForeColor);
            break;
        }
        case TGaugeKind::Pie: {
            painter.fillRect(area, own);
            painter.setRenderHint(QPainter::Antialiasing);
            painter.setPen(ForeColor);
            painter.setBrush(BackColor);
            const QRect ellipse = area.adjusted(0, 0, -1, -1);
            painter.drawEllipse(ellipse);
            if (percent >= 1) {
                painter.setBrush(ForeColor);
                // From 12 o'clock clockwise (Qt counts counter-clockwise from 3 o'clock).
                painter.drawPie(ellipse, 90 * 16, -static_cast<int>(percent * 3.6 * 16));
            }
            break;
        }
        case TGaugeKind::Needle: {
            painter.fillRect(area, own);
            painter.setRenderHint(QPainter::Antialiasing);
            painter.setPen(ForeColor);
            painter.setBrush(BackColor);
            // The ellipse is twice the area's height, and only its upper half is drawn, so the
            // semicircle fills the area with its centre on the bottom edge.
            const QRectF ellipse(area.left(), area.top(), area.width() - 1,
                                 2.0 * area.height() - 1);
            painter.drawChord(ellipse, 0, 180 * 16);
            if (percent >= 1) {
                const QPointF centre = ellipse.center();
                // 0% points left (angle pi), 50% straight up and 100% right; y is subtracted
                // because screen y grows downwards.
                const double angle = M_PI * (1.0 - percent / 100.0);
                const QPointF rim(centre.x() + std::cos(angle) * ellipse.width() / 2,
                                  centre.y() - std::sin(angle) * ellipse.height() / 2);
                painter.setPen(QPen(ForeColor, 2));
                painter.drawLine(centre, rim);
            }
            break;
        }
    }
}

QImage TMyGauge::Drawing() const {
    QImage image(size(), QImage::Format_RGB32);
    // The black shows in the border pixels that SingleBorder leaves outside area.
    image.fill(Qt::black);
    QPainter painter(&image);
    const QRect area = SingleBorder ? rect().adjusted(1, 1, -1, -1) : rect();
    const int percent = Percent();
    // save and restore undo DrawArea's pen, brush and antialiasing before the text is drawn.
    painter.save();
    DrawArea(painter, area, percent);
    painter.restore();
    if (ShowText) {
        // Inverted pixels under the glyphs: readable over both colours.
        painter.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
        painter.setPen(Qt::white);
        QFont plain = font();
        plain.setStyleStrategy(QFont::NoAntialias);  // whole pixels invert cleanly
        painter.setFont(plain);
        painter.drawText(area, Qt::AlignCenter, QStringLiteral("%1%").arg(percent));
    }
    return image;
}

void TMyGauge::paintEvent(QPaintEvent* event) {
    (void)event;
    QPainter painter(this);
    painter.drawImage(0, 0, Drawing());
}

}  // namespace orvane

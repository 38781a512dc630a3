// The gauge control: a percentage drawn as text, a horizontal or vertical bar, a pie or
// a needle, with the percentage written over it in inverted pixels.
#pragma once

#include "elements/ElementLook.h"

#include <QColor>
#include <QWidget>

namespace orvane {

class TMyGauge : public QWidget {
public:
    explicit TMyGauge(QWidget* parent);

    int MinValue = 0;
    int MaxValue = 100;
    // Kept within [MinValue, MaxValue]; repaints when the percentage changes.
    void SetProgress(int progress);
    int Progress() const { return progress_; }
    int Percent() const { return GaugePercentOf(progress_, MinValue, MaxValue); }

    TGaugeKind Kind = TGaugeKind::VerticalBar;
    bool ShowText = true;
    bool SingleBorder = false;
    QColor ForeColor{0xFF, 0x00, 0x00};
    QColor BackColor{0xFF, 0xFF, 0xFF};

    // The whole drawing as an image of the control's size.
    QImage Drawing() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void DrawArea(QPainter& painter, const QRect& area, int percent) const;
    int progress_ = 0;
};

}  // namespace orvane

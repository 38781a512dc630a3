// The gauge control: a percentage drawn as text, a horizontal or vertical bar, a pie or
// a needle, with the percentage written over it in inverted pixels.
#pragma once

#include <QColor>
#include <QWidget>

namespace orvane {

enum class TGaugeKind : int { Text = 0, HorizontalBar = 1, VerticalBar = 2, Pie = 3, Needle = 4 };

// percent = trunc((progress − min) × 100 / (max − min)); 0 when max equals min.
int GaugePercentOf(int progress, int minValue, int maxValue);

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

// The chart's drawing: one QCustomPlot with two stacked axis rectangles on one time
// axis, the value chart above (left and right axes) and the flag chart below (one band
// per flag). Each redraw hands the plot only the thinned points of the visible range;
// the cursors sit on a layer of their own, so moving them never redraws the series.
#pragma once

#include "logging/ChartData.h"

#include <qcustomplot.h>

#include <array>
#include <optional>

namespace orvane {

// What the user sees of the time and value axes: one step of the zoom history.
struct TChartView {
    QCPRange Time, Left, Right;
    bool operator==(const TChartView& other) const {
        return Time == other.Time && Left == other.Left && Right == other.Right;
    }
};

struct TChartCursorLine {
    QString Name;
    bool Vertical = true;
    bool Visible = false;
    double Position = 0;  // time (vertical) or left-axis value
    QPen Pen;
    QCPItemStraightLine* Line = nullptr;
    QCPItemStraightLine* FlagLine = nullptr;  // vertical cursors cross the flag chart too
};

class TChartPlot : public QCustomPlot {
    Q_OBJECT
public:
    explicit TChartPlot(TChartData& data, QWidget* parent = nullptr);

    // Graphs for the data's series, in its order, ticked ones visible.
    void RebuildGraphs(int valueLineWidth, int flagLineWidth);
    // Thins every series to the visible range and replots.
    void Redraw();
    void SetTimeRange(double from, double to);
    void ZoomTime(double factor);
    void SetLeftRange(double low, double high);
    void SetRightRange(double low, double high);
    TChartView View() const;
    void SetView(const TChartView& view);
    // The grid on or off, and whether the value chart's horizontal lines follow the
    // right axis instead of the left one.
    void SetGrid(bool on, bool rightAxis);
    // Moves the time axis and both value axes by the mouse's way from `from` to `to`.
    void Pan(const QPointF& from, const QPointF& to);
    // One line per visible value series with a point within a few pixels of `pixel`:
    // title, value and the point's time.
    QString HintAt(const QPointF& pixel) const;
    // The time range of all points (false when there are none).
    bool DataTimeRange(double& from, double& to) const;

    QCPAxisRect* ValueRect() const { return valueRect_; }
    QCPAxisRect* FlagRect() const { return flagRect_; }
    QCPAxis* TimeAxis() const { return valueRect_->axis(QCPAxis::atBottom); }

    // Cursors: X1, X2, Y left 1, Y left 2, Y right 1, Y right 2.
    std::array<TChartCursorLine, 6>& Cursors() { return cursors_; }
    void UpdateCursors();
    // Cursor i at pixel column 200 + 25 i or row 50 + 25 i of the value chart.
    void BringCursorsToScreen();
    // The visible cursor whose line lies within 2 pixels of `pixel`, last first; -1: none.
    int CursorAt(const QPointF& pixel) const;
    void MoveCursor(int index, const QPointF& pixel);

    // The yellow cross-hair through the mouse: vertical in both charts, horizontal in the
    // value chart.
    void SetCrossHairEnabled(bool on);

signals:
    void CursorsChanged();
    // The rubber band or the wheel changed the view; `before` is the view it left.
    void Zoomed(const TChartView& before);
    // The mouse over the value chart: the time and both axes' values under it.
    void MouseAt(double time, double left, double right);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    void SetUpRects();
    void SetUpCursors();
    void StyleAxis(QCPAxis* axis);
    void FollowTimeRange(const QCPRange& range);

    TChartData& data_;
    QCPAxisRect* valueRect_ = nullptr;
    QCPAxisRect* flagRect_ = nullptr;
    std::array<TChartCursorLine, 6> cursors_;
    void MoveCrossHair(const QPointF& pixel);

    void ReportZoom(const TChartView& before);

    int dragging_ = -1;
    std::optional<QPointF> panFrom_;
    TChartView pressView_;
    bool crossHair_ = false;
    std::array<QCPItemStraightLine*, 3> crossLines_{};
    std::vector<double> xs_, ys_;
};

}  // namespace orvane

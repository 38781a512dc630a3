/*
 * A QCustomPlot with two stacked axis rects that share one time axis: the value rect above, with a
 * left and a right value axis, and below it the flag rect, whose height grows with the number of
 * flag series. Series and points come from TChartData. RebuildGraphs makes one graph per series in
 * the data's order, and Redraw refills those graphs with points thinned to the visible time range,
 * so graph i matches series i only after a rebuild. The cursor lines and the cross-hair live on a
 * buffered layer above the graphs and are replotted alone. Mouse handling drags cursors, pans with
 * the right button, zooms with the wheel and the rubber band, and reports each zoom that changed
 * the view through Zoomed.
 */
#include "logging/ChartPlot.h"

#include "logging/ChartGeometry.h"
#include "platform/NumberFormat.h"

#include <cmath>

namespace orvane {

namespace {

// Cursors and cross-hair get their own buffered layer, so moving them repaints only that layer and
// not the graphs.
const QString kCursorLayer = QStringLiteral("cursors");
// How close, in pixels, the mouse must be to pick up a cursor.
constexpr double kGrabPixels = 2;
// Half-width in pixels of the tooltip's search window around the mouse.
constexpr double kHintPixels = 3;

QPen CursorPen(QRgb rgb) {
    return QPen(QColor(rgb), 1, Qt::DashDotLine);
}

}  // namespace

TChartPlot::TChartPlot(TChartData& data, QWidget* parent) : QCustomPlot(parent), data_(data) {
    setObjectName(QStringLiteral("Plot"));
    setBackground(Qt::black);
    SetUpRects();
    SetUpCursors();
    // The wheel zooms the time axis; a left drag zooms into its rubber band; the right
    // button pans (mouseMoveEvent).
    setInteractions(QCP::iRangeZoom);
    setSelectionRectMode(QCP::srmZoom);
    selectionRect()->setPen(QPen(Qt::white, 1, Qt::DashLine));
    SetGrid(true, false);
}

void TChartPlot::StyleAxis(QCPAxis* axis) {
    axis->setBasePen(QPen(Qt::gray));
    axis->setTickPen(QPen(Qt::gray));
    axis->setSubTickPen(QPen(Qt::gray));
    axis->setTickLabelColor(Qt::white);
    axis->setLabelColor(Qt::white);
    axis->grid()->setPen(QPen(QColor(60, 60, 60), 0, Qt::DotLine));
}

void TChartPlot::SetUpRects() {
    plotLayout()->clear();
    valueRect_ = new QCPAxisRect(this);
    flagRect_ = new QCPAxisRect(this);
    plotLayout()->addElement(0, 0, valueRect_);
    plotLayout()->addElement(1, 0, flagRect_);
    auto* margins = new QCPMarginGroup(this);
    valueRect_->setMarginGroup(QCP::msLeft | QCP::msRight, margins);
    flagRect_->setMarginGroup(QCP::msLeft | QCP::msRight, margins);
    valueRect_->axis(QCPAxis::atRight)->setVisible(true);
    flagRect_->axis(QCPAxis::atRight)->setVisible(true);
    flagRect_->axis(QCPAxis::atRight)->setTickLabels(false);
    // One date-time ticker is shared by both time axes, so keys are seconds since the epoch, shown
    // as hh:mm:ss.
    auto ticker = QSharedPointer<QCPAxisTickerDateTime>::create();
    ticker->setDateTimeFormat(QStringLiteral("hh:mm:ss"));
    for (QCPAxisRect* rect : {valueRect_, flagRect_}) {
        rect->axis(QCPAxis::atBottom)->setTicker(ticker);
        rect->setRangeZoom(Qt::Horizontal);
        for (QCPAxis* axis : rect->axes())
            StyleAxis(axis);
    }
    flagRect_->axis(QCPAxis::atLeft)->setTickLabels(false);
    // Zoom is horizontal only in both rects, so the wheel scales just the time axis.
    flagRect_->setRangeZoomAxes(flagRect_->axis(QCPAxis::atBottom), nullptr);
    valueRect_->setRangeZoomAxes({TimeAxis()}, {valueRect_->axis(QCPAxis::atLeft), valueRect_->axis(QCPAxis::atRight)});
    // The time labels show only under the flag rect, which is the bottom of the whole chart.
    valueRect_->axis(QCPAxis::atBottom)->setTickLabels(false);
    SetLeftRange(0, 100);
    SetRightRange(0, 100);
    // The value rect's time axis and the flag rect's time axis are kept in step in both
    // directions.
    connect(TimeAxis(), qOverload<const QCPRange&>(&QCPAxis::rangeChanged), this, &TChartPlot::FollowTimeRange);
    connect(flagRect_->axis(QCPAxis::atBottom), qOverload<const QCPRange&>(&QCPAxis::rangeChanged), this,
            [this](const QCPRange& range) { TimeAxis()->setRange(range); });
}

void TChartPlot::FollowTimeRange(const QCPRange& range) {
    flagRect_->axis(QCPAxis::atBottom)->setRange(range);
}

void TChartPlot::SetUpCursors() {
    // The layer is placed above "main", so the lines draw over the graphs.
    addLayer(kCursorLayer, layer(QStringLiteral("main")), limAbove);
    layer(kCursorLayer)->setMode(QCPLayer::lmBuffered);
    const std::array<std::pair<const char*, QRgb>, 6> defaults{{{"CursorX1", 0xFF0000},
                                                                {"CursorX2", 0xFF8000},
                                                                {"CursorYleft1", 0x0000FF},
                                                                {"CursorYleft2", 0x0080FF},
                                                                {"CursorYright1", 0x008000},
                                                                {"CursorYright2", 0x00FF00}}};
    for (std::size_t i = 0; i < cursors_.size(); ++i) {
        TChartCursorLine& cursor = cursors_[i];
        // The first two entries are the vertical time cursors, each with a twin line in the flag
        // rect. The rest are horizontal and exist only in the value rect.
        cursor.Name = QString::fromLatin1(defaults[i].first);
        cursor.Vertical = i < 2;
        cursor.Pen = CursorPen(defaults[i].second);
        cursor.Line = new QCPItemStraightLine(this);
        cursor.Line->setClipAxisRect(valueRect_);
        cursor.Line->setLayer(kCursorLayer);
        for (QCPItemPosition* position : cursor.Line->positions())
            position->setAxisRect(valueRect_), position->setAxes(TimeAxis(), valueRect_->axis(QCPAxis::atLeft));
        if (cursor.Vertical) {
            cursor.FlagLine = new QCPItemStraightLine(this);
            cursor.FlagLine->setClipAxisRect(flagRect_);
            cursor.FlagLine->setLayer(kCursorLayer);
            for (QCPItemPosition* position : cursor.FlagLine->positions()) {
                position->setAxisRect(flagRect_);
                position->setAxes(flagRect_->axis(QCPAxis::atBottom), flagRect_->axis(QCPAxis::atLeft));
            }
        }
    }
    for (std::size_t i = 0; i < crossLines_.size(); ++i) {
        // Index 2 is the cross-hair's vertical line in the flag rect. Indices 0 and 1 are the
        // vertical and horizontal lines in the value rect, as MoveCrossHair sets them.
        QCPAxisRect* rect = i == 2 ? flagRect_ : valueRect_;
        auto* line = new QCPItemStraightLine(this);
        line->setClipAxisRect(rect);
        line->setLayer(kCursorLayer);
        line->setPen(QPen(Qt::yellow, 1, Qt::SolidLine));
        line->setVisible(false);
        for (QCPItemPosition* position : line->positions()) {
            position->setAxisRect(rect);
            position->setAxes(rect->axis(QCPAxis::atBottom), rect->axis(QCPAxis::atLeft));
        }
        crossLines_[i] = line;
    }
    UpdateCursors();
}

void TChartPlot::SetCrossHairEnabled(bool on) {
    crossHair_ = on;
    if (!on) {
        for (QCPItemStraightLine* line : crossLines_)
            line->setVisible(false);
        layer(kCursorLayer)->replot();
    }
}

void TChartPlot::MoveCrossHair(const QPointF& pixel) {
    // The lines show only with the cross-hair on and the mouse inside the value rect. MouseAt is
    // sent whenever the mouse is inside, whether the cross-hair is on or not.
    const bool inside = crossHair_ && valueRect_->rect().contains(pixel.toPoint());
    const double time = TimeAxis()->pixelToCoord(pixel.x());
    const double left = valueRect_->axis(QCPAxis::atLeft)->pixelToCoord(pixel.y());
    // Two points on the same time, (time, 0) and (time, 1), make a vertical line through it
    // whatever the axis range.
    crossLines_[0]->point1->setCoords(time, 0), crossLines_[0]->point2->setCoords(time, 1);
    crossLines_[1]->point1->setCoords(0, left), crossLines_[1]->point2->setCoords(1, left);
    crossLines_[2]->point1->setCoords(time, 0), crossLines_[2]->point2->setCoords(time, 1);
    for (QCPItemStraightLine* line : crossLines_)
        line->setVisible(inside);
    layer(kCursorLayer)->replot();
    if (valueRect_->rect().contains(pixel.toPoint()))
        emit MouseAt(time, left, valueRect_->axis(QCPAxis::atRight)->pixelToCoord(pixel.y()));
}

void TChartPlot::UpdateCursors() {
    // Pens and visibility are copied from the cursor structs on every call, so callers edit the
    // structs and then call this.
    for (TChartCursorLine& cursor : cursors_) {
        if (cursor.Vertical) {
            cursor.Line->point1->setCoords(cursor.Position, 0);
            cursor.Line->point2->setCoords(cursor.Position, 1);
            cursor.FlagLine->point1->setCoords(cursor.Position, 0);
            cursor.FlagLine->point2->setCoords(cursor.Position, 1);
            cursor.FlagLine->setPen(cursor.Pen);
            cursor.FlagLine->setVisible(cursor.Visible);
        } else {
            cursor.Line->point1->setCoords(0, cursor.Position);
            cursor.Line->point2->setCoords(1, cursor.Position);
        }
        cursor.Line->setPen(cursor.Pen);
        cursor.Line->setVisible(cursor.Visible);
    }
    layer(kCursorLayer)->replot();
}

void TChartPlot::RebuildGraphs(int valueLineWidth, int flagLineWidth) {
    // Every graph is dropped, so the chart is empty until the next Redraw fills it.
    clearGraphs();
    const int flags = data_.FlagCount();
    for (const auto& series : data_.Series()) {
        QCPAxisRect* rect = series->Flag ? flagRect_ : valueRect_;
        // Flags always use the flag rect's left axis. A value series uses the left axis when its
        // Axis is 1 and the right axis otherwise.
        QCPAxis* valueAxis = rect->axis(series->Flag || series->Axis == 1 ? QCPAxis::atLeft : QCPAxis::atRight);
        QCPGraph* graph = addGraph(rect->axis(QCPAxis::atBottom), valueAxis);
        graph->setName(series->Title);
        graph->setPen(QPen(series->Color, series->Flag ? flagLineWidth : valueLineWidth));
        // Left step style holds a flag's value until its next point.
        graph->setLineStyle(series->Flag ? QCPGraph::lsStepLeft : QCPGraph::lsLine);
        // Points are already thinned by the store, so QCustomPlot's own adaptive sampling is
        // switched off.
        graph->setAdaptiveSampling(false);  // the store already thinned the points
        graph->setVisible(series->Ticked);
    }
    // Each flag band is 2 high, so three flags need 0..6. The range never goes below 0..2.
    flagRect_->axis(QCPAxis::atLeft)->setRange(0, std::max(FlagAxisMaximum(flags), 2));
    // A tiny stretch with fixed minimum and maximum heights holds the flag rect at its computed
    // height and gives the rest to the value rect. For example, three flags give 12*3+68 = 104
    // pixels.
    plotLayout()->setRowStretchFactor(1, 0.001);
    flagRect_->setMinimumSize(0, FlagChartHeight(flags));
    flagRect_->setMaximumSize(QWIDGETSIZE_MAX, FlagChartHeight(flags));
}

void TChartPlot::Redraw() {
    const QCPRange range = TimeAxis()->range();
    // The thinning target is one column per pixel of the value rect, with at least 100.
    const int columns = std::max(valueRect_->width(), 100);
    const auto& series = data_.Series();
    // Graphs and series are matched by index. Bounding by both counts skips series added since the
    // last RebuildGraphs.
    for (int i = 0; i < graphCount() && i < static_cast<int>(series.size()); ++i) {
        const TChartSeries& s = *series[static_cast<std::size_t>(i)];
        s.Points.Thin(range.lower, range.upper, columns, xs_, ys_);
        // A flag's values are lifted by 2(k-1) for its band k, so the third band starts at 4.
        const double offset = FlagBandOffset(data_.FlagBand(s));
        if (s.Flag) {
            for (double& y : ys_)
                y += offset;
        }
        // The last argument tells QCustomPlot the keys are already ascending, so it skips sorting.
        // Thin is relied on to return them in that order.
        graph(i)->setData(QVector<double>(xs_.begin(), xs_.end()), QVector<double>(ys_.begin(), ys_.end()), true);
        graph(i)->setVisible(s.Ticked);
    }
    // A queued replot merges several requests made in one event cycle into one repaint.
    replot(rpQueuedReplot);
}

void TChartPlot::SetTimeRange(double from, double to) {
    TimeAxis()->setRange(from, to);
}

void TChartPlot::ZoomTime(double factor) {
    // scaleRange works around the range's centre, so a factor of 2 halves the shown span about the
    // middle.
    TimeAxis()->scaleRange(1.0 / factor);
}

void TChartPlot::SetLeftRange(double low, double high) {
    valueRect_->axis(QCPAxis::atLeft)->setRange(low, high);
}

void TChartPlot::SetRightRange(double low, double high) {
    valueRect_->axis(QCPAxis::atRight)->setRange(low, high);
}

bool TChartPlot::DataTimeRange(double& from, double& to) const {
    bool any = false;
    for (const auto& series : data_.Series()) {
        const TPointStore& points = series->Points;
        if (points.Size() == 0)
            continue;
        // The first non-empty series seeds from and to. Each store's first and last points are
        // taken as its earliest and latest. If every series is empty, the result is false and from
        // and to are left untouched.
        from = any ? std::min(from, points.X(0)) : points.X(0);
        to = any ? std::max(to, points.X(points.Size() - 1)) : points.X(points.Size() - 1);
        any = true;
    }
    return any;
}

void TChartPlot::BringCursorsToScreen() {
    QCPAxis* left = valueRect_->axis(QCPAxis::atLeft);
    for (std::size_t i = 0; i < cursors_.size(); ++i) {
        TChartCursorLine& cursor = cursors_[i];
        // Each cursor sits 25 px beyond the one before, so they fan out instead of stacking. X1 is
        // 200 px from the left and X2 225 px; the first horizontal cursor is 100 px from the top.
        const double step = 25.0 * static_cast<double>(i);
        // Clamped into the plot area, so a small chart still shows every cursor.
        if (cursor.Vertical) {
            const double pixel = std::min(valueRect_->left() + 200 + step, valueRect_->right() - 1.0);
            cursor.Position = TimeAxis()->pixelToCoord(pixel);
        } else {
            const double pixel = std::min(valueRect_->top() + 50 + step, valueRect_->bottom() - 1.0);
            cursor.Position = left->pixelToCoord(pixel);
        }
    }
    UpdateCursors();
    emit CursorsChanged();
}

int TChartPlot::CursorAt(const QPointF& pixel) const {
    QCPAxis* left = valueRect_->axis(QCPAxis::atLeft);
    // The search runs from the last cursor down, so where lines overlap the later one is picked.
    // Hidden cursors cannot be grabbed.
    for (int i = static_cast<int>(cursors_.size()) - 1; i >= 0; --i) {
        const TChartCursorLine& cursor = cursors_[static_cast<std::size_t>(i)];
        if (!cursor.Visible)
            continue;
        const double at = cursor.Vertical ? TimeAxis()->coordToPixel(cursor.Position) : left->coordToPixel(cursor.Position);
        if (std::fabs((cursor.Vertical ? pixel.x() : pixel.y()) - at) <= kGrabPixels)
            return i;
    }
    return -1;
}

void TChartPlot::MoveCursor(int index, const QPointF& pixel) {
    TChartCursorLine& cursor = cursors_[static_cast<std::size_t>(index)];
    // A vertical cursor takes the time under the mouse, a horizontal one the left-axis value.
    cursor.Position = cursor.Vertical ? TimeAxis()->pixelToCoord(pixel.x())
                                      : valueRect_->axis(QCPAxis::atLeft)->pixelToCoord(pixel.y());
    UpdateCursors();
    emit CursorsChanged();
}

TChartView TChartPlot::View() const {
    return {TimeAxis()->range(), valueRect_->axis(QCPAxis::atLeft)->range(),
            valueRect_->axis(QCPAxis::atRight)->range()};
}

void TChartPlot::SetView(const TChartView& view) {
    SetTimeRange(view.Time.lower, view.Time.upper);
    SetLeftRange(view.Left.lower, view.Left.upper);
    SetRightRange(view.Right.lower, view.Right.upper);
}

void TChartPlot::SetGrid(bool on, bool rightAxis) {
    for (QCPAxisRect* rect : {valueRect_, flagRect_})
        rect->axis(QCPAxis::atBottom)->grid()->setVisible(on);
    valueRect_->axis(QCPAxis::atLeft)->grid()->setVisible(on && !rightAxis);
    valueRect_->axis(QCPAxis::atRight)->grid()->setVisible(on && rightAxis);
    flagRect_->axis(QCPAxis::atLeft)->grid()->setVisible(on);
    flagRect_->axis(QCPAxis::atRight)->grid()->setVisible(false);
    replot(rpQueuedReplot);
}

void TChartPlot::Pan(const QPointF& from, const QPointF& to) {
    // Each axis moves by the distance in values the mouse covered, so the point under the mouse
    // stays under it. The flag rect's time axis follows through the link set up in SetUpRects.
    for (QCPAxis* axis : {TimeAxis(), valueRect_->axis(QCPAxis::atLeft), valueRect_->axis(QCPAxis::atRight)}) {
        const bool horizontal = axis->orientation() == Qt::Horizontal;
        axis->moveRange(axis->pixelToCoord(horizontal ? from.x() : from.y()) -
                        axis->pixelToCoord(horizontal ? to.x() : to.y()));
    }
    Redraw();
}

QString TChartPlot::HintAt(const QPointF& pixel) const {
    QStringList lines;
    const double from = TimeAxis()->pixelToCoord(pixel.x() - kHintPixels);
    const double to = TimeAxis()->pixelToCoord(pixel.x() + kHintPixels);
    for (int i = 0; i < graphCount(); ++i) {
        const QCPGraph* g = graph(i);
        if (!g->visible() || g->keyAxis()->axisRect() != valueRect_)
            continue;
        const QCPGraphData* nearest = nullptr;
        // A point counts only within 3 pixels vertically of the mouse. Among those, the nearest by
        // pixel distance wins, and it must be closer than 6.
        double best = kHintPixels * 2;
        for (auto it = g->data()->findBegin(from, false); it != g->data()->findEnd(to, false); ++it) {
            const double dx = TimeAxis()->coordToPixel(it->key) - pixel.x();
            const double dy = g->valueAxis()->coordToPixel(it->value) - pixel.y();
            const double distance = std::hypot(dx, dy);
            if (std::fabs(dy) <= kHintPixels && distance < best) {
                nearest = &*it;
                best = distance;
            }
        }
        if (nearest != nullptr)
            lines << g->name() + QLatin1Char(' ') + FloatToText(nearest->value) + QStringLiteral(" (") +
                         DateTimeToText(QDateTime::fromMSecsSinceEpoch(std::llround(nearest->key * 1000))) +
                         QLatin1Char(')');
    }
    return lines.join(QLatin1Char('\n'));
}

void TChartPlot::ReportZoom(const TChartView& before) {
    // An unchanged view, such as a click without a drag, reports no zoom.
    if (View() == before)
        return;
    emit Zoomed(before);
}

void TChartPlot::mousePressEvent(QMouseEvent* event) {
    // A right press starts a pan and is not passed on, so QCustomPlot never sees right-button
    // drags.
    if (event->button() == Qt::RightButton) {
        panFrom_ = event->position();
        return;
    }
    // A left press on a cursor starts dragging it and is kept from QCustomPlot, so no rubber band
    // starts. The view is saved to compare on release.
    dragging_ = event->button() == Qt::LeftButton ? CursorAt(event->position()) : -1;
    pressView_ = View();
    if (dragging_ < 0)
        QCustomPlot::mousePressEvent(event);
}

void TChartPlot::mouseMoveEvent(QMouseEvent* event) {
    MoveCrossHair(event->position());
    if (dragging_ >= 0) {
        MoveCursor(dragging_, event->position());
        return;
    }
    if (panFrom_) {
        Pan(*panFrom_, event->position());
        // Panning goes step by step, each move panning from the previous mouse point.
        panFrom_ = event->position();
        return;
    }
    setToolTip(HintAt(event->position()));
    // Near a cursor, the mouse pointer shows which way the cursor can be dragged.
    const int near = CursorAt(event->position());
    if (near >= 0)
        setCursor(cursors_[static_cast<std::size_t>(near)].Vertical ? Qt::SizeHorCursor : Qt::SizeVerCursor);
    else
        unsetCursor();
    QCustomPlot::mouseMoveEvent(event);
}

void TChartPlot::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::RightButton) {
        panFrom_.reset();
        return;
    }
    if (dragging_ >= 0) {
        dragging_ = -1;
        return;
    }
    QCustomPlot::mouseReleaseEvent(event);
    // After the base class finishes any rubber-band zoom, the view is compared with the one saved
    // at the press.
    ReportZoom(pressView_);
}

void TChartPlot::wheelEvent(QWheelEvent* event) {
    const TChartView before = View();
    setFocus();
    QCustomPlot::wheelEvent(event);
    // The wheel's zoom is compared against the view just before the wheel turned.
    ReportZoom(before);
}

}  // namespace orvane

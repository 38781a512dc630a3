/*
 * Keeps the chart's series in creation order, each owning a point store. They are fed live by the
 * update cycle through AddPoint and directly by the file loader. Series are found by trimmed
 * title. A new series takes its colour from the colour list, and only colours of series on the
 * same chart (value or flag) count as used. External log mode blocks live points, and leaving it
 * clears every point so live data never follows file data.
 */
#include "logging/ChartData.h"

#include "logging/ChartColors.h"
#include "platform/DebugTrace.h"
#include "polling/ChartPoint.h"
#include "watches/WatchTypes.h"

#include <algorithm>
#include <cmath>

namespace orvane {

TChartData::TChartData() : Colors(DefaultChartColors()) {}

bool TChartData::SeriesTicked(const QString& name) {
    const TChartSeries* series = Find(name.trimmed());
    return series && series->Ticked;
}

void TChartData::AddPoint(const QString& name, int axis, double value, const QDateTime& time) {
    if (externalLogMode_)
        return;
    // Seconds since 1970 with a millisecond fraction. StartTime keeps the first live point's time
    // until ClearChart sets it back to 0.
    const double x = static_cast<double>(time.toMSecsSinceEpoch()) / 1000.0;
    if (StartTime == 0)
        StartTime = x;
    AddValue2Serie(name, axis, value, x);
}

TChartSeries* TChartData::Find(const QString& title) {
    const auto found = std::find_if(series_.begin(), series_.end(), [&](const auto& s) { return s->Title == title; });
    return found == series_.end() ? nullptr : found->get();
}

bool TChartData::CreateSerie(const QString& title, bool flag) {
    // Find returns only the first match, so a second series with the same title could never
    // receive points.
    if (title.trimmed().isEmpty() || Find(title.trimmed()))
        return false;
    auto series = std::make_unique<TChartSeries>(title.trimmed(), flag, storeLimit_);
    QList<QColor> used;
    for (const auto& other : series_) {
        if (other->Flag == flag)
            used << other->Color;
    }
    // The value-chart argument is !flag, so dark palette colours are skipped only for value
    // series.
    series->Color = ChartColorFor(Colors, series->Title, used, !flag);
    series_.push_back(std::move(series));
    return true;
}

bool TChartData::RemoveSerie(const QString& title) {
    const auto before = series_.size();
    std::erase_if(series_, [&](const auto& s) { return s->Title == title.trimmed(); });
    return series_.size() != before;
}

void TChartData::RemoveAll() {
    series_.clear();
}

void TChartData::ClearChart() {
    for (const auto& series : series_)
        series->Points.Clear();
    StartTime = 0;
    AboveDrawLimit = false;
}

bool TChartData::AddValue2Serie(const QString& title, int axis, double value, double x) {
    TChartSeries* series = Find(title.trimmed());
    if (!series) {
        DebugTrace(QStringLiteral("Value could not be added. Could not find ") + title.trimmed() +
                   QStringLiteral(" in graph"));
        return false;
    }
    TPointStore& points = series->Points;
    // Times must not decrease: a point at the same time as the last one is accepted, an earlier
    // one is refused.
    if (points.Size() > 0 && x < points.X(points.Size() - 1)) {
        DebugTrace(QStringLiteral("Value could not be added. Earlier than the last point of ") + series->Title);
        return false;
    }
    // A flag series keeps its axis. A value series goes to axis 1 when asked for 1, and to 2 for
    // any other number.
    if (!series->Flag)
        series->Axis = axis == 1 ? 1 : 2;
    points.Add(x, value);
    // Sticky: once any series holds more than DrawLimit points, this stays true until ClearChart.
    AboveDrawLimit = AboveDrawLimit || points.Size() > DrawLimit;
    return true;
}

// Counts flag series up to and including this one, in creation order. With series V, F1, V, F2, F2
// is band 2; removing F1 makes it band 1.
int TChartData::FlagBand(const TChartSeries& series) const {
    if (!series.Flag)
        return 0;
    int band = 0;
    for (const auto& other : series_) {
        band += other->Flag ? 1 : 0;
        if (other.get() == &series)
            return band;
    }
    // A series not held by this chart gets 0.
    return 0;
}

int TChartData::FlagCount() const {
    return static_cast<int>(std::count_if(series_.begin(), series_.end(), [](const auto& s) { return s->Flag; }));
}

void TChartData::SetStoreLimit(int stored) {
    // The clamped limit goes to every existing store as well as to stores made later.
    storeLimit_ = ClampedStoreLimit(stored);
    for (const auto& series : series_)
        series->Points.SetLimit(storeLimit_);
}

std::size_t TChartData::Evicted() const {
    std::size_t evicted = 0;
    for (const auto& series : series_)
        evicted += series->Points.Evicted();
    return evicted;
}

bool TChartData::HasPoints() const {
    return std::any_of(series_.begin(), series_.end(), [](const auto& s) { return s->Points.Size() > 0; });
}

void TChartData::SetExternalLogMode(bool on) {
    // Only the switch from on to off clears points; switching on keeps what is there.
    if (externalLogMode_ && !on)
        ClearChart();
    externalLogMode_ = on;
}

QList<QPair<QString, bool>> LiveChartSeries(const TWatchList& activeElements, const TDisplayUnits& units) {
    QList<QPair<QString, bool>> series;
    QStringList titles;
    for (const TWatchModel* element : activeElements) {
        const TSetData& record = element->DataRecord;
        // Unlogged and locked watches get no series.
        if (!record.Log || record.Locked)
            continue;
        const QString title = ChartSeriesName(record, units).trimmed();
        if (titles.contains(title)) {
            DebugTrace(QStringLiteral("Two logged watches share the chart title ") + title);
            continue;
        }
        titles << title;
        series.append({title, record.WatchType == WatchType::Flag});
    }
    return series;
}

QString FastGraphicCaption(QString caption, bool fast) {
    const QString mark = QStringLiteral(" [FASTGRAPHICUPDATE]");
    // Any existing mark is stripped first, so repeated calls with fast true leave exactly one
    // mark.
    if (caption.endsWith(mark))
        caption.chop(mark.size());
    return fast ? caption + mark : caption;
}

}  // namespace orvane

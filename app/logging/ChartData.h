// The chart's series and their points: the data side of the chart window and the update
// cycle's chart sink. Value series sit on the left (axis 1) or right axis; flag series
// store 0 or 1 and get their band offset only when drawn, so the bands stay right when
// a flag series goes. Points are kept per series in a TPointStore.
#pragma once

#include "logging/PointStore.h"
#include "polling/PollingHost.h"
#include "watches/DisplayUnits.h"
#include "watches/WatchModel.h"

#include <QColor>
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

namespace orvane {

struct TChartSeries {
    QString Title;
    bool Flag = false;
    int Axis = 1;  // 1 left, else right
    QColor Color;
    bool Ticked = true;
    TPointStore Points;
    TChartSeries(QString title, bool flag, std::size_t limit) : Title(std::move(title)), Flag(flag), Points(limit) {}
};

class TChartData : public TChartSink {
public:
    TChartData();

    // TChartSink
    bool Maximised() override { return WindowMaximised; }
    bool Visible() override { return WindowVisible; }
    bool SeriesTicked(const QString& name) override;
    void AddPoint(const QString& name, int axis, double value, const QDateTime& time) override;

    // False when the title is empty or taken.
    bool CreateSerie(const QString& title, bool flag);
    bool RemoveSerie(const QString& title);
    void RemoveAll();
    // Every point goes; series, colours and settings stay.
    void ClearChart();
    // Adds a point at `x` seconds since 1970; false (traced) when there is no such series
    // or the point is earlier than the series' last one.
    bool AddValue2Serie(const QString& title, int axis, double value, double x);

    TChartSeries* Find(const QString& title);
    const std::vector<std::unique_ptr<TChartSeries>>& Series() const { return series_; }
    // The band of a flag series (1 for the first flag series), 0 for a value series.
    int FlagBand(const TChartSeries& series) const;
    int FlagCount() const;

    void SetStoreLimit(int stored);
    std::size_t StoreLimit() const { return storeLimit_; }
    std::size_t Evicted() const;
    bool HasPoints() const;
    // Live points after file data: the file's points go first.
    void SetExternalLogMode(bool on);
    bool ExternalLogMode() const { return externalLogMode_; }

    QStringList Colors;
    bool WindowMaximised = false;
    bool WindowVisible = false;
    bool AboveDrawLimit = false;
    std::size_t DrawLimit = 432'000;
    double StartTime = 0;  // the time of the first live point, 0 before it

private:
    std::vector<std::unique_ptr<TChartSeries>> series_;
    std::size_t storeLimit_ = 432'000;
    bool externalLogMode_ = false;
};

// The live series of the logged, unlocked watches: the title the update cycle uses and
// whether it goes to the flag chart. A title taken by an earlier watch is left out (its
// points would land in the earlier series).
QList<QPair<QString, bool>> LiveChartSeries(const TWatchList& activeElements, const TDisplayUnits& units);

// The main window's caption with " [FASTGRAPHICUPDATE]" at its end while `fast` holds
// (the chart window maximised with fast graphic update on), without it otherwise.
QString FastGraphicCaption(QString caption, bool fast);

}  // namespace orvane

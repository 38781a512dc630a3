/*
 * Turns a log file's bytes into one point store per legend record, then hands those stores to the
 * chart. LoadLogPoints fills only its own result. ShowLoadedLog replaces every series and moves
 * each store into the series made for the record at the same index.
 */
#include "logging/ChartFileLoad.h"

namespace orvane {

namespace {

class TStoreRows : public TLogRowSink {
public:
    explicit TStoreRows(std::vector<TPointStore>& stores) : stores_(stores) {}
    void AddRow(double time, const std::vector<TLogCell>& cells) override {
        // Cells beyond the legend's record count are dropped. An invalid cell leaves a gap in that
        // series only.
        for (std::size_t i = 0; i < cells.size() && i < stores_.size(); ++i) {
            if (cells[i].Valid)
                stores_[i].Add(time, cells[i].Value);
        }
    }

private:
    std::vector<TPointStore>& stores_;
};

QString UniqueTitle(TChartData& chart, const QString& title) {
    QString unique = title;
    // With "Temp" taken, this tries "Temp (2)", then "Temp (3)", until Find fails.
    for (int n = 2; chart.Find(unique); ++n)
        unique = title + QStringLiteral(" (%1)").arg(n);
    return unique;
}

}  // namespace

TLoadedLog LoadLogPoints(std::string_view bytes, std::size_t storeLimit, const TLogReadControl& control) {
    TLoadedLog loaded;
    const qsizetype records = ReadLogLegend(bytes).size();
    // Stores are sized from the legend before any row is read, so cell i always lands in store i.
    loaded.Stores.assign(static_cast<std::size_t>(records), TPointStore(storeLimit));
    TStoreRows rows(loaded.Stores);
    loaded.Result = ReadLogFile(bytes, rows, control);
    return loaded;
}

void ShowLoadedLog(TChartData& chart, TLoadedLog&& loaded) {
    chart.RemoveAll();
    chart.SetExternalLogMode(true);
    const QList<TLogRecord>& records = loaded.Result.Records;
    for (qsizetype i = 0; i < records.size(); ++i) {
        const TLogRecord& record = records[i];
        const QString title = UniqueTitle(chart, LogSeriesTitle(record));
        const bool flag = record.WatchType.compare(QStringLiteral("flag"), Qt::CaseInsensitive) == 0;
        chart.CreateSerie(title, flag);
        TChartSeries* series = chart.Find(title);
        // Any ChartYAxis other than 1 goes to the right axis.
        series->Axis = record.ChartYAxis == 1 ? 1 : 2;
        if (static_cast<std::size_t>(i) < loaded.Stores.size())
            series->Points = std::move(loaded.Stores[static_cast<std::size_t>(i)]);
    }
}

}  // namespace orvane

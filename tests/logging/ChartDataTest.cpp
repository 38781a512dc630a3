// The chart's series: flag-only recordings, time order, file data against live data,
// colours and a written file loaded back.
#include "logging/ChartColors.h"
#include "logging/ChartData.h"
#include "logging/ChartFileLoad.h"
#include "logging/LogHeader.h"

#include <gtest/gtest.h>

namespace orvane {
namespace {

TEST(ChartData, PointsForAnyExistingSeriesInTimeOrder) {
    TChartData chart;
    // Creating the same name again, or a name of blanks, fails.
    ASSERT_TRUE(chart.CreateSerie("1 - Burner", true));  // a flag-only recording
    EXPECT_FALSE(chart.CreateSerie("1 - Burner", false));
    EXPECT_FALSE(chart.CreateSerie("  ", false));
    // Arguments are series name, axis, value and time. A point older than the last one is dropped,
    // an unknown name fails, and blanks around the name are ignored.
    EXPECT_TRUE(chart.AddValue2Serie("1 - Burner", 1, 1, 10));
    EXPECT_FALSE(chart.AddValue2Serie("1 - Burner", 1, 0, 9));  // earlier: dropped
    EXPECT_FALSE(chart.AddValue2Serie("nothing", 1, 0, 11));
    EXPECT_TRUE(chart.AddValue2Serie(" 1 - Burner ", 1, 0, 11));
    EXPECT_EQ(chart.Find("1 - Burner")->Points.Size(), 2u);
    // Bands follow the flag series that remain; the stored values stay 0 and 1.
    chart.CreateSerie("1 - Pump", true);
    chart.CreateSerie("1 - Flow", false);
    // FlagBand numbers the flag series in creation order from 1, so Pump is band 2 behind Burner
    // and moves to band 1 once Burner is gone; a non-flag series gets band 0.
    EXPECT_EQ(chart.FlagBand(*chart.Find("1 - Pump")), 2);
    chart.RemoveSerie("1 - Burner");
    EXPECT_EQ(chart.FlagBand(*chart.Find("1 - Pump")), 1);
    EXPECT_EQ(chart.FlagBand(*chart.Find("1 - Flow")), 0);
    // Adding a point on another axis moves the whole series to that axis.
    chart.AddValue2Serie("1 - Flow", 2, 5, 12);
    EXPECT_EQ(chart.Find("1 - Flow")->Axis, 2);
}

TEST(ChartData, LeavingFileDataClearsItBeforeLivePoints) {
    TChartData chart;
    chart.CreateSerie("1 - Flow", false);
    // In external log mode only AddValue2Serie stores points, and live AddPoint calls are dropped.
    // Leaving the mode clears the file's points, so the first live point is the only one and
    // StartTime takes its time, 100 seconds.
    chart.SetExternalLogMode(true);
    chart.AddValue2Serie("1 - Flow", 1, 5, 1e9);  // a file's point
    chart.AddPoint("1 - Flow", 1, 7, QDateTime::fromSecsSinceEpoch(100));  // live: ignored
    EXPECT_EQ(chart.Find("1 - Flow")->Points.Size(), 1u);
    chart.SetExternalLogMode(false);
    chart.AddPoint("1 - Flow", 1, 7, QDateTime::fromSecsSinceEpoch(100));
    ASSERT_EQ(chart.Find("1 - Flow")->Points.Size(), 1u);
    EXPECT_EQ(chart.Find("1 - Flow")->Points.Y(0), 7);
    EXPECT_EQ(chart.StartTime, 100);
}

TEST(ChartColors, OwnEntryWinsThenFreePaletteSkippingDark) {
    // WithChartColor appends a name=RRGGBB entry. ChartColorFor takes the series' own entry first,
    // else the first palette colour not in the used list, skipping dark ones when the last
    // argument is true. A list with no usable entry gives white.
    QStringList colors = WithChartColor(DefaultChartColors(), "1 - Flow", QColor(0x123456));
    EXPECT_EQ(colors.last(), "1 - Flow=123456");
    EXPECT_EQ(ChartColorFor(colors, "1 - Flow", {}, true), QColor(0x123456));
    EXPECT_EQ(ChartColorFor(colors, "x", {}, true), QColor(0xBBFC04));
    EXPECT_EQ(ChartColorFor(colors, "x", {QColor(0xBBFC04)}, true), QColor(0xC39BFF));  // 6600FF is dark
    EXPECT_EQ(ChartColorFor(colors, "x", {QColor(0xBBFC04)}, false), QColor(0x6600FF));
    EXPECT_TRUE(IsDarkChartColor(QColor(0x0033CC)));
    EXPECT_FALSE(IsDarkChartColor(QColor(0xFFCC00)));
    EXPECT_EQ(ChartColorFor({"junk", "ColorA=zz"}, "x", {}, true), QColor(Qt::white));
}

TEST(ChartFileLoad, DuplicateTitlesStayApartAndFlagsGoToTheFlagChart) {
    TLogHeaderInfo info;
    // Watches A and B share the title Temp, so the loaded chart names the second one with a (2)
    // suffix instead of merging them; C is a flag watch.
    info.Watches = {{"A", "Temp", "ram value", 1, 0, 0, 2, 2},
                    {"B", "Temp", "ram value", 1, 0, 0, 2, 1},
                    {"C", "Burner", "flag", 1, 0, 0, 1, 1}};
    QByteArray file = LogBytes(LogHeaderLines(info));
    const QDateTime t(QDate(2026, 1, 1), QTime(8, 0));
    // Two data rows one second apart; the second leaves B's field empty.
    file += LogBytes({LogDataLine(t, {"1", "2", "1"}), LogDataLine(t.addSecs(1), {"3", "", "0"})});
    TChartData chart;
    // ShowLoadedLog fills the chart from the parsed points and leaves it in external log mode.
    ShowLoadedLog(chart, LoadLogPoints(file.toStdString(), 36'000));
    ASSERT_EQ(chart.Series().size(), 3u);
    const TChartSeries* first = chart.Find("1 - Temp");
    const TChartSeries* second = chart.Find("1 - Temp (2)");
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->Axis, 2);
    EXPECT_EQ(first->Points.Y(1), 3);
    // An empty field becomes NaN, a gap, not zero or the previous value.
    EXPECT_TRUE(std::isnan(second->Points.Y(1)));
    EXPECT_TRUE(chart.Find("1 - Burner")->Flag);
    EXPECT_TRUE(chart.ExternalLogMode());
}

}  // namespace
}  // namespace orvane

namespace orvane {
namespace {

TEST(ChartData, LiveSeriesOfTheLoggedWatches) {
    TWatchModel flow, burner, locked, twin, unlogged;
    // Four watches are logged, but the locked one and the twin with a repeated description give no
    // series, and the unlogged one is skipped. Each pair holds the series name and whether it is a
    // flag series.
    for (TWatchModel* w : {&flow, &burner, &locked, &twin})
        w->DataRecord.Log = true;
    flow.DataRecord.Description = twin.DataRecord.Description = "Flow";
    burner.DataRecord.Description = "Burner";
    burner.DataRecord.WatchType = "flag";
    locked.DataRecord.Locked = true;
    const auto series = LiveChartSeries({&flow, &burner, &locked, &twin, &unlogged}, TDisplayUnits{});
    ASSERT_EQ(series.size(), 2);
    EXPECT_EQ(series[0], qMakePair(QString("0 - Flow"), false));
    EXPECT_EQ(series[1], qMakePair(QString("0 - Burner"), true));
}

TEST(ChartData, FastGraphicUpdateMarkInTheCaption) {
    const struct {
        const char* caption;
        bool fast;
        const char* expected;
    } cases[] = {
        {"Orvane - Demo", true, "Orvane - Demo [FASTGRAPHICUPDATE]"},
        {"Orvane - Demo [FASTGRAPHICUPDATE]", true, "Orvane - Demo [FASTGRAPHICUPDATE]"},
        {"Orvane - Demo [FASTGRAPHICUPDATE]", false, "Orvane - Demo"},
        {"Orvane", false, "Orvane"},
    };
    // The mark is appended once with a leading space and removed together with that space. A
    // caption without the mark is left unchanged when fast update is off.
    for (const auto& c : cases)
        EXPECT_EQ(FastGraphicCaption(c.caption, c.fast), QString(c.expected)) << c.caption;
}

}  // namespace
}  // namespace orvane


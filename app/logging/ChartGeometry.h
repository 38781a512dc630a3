// Numbers of the chart window that need no widget: the redraw interval, the right axis
// value of a cursor, the flag bands and the cursor panel's texts.
#pragma once

#include <QString>

namespace orvane {

// Seconds between redraws for `spanSeconds` shown over `widthPixels`: 0.5 below 300 s,
// else about one redraw per 20 pixels, never more than 1 s apart.
double ChartUpdateInterval(double spanSeconds, int widthPixels);

// "Graph update interval " + 1 / whole seconds + " sec" / whole minutes + " min".
QString ChartUpdateIntervalLabel(double intervalSeconds);

// A left-axis value shown on the right axis: the same height of the plot.
double LeftToRightAxis(double left, double leftMin, double leftMax, double rightMin, double rightMax);

// The flag chart: the band offset of the k-th flag series (k from 1), the axis maximum and
// the chart's height for `count` series.
double FlagBandOffset(int k);
int FlagAxisMaximum(int count);
int FlagChartHeight(int count);

// X2 - X1 as a signed duration with days: "-1d 02:00:00.500".
QString DeltaXText(double seconds);

}  // namespace orvane

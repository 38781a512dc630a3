// The chart's colour list: entries "name=RRGGBB". It starts with sixteen palette entries
// "ColorA" to "ColorP"; an entry named after a series title gives that series its colour.
#pragma once

#include <QColor>
#include <QList>
#include <QStringList>

namespace orvane {

QStringList DefaultChartColors();

// Hard to see on the value chart's black background.
bool IsDarkChartColor(const QColor& color);

// The colour of `title`: its own entry, else the first palette colour not in `used`
// (dark ones skipped on the value chart), else the first palette colour.
QColor ChartColorFor(const QStringList& colors, const QString& title, const QList<QColor>& used, bool valueChart);

// The list with `title`'s entry set to `color`.
QStringList WithChartColor(QStringList colors, const QString& title, const QColor& color);

}  // namespace orvane

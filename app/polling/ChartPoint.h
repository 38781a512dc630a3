// A logged watch's value as the chart plots it.
#pragma once

#include "watches/DisplayUnits.h"
#include "watches/WatchModel.h"

#include <QString>

namespace orvane {

// The number of a value text: rawValue when the text holds several numbers, else read by
// the watch's format; -32768 for a locked watch, another format or unreadable text.
double ChartNumber(const TWatchModel& element, const QString& valueText);

// The series name: bus address, " - ", description, unit symbols in display units.
QString ChartSeriesName(const TSetData& record, const TDisplayUnits& units);

}  // namespace orvane

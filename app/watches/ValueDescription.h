// Value descriptions and colours of a watch's value description list.
#pragma once

#include "watches/SetData.h"

#include <QString>

namespace orvane {

struct TWatchModel;

// Every blank-separated token of the value text replaced by its description; each
// result preceded by one blank. "-32768" shows as "--".
QString DescribeValue(const TWatchModel& element, const QString& valueText);

struct TValueColor {
    TColor Color;
    bool Found;
};

// Background colour of the value by the list's colour lines and screenOutput; a locked
// watch is grey. `screenBackground` when nothing matches.
TValueColor LookupValueColor(const TWatchModel& element, TColor screenBackground);

}  // namespace orvane

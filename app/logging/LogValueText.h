// The value field of a watch in a data line.
#pragma once

#include <QString>

namespace orvane {

struct TLogValueInput {
    int Format = 2;            // 0 hex, 1 bits, 2 decimal, 6 whole number, others text
    QString FormulaOutput;     // "" or "x": the text is the plain value
    int ArrayLength = 1;
    QString Text;              // the displayed value text
    bool Good = true;          // the watch's status of this run is "good"
};

// Empty for a watch that was not good (a gap, never a frozen value). A plain value is
// read by its format and written with the decimal comma in its shortest form (hex "1F"
// gives 31, "21.5" gives 21,5); one that does not convert gives -1. A value through a
// formula keeps its displayed text, unit and all.
QString LogValueText(const TLogValueInput& input);

}  // namespace orvane

// The communication monitor's rows as a recording, in the line-trace format the
// simulator's replay plays back: a header naming the baud, then one line a row. A frame
// becomes a frame line (its time, DA, SA, object code and name, data; the length and the
// check byte follow from them), every other row (status events, the library version,
// frames not shown) a comment line, since the program never sees a damaged frame's bytes.
// Times are seconds since the first row, never going backwards.
#pragma once

#include "bus/MonitorModel.h"

#include <QString>

class QIODevice;

namespace orvane {

// The texts of a recording of the model's rows, written to `out`; `baud` outside the range
// a header can name leaves the header out (the replay then assumes 1200 baud). Returns
// false when `out` refuses the bytes.
bool WriteMonitorRecording(const TMonitorModel& model, int baud, QIODevice& out);

// The recording into `path`, atomically: a failure leaves an earlier file as it was.
// `error` gets the reason of a failure.
bool SaveMonitorRecording(const QString& path, const TMonitorModel& model, int baud,
                          QString* error = nullptr);

}  // namespace orvane

// Scheduled logging: what the indicator timer's check does at a moment, and the status
// bar's note of the schedule.
#pragma once

#include "project/ProjectRecords.h"

#include <QString>

namespace orvane {

struct TScheduleStep {
    enum class TAction { None, Start, SkipStart, Stop };
    TAction Action = TAction::None;
    QString Trace;      // the trace line of the step, empty for None
    QString Comment;    // the comment of a file the start creates
};

// The step for `now`; `loggingOn`: logging runs. The caller stops at an end only the
// logging that the schedule started, and disarms the schedule in any case.
TScheduleStep ScheduleStep(const TLogSettings& settings, TDateTime now, bool loggingOn);

// The end of the schedule: start + duration hours.
TDateTime ScheduleEnd(const TLogSettings& settings);

// " [start on mmm d hh:nn]" before the start, " [stop on ...]" until the end, else "".
QString ScheduleStatusSuffix(const TLogSettings& settings, TDateTime now);

}  // namespace orvane

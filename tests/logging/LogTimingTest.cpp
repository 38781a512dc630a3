// When lines fall due, and what the schedule does at a moment.
#include "logging/LogLineTimer.h"
#include "logging/LogSchedule.h"
#include "platform/NumberFormat.h"

#include <gtest/gtest.h>

namespace orvane {
namespace {

TEST(LogLineTimer, LinesOnTheIntervalGridAcrossClockSteps) {
    // (monotonic ms of an update run, due?) with a 10 s interval. The 100 ms runs between
    // slots write nothing; a suspend of 35 s skips the missed slots instead of making up
    // three lines; the wall clock plays no part at all.
    const std::pair<TMonotonicMs, bool> runs[] = {
        {0, true},      {100, false},   {9'900, false}, {10'000, true},  {10'100, false},
        {20'050, true}, {29'999, false}, {65'000, true}, {65'100, false}, {70'000, true},
    };
    TLogLineTimer timer;
    for (const auto& [now, due] : runs)
        EXPECT_EQ(timer.TakeDue(now, true, 10), due) << now;
}

TEST(LogLineTimer, EveryRunWithoutIntervalAndAResetStartsAtOnce) {
    TLogLineTimer timer;
    EXPECT_TRUE(timer.TakeDue(0, false, 10));
    EXPECT_TRUE(timer.TakeDue(100, false, 10));
    EXPECT_TRUE(timer.TakeDue(200, true, 0));  // interval below 1 s counts as 1 s
    EXPECT_FALSE(timer.TakeDue(1'100, true, 0));
    timer.Reset();
    EXPECT_TRUE(timer.TakeDue(1'150, true, 0));
}

TEST(LogSchedule, ActionAndTraceByMoment) {
    TLogSettings settings;
    settings.LogScheduled = true;
    settings.LogScheduledStart = ToDateTime(QDateTime(QDate(2026, 4, 1), QTime(6, 0)));
    settings.LogScheduledDuration = 2;
    const TDateTime hour = 1.0 / 24;
    using A = TScheduleStep::TAction;
    struct TCase {
        double at;  // hours after the start
        bool loggingOn;
        bool handled;
        A action;
        const char* trace;
    };
    const TCase cases[] = {
        {-0.5, false, false, A::None, ""},
        {0.1, false, false, A::Start, "Start scheduled logging 01/04/2026 06:00:00 duration 2H"},
        {0.1, true, false, A::SkipStart,
         "Skipped start of scheduled logging 01/04/2026 06:00:00 duration 2H because logging alredy started by other way"},
        {1.0, true, true, A::None, ""},
        {2.0, true, true, A::Stop, "Stop scheduled logging 01/04/2026 06:00:00 duration 2H"},
        {2.5, false, false, A::Stop, "Stop scheduled logging 01/04/2026 06:00:00 duration 2H"},
    };
    for (const TCase& c : cases) {
        settings.LogScheduledRunning = c.handled;
        const TScheduleStep step = ScheduleStep(settings, settings.LogScheduledStart + c.at * hour, c.loggingOn);
        EXPECT_EQ(step.Action, c.action) << c.at;
        EXPECT_EQ(step.Trace, QString::fromLatin1(c.trace)) << c.at;
    }
    EXPECT_EQ(ScheduleStatusSuffix(settings, settings.LogScheduledStart - hour), " [start on Apr 1 06:00]");
    EXPECT_EQ(ScheduleStatusSuffix(settings, settings.LogScheduledStart + hour), " [stop on Apr 1 08:00]");
    settings.LogScheduled = false;
    EXPECT_EQ(ScheduleStep(settings, settings.LogScheduledStart + hour, false).Action, A::None);
}

}  // namespace
}  // namespace orvane

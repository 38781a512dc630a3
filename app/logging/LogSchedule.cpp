/*
 * Decides what the scheduled logging check does at a given moment, and builds the schedule note
 * for the status bar. Both work from the start and the duration in hours in the settings.
 * TDateTime is counted in days here, so the end is the start plus duration/24.
 */
#include "logging/LogSchedule.h"

#include "platform/NumberFormat.h"

#include <QLocale>

namespace orvane {

namespace {

QString ScheduleText(const TLogSettings& settings) {
    return DateTimeToText(FromDateTime(settings.LogScheduledStart)) + QStringLiteral(" duration ") +
           QString::number(settings.LogScheduledDuration) + QStringLiteral("H");
}

QString ShortMoment(TDateTime moment) {
    return QLocale::c().toString(FromDateTime(moment), QStringLiteral("MMM d hh:mm"));
}

}  // namespace

TDateTime ScheduleEnd(const TLogSettings& settings) {
    // Example: a 6-hour duration adds 0.25 to the start.
    return settings.LogScheduledStart + settings.LogScheduledDuration / 24.0;
}

TScheduleStep ScheduleStep(const TLogSettings& settings, TDateTime now, bool loggingOn) {
    using TAction = TScheduleStep::TAction;
    if (!settings.LogScheduled)
        return {};
    const TDateTime end = ScheduleEnd(settings);
    // The end is tested first, so a schedule past its end gives Stop whether or not logging runs
    // and whether or not the start was ever acted on.
    if (now >= end)
        return {TAction::Stop, QStringLiteral("Stop scheduled logging ") + ScheduleText(settings), {}};
    // Nothing is due before the start, or once the schedule's own run has begun.
    if (now < settings.LogScheduledStart || settings.LogScheduledRunning)
        return {};
    // Logging that was started another way is not taken over; the step only reports the skipped
    // start.
    if (loggingOn) {
        return {TAction::SkipStart,
                QStringLiteral("Skipped start of scheduled logging ") + ScheduleText(settings) +
                    QStringLiteral(" because logging alredy started by other way"),
                {}};
    }
    return {TAction::Start, QStringLiteral("Start scheduled logging ") + ScheduleText(settings),
            QStringLiteral("Scheduled logging ") + ScheduleText(settings)};
}

// Before the start the suffix names the start, and until the end it names the end. After the end
// it is empty.
QString ScheduleStatusSuffix(const TLogSettings& settings, TDateTime now) {
    if (!settings.LogScheduled)
        return {};
    if (now < settings.LogScheduledStart)
        return QStringLiteral(" [start on ") + ShortMoment(settings.LogScheduledStart) + QLatin1Char(']');
    if (now < ScheduleEnd(settings))
        return QStringLiteral(" [stop on ") + ShortMoment(ScheduleEnd(settings)) + QLatin1Char(']');
    return {};
}

}  // namespace orvane

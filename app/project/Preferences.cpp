/*
 * TPreferencesModel copies values in and out of the Preferences dialog. Open copies settings, log
 * settings and session values into Values, clamps ranged fields and keeps a snapshot in opened_.
 * The dialog edits Values, ButtonOkClick validates them, and ApplyTo writes them back; ranged
 * fields are written only where they differ from the snapshot. Cancel restores only the values
 * saved apart at Open, so Open must come before the others.
 */
#include "project/Preferences.h"

#include "lang/LanguageText.h"
#include "platform/MessageBoxes.h"
#include "platform/NumberFormat.h"

#include <algorithm>

namespace orvane {

namespace {

// A scheduled start must lie at least this many seconds after the moment OK is pressed.
constexpr int kScheduleLeadSeconds = 60;

// A ranged value goes back into the settings only when the user changed it, so a file
// value outside the range stays as it is.
void TakeIfChanged(int shown, int opened, int& target) {
    // Example: the file holds UndoDepth 10 and Open shows 20 after clamping. The user leaves 20,
    // so 10 stays in the settings.
    if (shown != opened)
        target = shown;
}

// With no schedule or a zero stored start the field proposes the next midnight. A stored start
// already in the past is replaced by now.
QDateTime ScheduleStartShown(const TLogSettings& log, const QDateTime& now) {
    if (!log.LogScheduled || log.LogScheduledStart == 0)
        return QDateTime(now.date().addDays(1), QTime(0, 0));
    const QDateTime start = FromDateTime(log.LogScheduledStart);
    return start < now ? now : start;
}

void ShowError(const char* key) {
    ShowErrorModal(GetLanguageText(QString::fromLatin1(key)));
}

}  // namespace

int ClampToRange(int value, TPreferencesRange range) {
    return std::clamp(value, range.Min, range.Max);
}

// Zero stays in seconds. For example, 7200 gives 2 Hours, 120 gives 2 Minutes and 90 gives 90
// Seconds.
std::pair<int, TIntervalUnit> IntervalForDisplay(int seconds) {
    if (seconds != 0 && seconds % 3600 == 0)
        return {seconds / 3600, TIntervalUnit::Hours};
    if (seconds != 0 && seconds % 60 == 0)
        return {seconds / 60, TIntervalUnit::Minutes};
    return {seconds, TIntervalUnit::Seconds};
}

int IntervalSeconds(int value, TIntervalUnit unit) {
    switch (unit) {
    case TIntervalUnit::Hours: return value * 3600;
    case TIntervalUnit::Minutes: return value * 60;
    case TIntervalUnit::Seconds: break;
    }
    return value;
}

// Integer division truncates, so 450000 points reads "Approx 12 hours".
QString ChartMemoryText(int points) {
    return QStringLiteral("Approx %1 hours (%2 data points).").arg(points / kChartStoreStep).arg(points);
}

// Example: 100000 gives 72000, and 10 is clamped up to 36000.
int ChartStoreLimitForPosition(int position) {
    const int clamped = ClampToRange(position, kChartStoreRange);
    return clamped - clamped % kChartStoreStep;
}

// Example: previous 4 and value 3 gives -4, while previous -4 and value -3 gives 4.
int LogoOffsetStep(int previous, int value) {
    if (value > -4 && value < 4)
        return value >= previous ? 4 : -4;
    return ClampToRange(value, kLogoOffsetRange);
}

void TPreferencesModel::Open(const TPreferencesInput& input) {
    const TIniSettings& s = input.Settings;
    const TLogSettings& log = input.Log;
    editorMode_ = input.EditorMode;
    loggingOnly_ = input.LoggingOnly;
    logIntervalLimit_ = input.LogIntervalLimit;
    TPreferencesValues v;
    v.PortName = s.ComPortName;
    v.Baudrate = s.Baudrate;
    v.ConnectTxToRx = s.ConnectTxToRx;
    v.Protocol = input.Protocol;
    // The reset happens before opened_ is taken, so ProtocolChanged compares against 1, not the
    // file's value.
    if (v.Protocol != 0 && v.Protocol != 1) {
        ShowErrorModal(QStringLiteral("Unknown protocol (%1)! Will reset to RL-bus.").arg(v.Protocol));
        v.Protocol = 1;
    }
    v.MYA = s.MYA;
    v.SetDeviceAddr = s.SetDeviceAddr == -1 ? 100 : s.SetDeviceAddr;
    v.FastConnectEnabled = s.FastConnectEnabled;
    v.ActiveTime = ClampToRange(s.ActiveTime, kActiveTimeRange);
    v.MaxFrameLength = ClampToRange(input.MaxFrameLength, kMaxFrameLengthRange);
    v.GridSize = s.GridSize;
    v.SnapGrid = s.SnapGrid;
    v.ShowGrid = s.ShowGrid;
    v.FormColor = s.FormColor;
    v.LogoColorOffset = ClampToRange(s.LogoColorOffset, kLogoOffsetRange);
    v.Resolution = input.Resolution;
    v.SplashTime = ClampToRange(s.SplashTime, kSplashTimeRange);
    v.SoundEnabled = s.SoundEnabled;
    v.UndoDepth = ClampToRange(s.UndoDepth, kUndoDepthRange);
    v.ProjectLevel = input.ProjectLevel;
    if (v.ProjectLevel < kProjectLevelRange.Min || v.ProjectLevel > kProjectLevelRange.Max) {
        ShowErrorModal(QStringLiteral("Cannot set project level (%1) ! Will reset to 0.").arg(v.ProjectLevel));
        v.ProjectLevel = 0;
    }
    v.TemperatureSetting = s.TemperatureSetting;
    v.ApplianceName = s.ini_ApplianceName;
    v.ProjectName = s.ini_ProjectName;
    v.ChartStoreLimit = ClampToRange(s.ChartStoreLimit, kChartStoreRange);
    v.ProjectID = std::max(input.ProjectID, 0);
    v.SkipParameterCheck = s.SkipParamaterCheckList;
    v.SkipParameterWrite = s.SkipParamaterWriteList;
    v.LogFile = log.LogFile;
    v.LimitLogFile = log.LimitLogFile;
    v.LogFileSize = ClampToRange(log.LogFileSize, kLogFileSizeRange);
    v.LogNrofLogFiles = ClampToRange(log.LogNrofLogFiles, kLogFilesRange);
    v.LogStopOnLimit = log.LogStopOnLimit;
    // A floor above 1 second forces interval logging on in the dialog, whatever the stored
    // LogTimeOn.
    v.IntervalLoggingLocked = input.LogIntervalLimit > 1;
    v.LogTimeOn = log.LogTimeOn || v.IntervalLoggingLocked;
    // Only the value is clamped after the split. For example, 150 s is not a whole minute, so it
    // shows as 150 Seconds and is clamped to 100.
    const auto [value, unit] = IntervalForDisplay(log.LogTimeSize);
    v.IntervalValue = ClampToRange(value, kIntervalRange);
    v.IntervalUnit = unit;
    v.LogScheduled = log.LogScheduled;
    v.ScheduleStart = ScheduleStartShown(log, input.Now);
    v.ScheduleDuration = ClampToRange(log.LogScheduledDuration, kScheduleDurationRange);
    Values = v;
    opened_ = v;
    // Cancel restores these three; the logo offset is kept unclamped.
    openedFormColor_ = s.FormColor;
    openedLogoOffset_ = s.LogoColorOffset;
    openedLogFile_ = log.LogFile;
}

QList<TPreferencesPage> TPreferencesModel::Pages() const {
    // RLBus follows the current Values.Protocol, so the page list changes while the dialog is
    // open.
    if (loggingOnly_)
        return {TPreferencesPage::Logging};
    QList<TPreferencesPage> pages{TPreferencesPage::Communication};
    if (Values.Protocol == 1)
        pages.append(TPreferencesPage::RLBus);
    if (editorMode_)
        pages.append(TPreferencesPage::Editor);
    pages.append(TPreferencesPage::Project);
    if (editorMode_)
        pages.append(TPreferencesPage::ParameterConfig);
    pages.append(TPreferencesPage::Logging);
    return pages;
}

QStringList TPreferencesModel::PortListEntries(const QStringList& ports) const {
    if (Values.Protocol == 0)
        return {QStringLiteral("Echo is auto search")};
    if (ports.isEmpty())
        return {QStringLiteral("No ports found")};
    return ports;
}

bool TPreferencesModel::ButtonOkClick(const QDateTime& now) {
    if (Values.LogScheduled) {
        if (Values.ScheduleStart < now.addSecs(kScheduleLeadSeconds)) {
            ShowError("Msg_Log_Schedule_Error");
            return false;
        }
        if (Values.LogFile.trimmed().isEmpty()) {
            ShowError("Msg_No_LogFile");
            return false;
        }
    }
    const int interval = IntervalSeconds(Values.IntervalValue, Values.IntervalUnit);
    // The floor is reported but OK still succeeds: the fields are set to it and logging is
    // switched on. For example, a floor of 300 shows 5 Minutes.
    if (logIntervalLimit_ > 1 && (interval < logIntervalLimit_ || !Values.LogTimeOn)) {
        ShowError("Msg_Log_Interval_Error");
        const auto [value, unit] = IntervalForDisplay(logIntervalLimit_);
        Values.IntervalValue = value;
        Values.IntervalUnit = unit;
        Values.LogTimeOn = true;
    }
    return true;
}

void TPreferencesModel::ApplyTo(TIniSettings& settings, TLogSettings& log) const {
    const TPreferencesValues& v = Values;
    settings.ComPortName = v.PortName;
    settings.Baudrate = v.Baudrate == 0 ? 1200 : v.Baudrate;
    settings.ConnectTxToRx = v.ConnectTxToRx;
    settings.MYA = v.MYA;
    settings.SetDeviceAddr = v.SetDeviceAddr == -1 ? 100 : v.SetDeviceAddr;
    settings.FastConnectEnabled = v.FastConnectEnabled;
    // A field of 0 is compared and stored as 80. For example, opened at 0 and left at 0 writes 80.
    TakeIfChanged(v.ActiveTime == 0 ? 80 : v.ActiveTime, opened_.ActiveTime, settings.ActiveTime);
    settings.GridSize = std::max(v.GridSize, 1);
    settings.SnapGrid = v.SnapGrid;
    settings.ShowGrid = v.ShowGrid;
    settings.FormColor = v.FormColor;
    TakeIfChanged(v.LogoColorOffset, opened_.LogoColorOffset, settings.LogoColorOffset);
    TakeIfChanged(v.SplashTime, opened_.SplashTime, settings.SplashTime);
    settings.SoundEnabled = v.SoundEnabled;
    TakeIfChanged(v.UndoDepth, opened_.UndoDepth, settings.UndoDepth);
    settings.TemperatureSetting = v.TemperatureSetting;
    settings.ini_ApplianceName = v.ApplianceName;
    settings.ini_ProjectName = v.ProjectName;
    TakeIfChanged(v.ChartStoreLimit, opened_.ChartStoreLimit, settings.ChartStoreLimit);
    settings.SkipParamaterCheckList = v.SkipParameterCheck;
    settings.SkipParamaterWriteList = v.SkipParameterWrite;

    log.LogFile = v.LogFile;
    log.LimitLogFile = v.LimitLogFile;
    TakeIfChanged(v.LogFileSize, opened_.LogFileSize, log.LogFileSize);
    TakeIfChanged(v.LogNrofLogFiles, opened_.LogNrofLogFiles, log.LogNrofLogFiles);
    log.LogStopOnLimit = v.LogStopOnLimit;
    log.LogTimeOn = v.LogTimeOn;
    // The interval is compared in seconds, so changing 1 Hour to 60 Minutes counts as no change.
    TakeIfChanged(IntervalSeconds(v.IntervalValue, v.IntervalUnit),
                  IntervalSeconds(opened_.IntervalValue, opened_.IntervalUnit), log.LogTimeSize);
    log.LogScheduled = v.LogScheduled;
    if (v.LogScheduled) {
        log.LogScheduledStart = ToDateTime(v.ScheduleStart);
        log.LogScheduledDuration = v.ScheduleDuration;
        // The duration is added in days. For example, 6 hours adds 0.25. An unscheduled log keeps
        // its old start, duration and end.
        log.LogScheduledEnd = log.LogScheduledStart + log.LogScheduledDuration / 24.0;
    }
}

// Every other field of settings and log is left as it is.
void TPreferencesModel::Cancel(TIniSettings& settings, TLogSettings& log) const {
    log.LogFile = openedLogFile_;
    settings.FormColor = openedFormColor_;
    settings.LogoColorOffset = openedLogoOffset_;
}


int PreferencesMaxFrameLength(const TPreferencesValues& values) {
    return values.MaxFrameLength == 0 ? 32 : values.MaxFrameLength;
}

}  // namespace orvane

// The Preferences dialog's logic: which pages it shows, the values of every page with
// their ranges, the resets of an unknown protocol and project level, the checks of OK
// and what OK applies. The dialog binds its controls to TPreferencesValues.
#pragma once

#include "project/IniSettings.h"
#include "project/ProjectRecords.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

namespace orvane {

enum class TPreferencesPage { Communication, RLBus, Editor, Project, ParameterConfig, Logging };

struct TPreferencesRange {
    int Min;
    int Max;
};

// The ranges of the dialog's number fields. A setting is held to its range where it is
// used; the file keeps what it holds until the user changes the value here.
inline constexpr TPreferencesRange kSplashTimeRange{1, 10};
inline constexpr TPreferencesRange kUndoDepthRange{20, 100};  // fewer undo steps are not kept
inline constexpr TPreferencesRange kLogoOffsetRange{-255, 255};
inline constexpr TPreferencesRange kChartStoreRange{36000, 1728000};
inline constexpr TPreferencesRange kActiveTimeRange{0, 999};
inline constexpr TPreferencesRange kMaxFrameLengthRange{0, 99};
inline constexpr TPreferencesRange kLogFileSizeRange{1024, 25600};  // kB
inline constexpr TPreferencesRange kLogFilesRange{1, 999};
inline constexpr TPreferencesRange kIntervalRange{1, 100};
inline constexpr TPreferencesRange kScheduleDurationRange{1, 24};  // hours
inline constexpr TPreferencesRange kProjectLevelRange{0, 4};
inline constexpr TPreferencesRange kGridSizeRange{1, 1000};        // pixels
inline constexpr TPreferencesRange kDeviceAddressRange{1, 255};    // settable device address
inline constexpr TPreferencesRange kBaudrateRange{0, 3000000};     // 0 becomes 1200
inline constexpr TPreferencesRange kProjectIdRange{0, 2147483647};  // negative becomes 0
inline constexpr int kChartStoreStep = 36000;  // data points per hour

int ClampToRange(int value, TPreferencesRange range);

enum class TIntervalUnit { Seconds, Minutes, Hours };
// The unit list's texts, in the order of TIntervalUnit.
inline const QStringList kIntervalUnitTexts = {QStringLiteral("Second(s)"), QStringLiteral("Minute(s)"),
                                               QStringLiteral("Hour(s)")};
inline const QStringList kResolutions = {
    QStringLiteral("1024xInfinity"), QStringLiteral("1280xInfinity"), QStringLiteral("1024x768"),
    QStringLiteral("1024x1024"),     QStringLiteral("1280x768"),      QStringLiteral("1280x1024"),
    QStringLiteral("1920x1080")};
inline const QStringList kBusAddresses = {QStringLiteral("13"), QStringLiteral("14"), QStringLiteral("15")};

struct TPreferencesValues {
    // Communication
    QString PortName;
    int Baudrate = 1200;
    bool ConnectTxToRx = false;
    int Protocol = 1;  // 0 echo, 1 RL-bus
    // RL-Bus
    int MYA = 14;
    int SetDeviceAddr = 100;
    bool FastConnectEnabled = false;
    int ActiveTime = 80;
    int MaxFrameLength = 32;
    // Editor
    int GridSize = 20;
    bool SnapGrid = false;
    bool ShowGrid = false;
    TColor FormColor = kColorBtnFace;
    int LogoColorOffset = 6;
    QString Resolution;
    int SplashTime = 2;
    bool SoundEnabled = false;
    int UndoDepth = 50;
    // Project
    int ProjectLevel = 0;
    int TemperatureSetting = 0;
    QString ApplianceName;
    QString ProjectName;
    int ChartStoreLimit = 432000;
    int ProjectID = 0;
    // Parameter config
    QStringList SkipParameterCheck;
    QStringList SkipParameterWrite;
    // Logging
    QString LogFile;
    bool LimitLogFile = false;
    int LogFileSize = 2048;
    int LogNrofLogFiles = 50;
    bool LogStopOnLimit = false;
    bool LogTimeOn = false;
    int IntervalValue = 10;
    TIntervalUnit IntervalUnit = TIntervalUnit::Seconds;
    bool IntervalLoggingLocked = false;  // the floor forces interval logging on
    bool LogScheduled = false;
    QDateTime ScheduleStart;
    int ScheduleDuration = 1;  // hours
};

// What the dialog is opened with.
struct TPreferencesInput {
    TPreferencesInput(const TIniSettings& settings, const TLogSettings& log) : Settings(settings), Log(log) {}
    const TIniSettings& Settings;
    const TLogSettings& Log;
    int Protocol = 1;
    int MaxFrameLength = 32;
    int ProjectLevel = 0;
    int ProjectID = 0;
    QString Resolution;
    int LogIntervalLimit = 0;
    QDateTime Now;
    bool EditorMode = false;
    bool LoggingOnly = false;
};

// An interval in seconds as the dialog shows it: hours when it divides by 3600, else
// minutes when it divides by 60, else seconds.
std::pair<int, TIntervalUnit> IntervalForDisplay(int seconds);
int IntervalSeconds(int value, TIntervalUnit unit);

// "Approx 12 hours (432000 data points)."
QString ChartMemoryText(int points);
// A new track-bar position, rounded down to whole hours of data.
int ChartStoreLimitForPosition(int position);
// The logo offset skips -3..3: a value there jumps to -4 or 4 in the direction of the
// change from `previous`.
int LogoOffsetStep(int previous, int value);

// The session's maximum frame length after OK (0 becomes 32).
int PreferencesMaxFrameLength(const TPreferencesValues& values);

class TPreferencesModel {
public:
    // Fills the values; an unknown protocol resets to RL-bus and a project level outside
    // 0-4 to 0, each with its message.
    void Open(const TPreferencesInput& input);

    QList<TPreferencesPage> Pages() const;
    // The RL-Bus page and a port list that can be chosen exist only for RL-bus.
    bool PortListEnabled() const { return Values.Protocol == 1; }
    QStringList PortListEntries(const QStringList& ports) const;
    bool ProjectLevelListAvailable() const { return editorMode_; }

    // OK: false, with its error shown, while the dialog must stay open.
    bool ButtonOkClick(const QDateTime& now);
    // What OK sets; the caller then writes the INI file and the project's settings.
    void ApplyTo(TIniSettings& settings, TLogSettings& log) const;
    // Cancel: the log file name and the colours go back to what they were at opening.
    void Cancel(TIniSettings& settings, TLogSettings& log) const;

    // Changes the caller acts on after OK.
    bool PortChanged() const { return Values.PortName != opened_.PortName; }
    bool ProtocolChanged() const { return Values.Protocol != opened_.Protocol; }
    bool ProjectLevelChanged() const { return Values.ProjectLevel != opened_.ProjectLevel; }

    TPreferencesValues Values;

private:
    TPreferencesValues opened_;
    TColor openedFormColor_ = kColorBtnFace;
    int openedLogoOffset_ = 0;
    QString openedLogFile_;
    int logIntervalLimit_ = 0;
    bool editorMode_ = false;
    bool loggingOnly_ = false;
};

}  // namespace orvane

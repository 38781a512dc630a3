/*
 * Reads the old project-level settings file into the project host: the watch count, main window
 * placement, log and chart settings, and history. The file-name overload shows an error and
 * returns false when the file could not be loaded or did not exist. The TIniFile overload gives
 * each value a default when its key is absent. Keys are read with their "# " prefix, and booleans
 * are stored as integers.
 */
#include "project/LegacySettings.h"

#include "lang/LanguageText.h"
#include "platform/MessageBoxes.h"
#include "project/ProjectSettingsSections.h"

#include <algorithm>

namespace orvane {

namespace {

// Booleans are integers: 0 false, anything else true.
bool ReadFlag(const TIniFile& ini, const QString& section, const QString& key) {
    return ini.ReadInteger(section, key, 0) != 0;
}

void ReadMainPlacement(const TIniFile& ini, TProjectHost& host) {
    const QString section = QStringLiteral("MainSettings");
    TMainPlacement placement;
    // A missing key reads as -1; all four values reach ApplyMainPlacement together.
    placement.MainTop = ini.ReadInteger(section, QStringLiteral("# MainTop"), -1);
    placement.MainLeft = ini.ReadInteger(section, QStringLiteral("# MainLeft"), -1);
    placement.MainWidth = ini.ReadInteger(section, QStringLiteral("# MainWidth"), -1);
    placement.MainHeight = ini.ReadInteger(section, QStringLiteral("# MainHeight"), -1);
    host.ApplyMainPlacement(placement);
}

void ReadLogSettings(const TIniFile& ini, TLogSettings& log) {
    const QString section = QStringLiteral("LogSettings");
    log.LogFile = ini.ReadString(section, QStringLiteral("# LogFile"));
    log.LimitLogFile = ReadFlag(ini, section, QStringLiteral("# LimitLogFile"));
    log.LogFileSize = ini.ReadInteger(section, QStringLiteral("# LogFileSize"), 2048);
    log.LogTimeOn = ReadFlag(ini, section, QStringLiteral("# LogTimeOn"));
    log.LogTimeSize = ini.ReadInteger(section, QStringLiteral("# LogTimeSize"), 10);
    log.LogNrofLogFiles = ini.ReadInteger(section, QStringLiteral("# LogNrofLogFiles"), 50);
    log.LogStopOnLimit = ReadFlag(ini, section, QStringLiteral("# LogStopOnLimit"));
    // LogOn is not read from the file and is set to false, so loading project settings does not
    // switch logging on.
    log.LogOn = false;
}

void ReadChartSettings(const TIniFile& ini, TChartSettings& chart) {
    const QString section = QStringLiteral("ChartSettings");
    const auto integer = [&](const char* key, int defaultValue) {
        return ini.ReadInteger(section, QLatin1String(key), defaultValue);
    };
    // The settings are reset first, so fields not read below take their defaults instead of
    // keeping values already in the host.
    chart = TChartSettings{};
    chart.ChartTop = integer("# ChartTop", -1);
    chart.ChartLeft = integer("# ChartLeft", -1);
    chart.ChartWidth = integer("# ChartWidth", -1);
    chart.ChartHeight = integer("# ChartHeight", -1);
    chart.Chart1LineWidth = integer("# Chart1LineWidth", 1);
    chart.Chart2LineWidth = integer("# Chart2LineWidth", 2);
    chart.ChartXLimit = integer("# ChartXLimit", 0) != 0;
    chart.ChartXTime = integer("# ChartXTime", 5);
    chart.ChartXMul = integer("# ChartXMul", 1);
    chart.ChartYMinLeft = integer("# ChartYMinLeft", 0);
    chart.ChartYMaxLeft = integer("# ChartYMaxLeft", 100);
    chart.ChartYMinRight = integer("# ChartYMinRight", 0);
    chart.ChartYMaxRight = integer("# ChartYMaxRight", 100);
    chart.ChartCrossHair = integer("# ChartCrossHair", 0) != 0;
    chart.ChartSeries = ini.ReadString(section, QStringLiteral("# ChartSeries"));
    // The colors come from the separate ChartColors section, taken line by line.
    chart.ChartColors = ini.ReadSectionValues(QStringLiteral("ChartColors"));
}

}  // namespace

bool ReadProjectSettings(const QString& fileName, int& watchCount, TProjectHost& host) {
    TIniFile ini;
    // FileExisted is checked after Load, so a missing file is refused as well as an unreadable
    // one.
    if (!ini.Load(fileName) || !ini.FileExisted()) {
        ShowErrorModal(GetLanguageText(QStringLiteral("Msg_Error_Read_PRJ_Settings")));
        return false;
    }
    ReadProjectSettings(ini, watchCount, host);
    return true;
}

void ReadProjectSettings(const TIniFile& ini, int& watchCount, TProjectHost& host) {
    const QString project = QStringLiteral("ProjectSettings");
    (void)ini.ReadString(project, QStringLiteral("# Version"));
    // At least one watch: e.g. 0 or -4 reads as 1.
    watchCount = std::max(ini.ReadInteger(project, QStringLiteral("# NumberOfObjects"), 1), 1);
    host.SetResolution(ini.ReadString(project, QStringLiteral("# Resolution"),
                                      QStringLiteral("1600x1200")));
    ReadMainPlacement(ini, host);
    ReadLogSettings(ini, host.LogSettings());
    // ApplyLogIntervalFloor runs after ReadLogSettings, so it sees the log values just read.
    ApplyLogIntervalFloor(host);
    ReadChartSettings(ini, host.ChartSettings());
    // ChartSettingsRead is called only after ChartSettings() has been filled, so the host sees the
    // complete chart settings.
    host.ChartSettingsRead();
    THistorySettings& history = host.History();
    // The history lines come from their own section; the level comes from HistorySettings and is 3
    // when absent.
    history.HistoryList = ini.ReadSectionValues(QStringLiteral("HistoryList"));
    history.HistoryLevel =
        ini.ReadInteger(QStringLiteral("HistorySettings"), QStringLiteral("# HistoryLevel"), 3);
}

}  // namespace orvane

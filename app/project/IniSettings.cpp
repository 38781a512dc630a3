/*
 * Maps the INI file's keys to TIniSettings and back. Reading goes section by section through
 * TSettingsReader, which gives each key its default when it is missing or unconvertible and
 * collects the bad keys. ReadIniFile then adds default users when there is no Users section and
 * reports all bad keys in one message. Writing goes through UpdateIniFile, which loads the file
 * afresh, lets a callback set keys and writes only when something changed. WriteIniFile refuses
 * unless the settings were read first.
 */
#include "project/IniSettings.h"

#include "lang/LanguageText.h"
#include "platform/MessageBoxes.h"
#include "platform/NumberFormat.h"
#include "project/Users.h"
#include "project/WatchElement.h"

#include <algorithm>

namespace orvane {

namespace {

// Section names shared by readers and writers, so both sides use the same spelling.
const QString kGeneral = QStringLiteral("General");
const QString kLogging = QStringLiteral("Logging");
const QString kCommunication = QStringLiteral("Communication");
const QString kDefaultFont = QStringLiteral("Default Font");
const QString kDefaultPen = QStringLiteral("Default Pen");
const QString kDefaultBrush = QStringLiteral("Default Brush");
const QString kLastProject = QStringLiteral("LastProject");

// A trimmed ForceMAC value of any other length is read as empty.
constexpr int kForcedMacLength = 17;

// Reads keys with their defaults; a value that is present but cannot be converted takes
// the default and its key is noted, and reading goes on.
class TSettingsReader {
public:
    // Holds references only: the INI file and the caller's bad-key list must outlive the reader.
    // Reads through a const reader still append to that list.
    TSettingsReader(const TIniFile& ini, QStringList& badKeys) : ini_(ini), badKeys_(badKeys) {}

    QString Text(const QString& section, const QString& key, const QString& defaultValue) const {
        return ini_.ReadString(section, key, defaultValue);
    }

    // A value that does not parse, or that lies outside the 32-bit int range, is noted as bad;
    // e.g. "abc" or 3000000000 gives the default and adds the key.
    int Integer(const QString& section, const QString& key, int defaultValue) const {
        const QString text = Present(section, key);
        // A key that is absent or has an empty value reads as empty text and takes the default
        // without being noted.
        if (text.isEmpty())
            return defaultValue;
        const auto value = TextToInt(text);
        if (!value || *value < INT32_MIN || *value > INT32_MAX)
            return Bad(key, defaultValue);
        return static_cast<int>(*value);
    }

    bool Boolean(const QString& section, const QString& key, bool defaultValue) const {
        const QString text = Present(section, key);
        if (text.isEmpty())
            return defaultValue;
        // Only an integer, "true" or "false" (in any case) counts as a boolean, so "yes" is noted
        // as bad; known text is then converted by ReadBool.
        const bool known = TextToInt(text).has_value() || text.compare(u"true", Qt::CaseInsensitive) == 0 ||
                           text.compare(u"false", Qt::CaseInsensitive) == 0;
        return known ? ini_.ReadBool(section, key, defaultValue) : Bad(key, defaultValue);
    }

    TColor Color(const QString& section, const QString& key, TColor defaultValue) const {
        const QString text = Present(section, key);
        if (text.isEmpty())
            return defaultValue;
        // The text is lowered before ParseColorText, so color names match in any letter case.
        const auto color = ParseColorText(text.toLower());
        return color ? *color : Bad(key, defaultValue);
    }

private:
    QString Present(const QString& section, const QString& key) const {
        return ini_.ReadString(section, key);
    }
    template <typename T>
    T Bad(const QString& key, T defaultValue) const {
        badKeys_.append(key);
        return defaultValue;
    }

    const TIniFile& ini_;
    QStringList& badKeys_;
};

void ReadGeneral(const TSettingsReader& in, TIniSettings& s) {
    s.Title = in.Text(kGeneral, QStringLiteral("Title"), QStringLiteral("Korvel"));
    // Out-of-range values are held, not noted as bad: e.g. a SplashTime of 25 reads as 10 and -3
    // as 0.
    s.SplashTime = std::clamp(in.Integer(kGeneral, QStringLiteral("SplashTime"), 2), 0, 10);
    s.ini_ProjectName = in.Text(kGeneral, QStringLiteral("ProjectName"), QStringLiteral("standard"));
    s.ini_ApplianceName = in.Text(kGeneral, QStringLiteral("ApplianceName"), QStringLiteral("standard"));
    // Only exactly 1 turns the debug log on; 2 or any other integer leaves it off.
    s.DebugLog = in.Integer(kGeneral, QStringLiteral("DebugLog"), 0) == 1;
    const QString forced = in.Text(kGeneral, QStringLiteral("ForceMAC"), QString()).trimmed();
    // The value is trimmed before its length is checked, so surrounding blanks do not reject it.
    s.ForceMAC = forced.size() == kForcedMacLength ? forced : QString();
    s.ShowGrid = in.Boolean(kGeneral, QStringLiteral("ShowGrid"), false);
    s.SnapGrid = in.Boolean(kGeneral, QStringLiteral("SnapGrid"), false);
    s.GridSize = std::clamp(in.Integer(kGeneral, QStringLiteral("GridSize"), 20), 1, 1000);
    s.LanguageName = in.Text(kGeneral, QStringLiteral("Language"), QStringLiteral("English"));
    s.SoundEnabled = in.Boolean(kGeneral, QStringLiteral("SoundEnabled"), false);
    s.TemperatureSetting = std::clamp(in.Integer(kGeneral, QStringLiteral("TemperatureSetting"), 0), 0, 1);
    s.PressureSetting = std::clamp(in.Integer(kGeneral, QStringLiteral("PressureSetting"), 0), 0, 1);
    s.FlowSetting = std::clamp(in.Integer(kGeneral, QStringLiteral("FlowSetting"), 0), 0, 1);
    s.FormColor = in.Color(kGeneral, QStringLiteral("FormColor"), kColorBtnFace);
    const int offset = in.Integer(kGeneral, QStringLiteral("LogoColorOffset"), 50);
    // A stored 5 is read as 50; every other value is kept as it is, with no clamp.
    s.LogoColorOffset = offset == 5 ? 50 : offset;
    s.UndoDepth = std::clamp(in.Integer(kGeneral, QStringLiteral("UndoDepth"), 50), 1, 100);
    s.Chart_ReadXwatchesAtTheBackOfTheGraph_Count =
        in.Integer(kGeneral, QStringLiteral("Chart_ReadXwatchesAtTheBackOfTheGraph"), 1);
}

void ReadLogging(const TSettingsReader& in, TIniSettings& s) {
    // e.g. 10000 reads as 36000, and 2000000 reads as 1728000.
    s.ChartStoreLimit = std::clamp(in.Integer(kLogging, QStringLiteral("ChartStoreLimit"), 432000),
                                   36000, 1728000);
    // ChartDrawLimit and LogIntervalLimit are not clamped, and WriteIniSettings writes back only
    // ChartStoreLimit of the Logging section.
    s.ChartDrawLimit = in.Integer(kLogging, QStringLiteral("ChartDrawLimit"), 432000);
    s.LogIntervalLimit = in.Integer(kLogging, QStringLiteral("LogIntervalLimit"), 0);
}

void ReadCommunication(const TSettingsReader& in, TIniSettings& s) {
    s.ComPortName = in.Text(kCommunication, QStringLiteral("ComPortName"), QStringLiteral("Com1"));
    s.MYA = in.Integer(kCommunication, QStringLiteral("MYA"), 14);
    const int deviceAddress = in.Integer(kCommunication, QStringLiteral("SetDeviceAddr"), -1);
    // Both -1 (the absent default) and 0 become address 100; e.g. a stored 0 reads as 100 and a
    // stored 7 stays 7.
    s.SetDeviceAddr = deviceAddress == -1 || deviceAddress == 0 ? 100 : deviceAddress;
    const int baudrate = in.Integer(kCommunication, QStringLiteral("Baudrate"), 1200);
    // A stored 0 falls back to 1200; negative and other values are kept. ActiveTime below treats 0
    // the same way, with 80.
    s.Baudrate = baudrate == 0 ? 1200 : baudrate;
    const int activeTime = in.Integer(kCommunication, QStringLiteral("ActiveTime"), 80);
    s.ActiveTime = activeTime == 0 ? 80 : activeTime;
    s.ConnectTxToRx = in.Integer(kCommunication, QStringLiteral("ConnectTxToRx"), 0) != 0;
    // A nonzero FastConnectAddress blocks fast connect whatever FastConnectEnabled says; e.g.
    // FastConnectAddress=5 with FastConnectEnabled=true reads as disabled. WriteCommunication
    // deletes this key and stores the combined result as FastConnectEnabled.
    const bool fastConnectBlocked = in.Integer(kCommunication, QStringLiteral("FastConnectAddress"), 0) != 0;
    s.FastConnectEnabled =
        in.Boolean(kCommunication, QStringLiteral("FastConnectEnabled"), false) && !fastConnectBlocked;
}

void ReadDefaults(const TSettingsReader& in, TIniSettings& s, int logicalDpi) {
    TFontData& font = s.DefaultFont;
    // The name is lowered, matching the lower-case default held in TIniSettings.
    font.Name = in.Text(kDefaultFont, QStringLiteral("Name"), QStringLiteral("Arial")).toLower();
    // The height is set first and the size after it, so the size decides the height.
    font.Size = in.Integer(kDefaultFont, QStringLiteral("Size"), 9);
    // A stored Height key is not read here; Height comes from Size and the DPI alone and is
    // written back beside Size.
    font.Height = FontHeightForSize(font.Size, logicalDpi);
    font.Color = in.Color(kDefaultFont, QStringLiteral("Color"), kColorBlack);
    font.Style = in.Integer(kDefaultFont, QStringLiteral("Style"), 0);
    s.DefaultPen.Width = in.Integer(kDefaultPen, QStringLiteral("Width"), 1);
    s.DefaultPen.Style = in.Integer(kDefaultPen, QStringLiteral("Style"), 0);
    s.DefaultPen.Color = in.Color(kDefaultPen, QStringLiteral("Color"), kColorBlack);
    s.DefaultBrush.Color = in.Color(kDefaultBrush, QStringLiteral("Color"), kColorBlack);
    s.DefaultBrush.Style = in.Integer(kDefaultBrush, QStringLiteral("Style"), 1);
}

void ReadLastProject(const TSettingsReader& in, TIniSettings& s) {
    s.LastProjectPathFromINI = in.Text(kLastProject, QStringLiteral("Path"), QString());
    s.LastProjectFromINI = in.Text(kLastProject, QStringLiteral("Name"), QString());
    // These are compared as text, so only "1" is true and "true" counts as false. An absent
    // ChartState reads as false, while an absent AppState reads as "1" and so as true.
    s.ChartState = in.Text(kLastProject, QStringLiteral("ChartState"), QString()) == u"1";
    s.ChartMaximized = in.Text(kLastProject, QStringLiteral("ChartMaximized"), QStringLiteral("0")) == u"1";
    s.AppState = in.Text(kLastProject, QStringLiteral("AppState"), QStringLiteral("1")) == u"1";
}

// The present value when the key is in the file; else the fixed text, unless the user
// has entered a value of his own since.
QString NameToWrite(const TIniFile& ini, const QString& key, const QString& value,
                    const QString& whenAbsent) {
    // e.g. with no ProjectName key and the value still "standard", "Standard Project" is written;
    // once the key exists, its value is written back unchanged.
    if (ini.ValueExists(kGeneral, key) || value != QStringLiteral("standard"))
        return value;
    return whenAbsent;
}

void WriteGeneral(TIniFile& ini, const TIniSettings& s) {
    ini.WriteInteger(kGeneral, QStringLiteral("SplashTime"), s.SplashTime);
    ini.WriteString(kGeneral, QStringLiteral("ProjectName"),
                    NameToWrite(ini, QStringLiteral("ProjectName"), s.ini_ProjectName,
                                QStringLiteral("Standard Project")));
    ini.WriteString(kGeneral, QStringLiteral("ApplianceName"),
                    NameToWrite(ini, QStringLiteral("ApplianceName"), s.ini_ApplianceName,
                                QStringLiteral("Standard Appliance")));
    // These keys are written with 0 only when absent, so a value already in the file is kept.
    for (const QString& key : {QStringLiteral("TimeOutForAutoRestart"), QStringLiteral("TimeOutForAutoReconnect")})
        if (!ini.ValueExists(kGeneral, key))
            ini.WriteInteger(kGeneral, key, 0);
    // The retired keys are deleted on every write.
    for (const QString& key : {QStringLiteral("Visual_XRes"), QStringLiteral("Visual_YRes"), QStringLiteral("ShowLogo")})
        ini.DeleteKey(kGeneral, key);
    ini.WriteBool(kGeneral, QStringLiteral("ShowGrid"), s.ShowGrid);
    ini.WriteBool(kGeneral, QStringLiteral("SnapGrid"), s.SnapGrid);
    ini.WriteInteger(kGeneral, QStringLiteral("GridSize"), s.GridSize);
    ini.WriteString(kGeneral, QStringLiteral("Language"), s.LanguageName);
    ini.WriteBool(kGeneral, QStringLiteral("SoundEnabled"), s.SoundEnabled);
    ini.WriteInteger(kGeneral, QStringLiteral("TemperatureSetting"), s.TemperatureSetting);
    ini.WriteInteger(kGeneral, QStringLiteral("PressureSetting"), s.PressureSetting);
    ini.WriteInteger(kGeneral, QStringLiteral("FlowSetting"), s.FlowSetting);
    // Colors are stored as text by ColorToText and read back through ParseColorText.
    ini.WriteString(kGeneral, QStringLiteral("FormColor"), ColorToText(s.FormColor));
    ini.WriteInteger(kGeneral, QStringLiteral("LogoColorOffset"), s.LogoColorOffset);
    ini.WriteInteger(kGeneral, QStringLiteral("UndoDepth"), s.UndoDepth);
    ini.WriteInteger(kGeneral, QStringLiteral("Chart_ReadXwatchesAtTheBackOfTheGraph"),
                     s.Chart_ReadXwatchesAtTheBackOfTheGraph_Count);
}

void WriteCommunication(TIniFile& ini, const TIniSettings& s) {
    ini.WriteString(kCommunication, QStringLiteral("ComPortName"), s.ComPortName);
    ini.WriteInteger(kCommunication, QStringLiteral("MYA"), s.MYA);
    ini.WriteInteger(kCommunication, QStringLiteral("SetDeviceAddr"), s.SetDeviceAddr);
    ini.WriteInteger(kCommunication, QStringLiteral("Baudrate"), s.Baudrate);
    ini.WriteInteger(kCommunication, QStringLiteral("ActiveTime"), s.ActiveTime);
    ini.WriteBool(kCommunication, QStringLiteral("ConnectTxToRx"), s.ConnectTxToRx);
    ini.DeleteKey(kCommunication, QStringLiteral("FastConnectAddress"));
    ini.WriteBool(kCommunication, QStringLiteral("FastConnectEnabled"), s.FastConnectEnabled);
}

void WriteDefaults(TIniFile& ini, const TIniSettings& s) {
    ini.WriteString(kDefaultFont, QStringLiteral("Name"), s.DefaultFont.Name);
    ini.WriteInteger(kDefaultFont, QStringLiteral("Height"), s.DefaultFont.Height);
    ini.WriteInteger(kDefaultFont, QStringLiteral("Size"), s.DefaultFont.Size);
    ini.WriteString(kDefaultFont, QStringLiteral("Color"), ColorToText(s.DefaultFont.Color));
    ini.WriteInteger(kDefaultFont, QStringLiteral("Style"), s.DefaultFont.Style);
    ini.WriteInteger(kDefaultPen, QStringLiteral("Width"), s.DefaultPen.Width);
    ini.WriteInteger(kDefaultPen, QStringLiteral("Style"), s.DefaultPen.Style);
    ini.WriteString(kDefaultPen, QStringLiteral("Color"), ColorToText(s.DefaultPen.Color));
    ini.WriteString(kDefaultBrush, QStringLiteral("Color"), ColorToText(s.DefaultBrush.Color));
    ini.WriteInteger(kDefaultBrush, QStringLiteral("Style"), s.DefaultBrush.Style);
}

void WriteLastProject(TIniFile& ini, const TIniSettings& s, bool chartVisible, int chartWindowState,
                      bool appMinimised) {
    ini.WriteString(kLastProject, QStringLiteral("Path"), s.LastProjectPathFromINI);
    ini.WriteString(kLastProject, QStringLiteral("Name"), s.LastProjectFromINI);
    ini.WriteBool(kLastProject, QStringLiteral("ChartState"), chartVisible);
    // Only window state 2 counts as maximised; any other value writes false.
    ini.WriteBool(kLastProject, QStringLiteral("ChartMaximized"), chartWindowState == 2);
    ini.WriteBool(kLastProject, QStringLiteral("AppState"), !appMinimised);
}

void ShowIniError(const QString& key, const QString& detail) {
    ShowErrorModal(GetLanguageText(key) + QStringLiteral(": ") + detail);
}

}  // namespace

// Keeps everything after the first blank of each section line; the index prefix written by
// WriteSkipList ends at that blank. A line without a blank is kept whole, since indexOf gives -1
// and mid(0) is the whole line.
QStringList ReadSkipList(const TIniFile& ini, const QString& section) {
    QStringList lines;
    for (const QString& line : ini.ReadSectionValues(section)) {
        const qsizetype blank = line.indexOf(u' ');
        lines.append(line.mid(blank + 1));
    }
    return lines;
}

void WriteSkipList(TIniFile& ini, const QString& section, const QStringList& lines) {
    // Erasing and re-adding the section makes entries removed from the list vanish from the file
    // and restarts the indexes at 0.
    ini.EraseSection(section);
    ini.AddSection(section);
    // The index keeps keys unique, so lines with the same name all survive; e.g. "A=1" and "A=2"
    // become the keys "0 A" and "1 A".
    int index = 0;
    for (const QString& line : lines) {
        const qsizetype equals = line.indexOf(u'=');
        // A line without '=' uses its whole text as the name and gets an empty value; the name is
        // trimmed but the value is not.
        const QString name = (equals < 0 ? line : line.left(equals)).trimmed();
        if (name.isEmpty())
            continue;  // a line without a name could not be read back
        const QString value = equals < 0 ? QString() : line.mid(equals + 1);
        // The index advances only for lines that are written, so a skipped nameless line leaves no
        // gap in the numbering.
        ini.WriteString(section, QString::number(index++) + u' ' + name, value);
    }
}

// Every section reader appends to the same result.BadKeys. IniFileRead is set even when some keys
// were bad, which lets WriteIniFile write back later.
TIniReadResult ReadIniSettings(const TIniFile& ini, TIniSettings& settings, int logicalDpi) {
    TIniReadResult result;
    const TSettingsReader in(ini, result.BadKeys);
    ReadGeneral(in, settings);
    ReadLogging(in, settings);
    ReadCommunication(in, settings);
    ReadDefaults(in, settings, logicalDpi);
    ReadLastProject(in, settings);
    settings.AutoLogon = ReadAutoLogon(ini);
    settings.SkipParamaterCheckList = ReadSkipList(ini, kSkipParameterCheckSection);
    settings.SkipParamaterWriteList = ReadSkipList(ini, kSkipParamaterWriteSection);
    settings.IniFileRead = true;
    return result;
}

void WriteIniSettings(TIniFile& ini, const TIniSettings& settings, bool chartVisible,
                      int chartWindowState, bool appMinimised) {
    WriteGeneral(ini, settings);
    ini.WriteInteger(kLogging, QStringLiteral("ChartStoreLimit"), settings.ChartStoreLimit);
    WriteCommunication(ini, settings);
    WriteDefaults(ini, settings);
    WriteLastProject(ini, settings, chartVisible, chartWindowState, appMinimised);
    WriteSkipList(ini, kSkipParameterCheckSection, settings.SkipParamaterCheckList);
    WriteSkipList(ini, kSkipParamaterWriteSection, settings.SkipParamaterWriteList);
}

// A load failure returns false before `change` runs; a change that leaves the file unmodified
// writes nothing and counts as success.
bool UpdateIniFile(const QString& fileName, const std::function<void(TIniFile&)>& change,
                   QString* error) {
    TIniFile ini;
    if (!ini.Load(fileName, error))
        return false;
    change(ini);
    if (!ini.Modified())
        return true;
    return ini.UpdateFile(error, kIniFilePermissions);
}

TIniReadResult ReadIniFile(const QString& fileName, TIniSettings& settings, int logicalDpi) {
    TIniFile ini;
    QString error;
    // On a load failure the settings are untouched and IniFileRead keeps its earlier value, so a
    // later WriteIniFile refuses unless an earlier read succeeded.
    if (!ini.Load(fileName, &error)) {
        ShowIniError(QStringLiteral("Msg_Error_Read_IniFile"), error);
        return {};
    }
    TIniReadResult result = ReadIniSettings(ini, settings, logicalDpi);
    // The default users go in through UpdateIniFile, which loads the file again; the `ini` loaded
    // here is only read, never written.
    if (!ini.SectionExists(kUsersSection)) {
        result.DefaultUsersAdded = UpdateIniFile(fileName, AddDefaultUsersIfNone, &error);
        if (!result.DefaultUsersAdded)
            ShowIniError(QStringLiteral("Msg_Error_Write_IniFile"), error);
    }
    if (!result.BadKeys.isEmpty())
        ShowIniError(QStringLiteral("Msg_Error_Read_IniFile"), result.BadKeys.join(QStringLiteral(", ")));
    return result;
}

bool WriteIniFile(const QString& fileName, const TIniSettings& settings, bool chartVisible,
                  int chartWindowState, bool appMinimised) {
    // The preset text is what the message shows when IniFileRead is false, since UpdateIniFile is
    // then never called to set it.
    QString error = QStringLiteral("not read");
    const bool written = settings.IniFileRead &&
                         UpdateIniFile(fileName, [&](TIniFile& ini) {
                             WriteIniSettings(ini, settings, chartVisible, chartWindowState, appMinimised);
                         }, &error);
    if (!written)
        ShowIniError(QStringLiteral("Msg_Error_Write_IniFile"), error);
    return written;
}

}  // namespace orvane

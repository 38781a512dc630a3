// The application settings kept in the INI file: what ReadIniFile reads (every key with
// its default and its clamp), and what WriteIniFile writes back. Each writer of the INI
// file (these settings, the users, the automatic logon, the old project-level
// conversion) loads the file afresh and changes only its own keys, so nothing another
// writer stored is lost.
#pragma once

#include "platform/IniFile.h"
#include "project/ColorNames.h"
#include "project/LoginAutoLogon.h"
#include "watches/SetData.h"

#include <QString>
#include <QStringList>
#include <functional>

namespace orvane {

// Permissions of an INI file the program creates: its user list is for its owner only.
inline constexpr int kIniFilePermissions = 0600;

struct TIniSettings {
    // "General"
    QString Title = QStringLiteral("Korvel");
    int SplashTime = 2;  // seconds, held to 0-10
    QString ini_ProjectName = QStringLiteral("standard");
    QString ini_ApplianceName = QStringLiteral("standard");
    bool DebugLog = false;
    QString ForceMAC;  // empty, or exactly 17 characters
    bool ShowGrid = false;
    bool SnapGrid = false;
    int GridSize = 20;  // pixels, held to 1-1000
    QString LanguageName = QStringLiteral("English");
    bool SoundEnabled = false;
    int TemperatureSetting = 0;  // 0 Celsius, 1 Fahrenheit
    int PressureSetting = 0;     // 0 bar, 1 psi
    int FlowSetting = 0;         // 0 l/min, 1 US gal/min
    TColor FormColor = kColorBtnFace;
    int LogoColorOffset = 50;
    int UndoDepth = 50;  // held to 1-100
    int Chart_ReadXwatchesAtTheBackOfTheGraph_Count = 1;
    // "Logging"
    int ChartStoreLimit = 432000;  // held to 36000-1728000
    int ChartDrawLimit = 432000;
    int LogIntervalLimit = 0;
    // "Communication"
    QString ComPortName = QStringLiteral("Com1");
    int MYA = 14;
    int SetDeviceAddr = 100;
    int Baudrate = 1200;
    int ActiveTime = 80;  // × 100 ms
    bool ConnectTxToRx = false;
    bool FastConnectEnabled = false;
    // "Default Font", "Default Pen", "Default Brush"
    TFontData DefaultFont{QStringLiteral("arial"), -12, 9, kColorBlack, 0};
    TPenData DefaultPen{kColorBlack, 1, 0};
    TBrushData DefaultBrush{kColorBlack, 1};
    // "LastProject"
    QString LastProjectPathFromINI;
    QString LastProjectFromINI;
    bool ChartState = false;
    bool ChartMaximized = false;
    bool AppState = true;  // not minimised at exit
    // "AutoLogon"
    TAutoLogonValues AutoLogon;
    // "SkipParameterCheck", "SkipParamaterWrite": lines "name=value"
    QStringList SkipParamaterCheckList;
    QStringList SkipParamaterWriteList;

    // The file was read (or did not exist yet): only then are the settings written back.
    bool IniFileRead = false;
};

inline const QString kSkipParameterCheckSection = QStringLiteral("SkipParameterCheck");
inline const QString kSkipParamaterWriteSection = QStringLiteral("SkipParamaterWrite");

struct TIniReadResult {
    // Keys whose value could not be read; each took its default and reading went on.
    QStringList BadKeys;
    bool DefaultUsersAdded = false;
};

// Reads every setting from `ini` into `settings` (defaults for absent keys). Never stops
// at a bad value.
TIniReadResult ReadIniSettings(const TIniFile& ini, TIniSettings& settings, int logicalDpi);

// Sets the settings' keys in `ini`: every written key of the table, the skip lists
// rewritten, the retired keys deleted. Other keys and sections stay as they are.
void WriteIniSettings(TIniFile& ini, const TIniSettings& settings, bool chartVisible,
                      int chartWindowState, bool appMinimised);

// Skip lists: line i "name=value" is stored under the key i, a blank and the name.
void WriteSkipList(TIniFile& ini, const QString& section, const QStringList& lines);
QStringList ReadSkipList(const TIniFile& ini, const QString& section);

// ReadIniFile: loads the file, reads the settings, writes the default users into a file
// without a "Users" section, and shows one "Msg_Error_Read_IniFile" naming every bad key
// (or the reason the file could not be read).
TIniReadResult ReadIniFile(const QString& fileName, TIniSettings& settings, int logicalDpi);

// WriteIniFile: loads the file afresh, sets the settings' keys, writes it atomically
// (created 0600). Refuses when the settings were never read from it. Shows
// "Msg_Error_Write_IniFile" and gives false on a failure.
bool WriteIniFile(const QString& fileName, const TIniSettings& settings, bool chartVisible,
                  int chartWindowState, bool appMinimised);

// Loads `fileName`, lets `change` set its keys and writes it back atomically (a new file
// is created 0600). False with `error` set when reading or writing failed.
bool UpdateIniFile(const QString& fileName, const std::function<void(TIniFile&)>& change,
                   QString* error = nullptr);

}  // namespace orvane

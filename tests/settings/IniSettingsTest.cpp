/*
 * Tests how program settings are read from and written to the ini file. Reading turns text into
 * TIniSettings with defaults, replacement values and clamps, and collects bad keys while reading
 * goes on. Skip lists are stored as numbered keys. On disk, a write merges into the current file,
 * the first start creates the file with default users, all bad keys are named in one error box,
 * and settings that were never read are refused. TScriptedBoxes records the message boxes so the
 * tests can check what would have been shown.
 */
#include "project/IniSettings.h"
#include "project/Users.h"
#include "SettingsTestSupport.h"

#include <QDir>
#include <functional>

namespace orvane {
namespace {

using test::ReadFile;
using test::TScriptedBoxes;
using test::WriteFile;

// Loads the text into an in-memory ini and reads it into fresh settings at the given logical dpi.
// The read result is copied out only when a pointer is passed.
TIniSettings ReadText(const QString& text, TIniReadResult* result = nullptr, int dpi = 96) {
    TIniFile ini;
    ini.LoadFromText(text);
    TIniSettings settings;
    const TIniReadResult read = ReadIniSettings(ini, settings, dpi);
    if (result)
        *result = read;
    return settings;
}

TEST(IniSettings, ReadsKeysWithTheirReplacementsAndClamps) {
    // Each row pairs ini text with a check of the settings read from it. Every row must also read
    // with no bad keys.
    struct Row {
        const char* text;
        std::function<void(const TIniSettings&)> check;
    } rows[] = {
        {"", [](const TIniSettings& s) {
             EXPECT_EQ(s.SetDeviceAddr, 100);
             EXPECT_EQ(s.FormColor, kColorBtnFace);
             EXPECT_EQ(s.DefaultFont, (TFontData{"arial", -12, 9, kColorBlack, 0}));
             EXPECT_EQ(s.DefaultBrush, (TBrushData{kColorBlack, 1}));
             EXPECT_EQ(s.ComPortName, "Com1");
             EXPECT_TRUE(s.AppState);
             EXPECT_FALSE(s.ChartState);
         }},
        {"[Communication]\nSetDeviceAddr=0\nBaudrate=0\nActiveTime=0\n", [](const TIniSettings& s) {
             // A zero in these keys is replaced by the default, not raised to a minimum: 0 gives
             // address 100, 1200 baud and active time 80.
             EXPECT_EQ(s.SetDeviceAddr, 100);
             EXPECT_EQ(s.Baudrate, 1200);
             EXPECT_EQ(s.ActiveTime, 80);
         }},
        // Divisors and indices are held in range when read.
        {"[General]\nGridSize=0\nUndoDepth=0\nSplashTime=0\nPressureSetting=5\nFlowSetting=-1\n"
         "TemperatureSetting=2\n[Logging]\nChartStoreLimit=0\n",
         [](const TIniSettings& s) {
             // GridSize and UndoDepth are raised to 1, SplashTime 0 is kept, PressureSetting 5
             // becomes 1, FlowSetting -1 becomes 0, TemperatureSetting 2 becomes 1, and a
             // ChartStoreLimit of 0 becomes 36000.
             EXPECT_EQ(s.GridSize, 1);
             EXPECT_EQ(s.UndoDepth, 1);
             EXPECT_EQ(s.SplashTime, 0);
             EXPECT_EQ(s.PressureSetting, 1);
             EXPECT_EQ(s.FlowSetting, 0);
             EXPECT_EQ(s.TemperatureSetting, 1);
             EXPECT_EQ(s.ChartStoreLimit, 36000);
         }},
        {"[General]\nSplashTime=99\nUndoDepth=500\nLogoColorOffset=5\n", [](const TIniSettings& s) {
             // Upper bounds: SplashTime 99 is read as 10 and UndoDepth 500 as 100. A
             // LogoColorOffset of 5 is read as 50.
             EXPECT_EQ(s.SplashTime, 10);
             EXPECT_EQ(s.UndoDepth, 100);
             EXPECT_EQ(s.LogoColorOffset, 50);
         }},
        {"[General]\nForceMAC=00-11-22-33-44-5\n", [](const TIniSettings& s) { EXPECT_EQ(s.ForceMAC, ""); }},
        {"[General]\nForceMAC= 00-11-22-33-44-55 \n",
         [](const TIniSettings& s) { EXPECT_EQ(s.ForceMAC, "00-11-22-33-44-55"); }},
        {"[General]\nForceMAC=00-11-22-33-44-55-\n", [](const TIniSettings& s) { EXPECT_EQ(s.ForceMAC, ""); }},
        {"[Communication]\nFastConnectEnabled=1\nFastConnectAddress=3\n",
         [](const TIniSettings& s) { EXPECT_FALSE(s.FastConnectEnabled); }},
        {"[Default Font]\nName=Courier New\nHeight=-30\nSize=12\nColor=CLRED\n[LastProject]\n"
         "Path=Boiler\nName=Test\nChartState=1\nAppState=0\n",
         [](const TIniSettings& s) {
             // The font name is stored in lower case, CLRED is read without regard to case, and
             // the file's Height -30 is replaced by one derived from Size 12 at 96 dpi: 12 × 96 /
             // 72 = 16, giving -16.
             EXPECT_EQ(s.DefaultFont, (TFontData{"courier new", -16, 12, 0x0000FF, 0}));
             EXPECT_EQ(s.LastProjectPathFromINI, "Boiler");
             EXPECT_EQ(s.LastProjectFromINI, "Test");
             EXPECT_TRUE(s.ChartState);
             EXPECT_FALSE(s.AppState);
         }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text);
        TIniReadResult result;
        row.check(ReadText(QString::fromUtf8(row.text), &result));
        // The bad keys are joined into the failure text, so a failing row names them.
        EXPECT_TRUE(result.BadKeys.isEmpty()) << result.BadKeys.join(",").toStdString();
    }
}

TEST(IniSettings, FontHeightFollowsTheLogicalDpi) {
    // At 120 dpi the default size 9 gives 9 × 120 / 72 = 15, so the height is -15.
    EXPECT_EQ(ReadText("", nullptr, 120).DefaultFont.Height, -15);
}

TEST(IniSettings, ABadValueTakesItsDefaultAndReadingGoesOn) {
    TIniReadResult result;
    const TIniSettings s = ReadText(
        "[General]\nGridSize=8\nFormColor=clNoSuchColour\nShowGrid=perhaps\nUndoDepth=70\n"
        "[Communication]\nMYA=15\n[SkipParamaterWrite]\n0 E2_A=E2_B\n",
        &result);
    // Only the two unreadable values are listed. The list order is ShowGrid then FormColor, not
    // their order in the text. Every other key, including the numbered skip entry, is still read.
    EXPECT_EQ(result.BadKeys, (QStringList{"ShowGrid", "FormColor"}));
    EXPECT_EQ(s.FormColor, kColorBtnFace);
    EXPECT_FALSE(s.ShowGrid);
    EXPECT_EQ(s.GridSize, 8);
    EXPECT_EQ(s.UndoDepth, 70);
    EXPECT_EQ(s.MYA, 15);
    EXPECT_EQ(s.SkipParamaterWriteList, QStringList{"E2_A=E2_B"});
}

// WriteSkipList replaces the old contents of the section. Each kept line is written as "<index>
// name=value", with the index counting only kept lines. A line without '=' gets a trailing '='.
// Lines that start with '=' and empty lines are dropped. Reading strips the index again.
TEST(IniSettings, SkipListsStoreOneNumberedKeyPerLine) {
    TIniFile ini;
    ini.LoadFromText("[SkipParameterCheck]\nold=line\n");
    const QStringList lines{"E2_A=E2_B", "E2_A=E2_C", "E2_X=a=b", "NoValue", "=nameless", ""};
    WriteSkipList(ini, kSkipParameterCheckSection, lines);
    EXPECT_EQ(ini.ReadSectionValues(kSkipParameterCheckSection),
              (QStringList{"0 E2_A=E2_B", "1 E2_A=E2_C", "2 E2_X=a=b", "3 NoValue="}));
    EXPECT_EQ(ReadSkipList(ini, kSkipParameterCheckSection),
              (QStringList{"E2_A=E2_B", "E2_A=E2_C", "E2_X=a=b", "NoValue="}));
    // Writing an empty list leaves the section in place but with no entries.
    WriteSkipList(ini, kSkipParameterCheckSection, {});
    EXPECT_TRUE(ini.SectionExists(kSkipParameterCheckSection));
    EXPECT_TRUE(ReadSkipList(ini, kSkipParameterCheckSection).isEmpty());
}

// Each test gets its own temporary directory for orvane.ini and records every message box.
class IniFileOnDisk : public ::testing::Test {
protected:
    QString Path() const { return dir_.filePath("orvane.ini"); }
    QTemporaryDir dir_;
    TScriptedBoxes boxes_;
};

// WriteIniFile is expected to merge into the file as it is at write time. Keys and sections it
// does not own survive, including one added after the settings were read. The settings' own keys
// are written, renamed or removed by their write rules.
TEST_F(IniFileOnDisk, WritingKeepsOtherWritersKeysAndSections) {
    WriteFile(Path(),
              "[General]\r\nTimeOutForAutoRestart=30\r\nVisual_XRes=1024\r\nShowLogo=1\r\nMyOwnKey=kept\r\n"
              "[Users]\r\nABCD=EF01\r\n[AutoLogon]\r\n1234=5678\r\n[Device_5]\r\nDeviceName=Boiler\r\n"
              "[Communication]\r\nFastConnectAddress=3\r\n[SkipParamaterWrite]\r\n0 E2_A=E2_B\r\n");
    TIniSettings settings;
    ReadIniFile(Path(), settings, 96);
    settings.GridSize = 12;
    settings.ini_ApplianceName = QStringLiteral("Combi 24");
    settings.LastProjectFromINI = QStringLiteral("Test");
    // Another writer changes the file after the settings were read.
    {
        TIniFile other(Path());
        other.WriteString("Users", "LATE", "USER");
        ASSERT_TRUE(other.UpdateFile());
    }
    ASSERT_TRUE(WriteIniFile(Path(), settings, true, 2, true));

    const TIniFile ini(Path());
    struct {
        const char* section;
        const char* key;
        const char* value;  // nullptr: the key is gone
    } rows[] = {
        // Other writers' keys and sections.
        {"General", "MyOwnKey", "kept"},
        {"Users", "ABCD", "EF01"},
        {"Users", "LATE", "USER"},
        {"AutoLogon", "1234", "5678"},
        {"Device_5", "DeviceName", "Boiler"},
        // The settings' own write rules.
        {"General", "TimeOutForAutoRestart", "30"},
        {"General", "TimeOutForAutoReconnect", "0"},
        {"General", "Visual_XRes", nullptr},
        {"General", "ShowLogo", nullptr},
        {"Communication", "FastConnectAddress", nullptr},
        {"General", "GridSize", "12"},
        {"General", "FormColor", "clBtnFace"},
        {"General", "ProjectName", "Standard Project"},
        {"General", "ApplianceName", "Combi 24"},
        {"LastProject", "Name", "Test"},
        {"LastProject", "ChartState", "1"},
        {"LastProject", "ChartMaximized", "1"},
        {"LastProject", "AppState", "0"},
        {"SkipParamaterWrite", "0 E2_A", "E2_B"},
        {"Default Font", "Height", "-12"},
    };
    for (const auto& row : rows) {
        const auto value = ini.TryReadString(row.section, row.key);
        if (row.value)
            EXPECT_EQ(value, QString(row.value)) << row.section << "/" << row.key;
        else
            EXPECT_FALSE(value) << row.section << "/" << row.key;
    }
    // A successful merge shows no message box.
    EXPECT_TRUE(boxes_.Shown.isEmpty()) << boxes_.Shown.join("|").toStdString();
}

// When no file exists, reading creates it with owner-only read and write permissions and adds the
// default users, and those users survive a write.
TEST_F(IniFileOnDisk, TheFirstStartCreatesTheFileForItsOwnerWithDefaultUsers) {
    TIniSettings settings;
    const TIniReadResult result = ReadIniFile(Path(), settings, 96);
    EXPECT_TRUE(result.DefaultUsersAdded);
    EXPECT_EQ(QFile::permissions(Path()), QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser);
    EXPECT_EQ(ReadUsers(TIniFile(Path())), DefaultUsers());
    ASSERT_TRUE(WriteIniFile(Path(), settings, false, 0, false));
    EXPECT_EQ(ReadUsers(TIniFile(Path())), DefaultUsers());

    // An emptied user list stays empty; an existing file keeps its own permissions.
    WriteFile(Path(), "[Users]\r\n");
    QFile::setPermissions(Path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther);
    // An existing but empty Users section counts as deliberate: no defaults are added, the list
    // stays empty, and the permissions the file already had, including ReadOther, are kept.
    EXPECT_FALSE(ReadIniFile(Path(), settings, 96).DefaultUsersAdded);
    ASSERT_TRUE(WriteIniFile(Path(), settings, false, 0, false));
    EXPECT_TRUE(ReadUsers(TIniFile(Path())).empty());
    EXPECT_TRUE(QFile::permissions(Path()) & QFile::ReadOther);
}

TEST_F(IniFileOnDisk, OneMessageNamesTheBadKeys) {
    WriteFile(Path(), "[Users]\r\n[General]\r\nFormColor=clNoSuch\r\n[Default Pen]\r\nColor=12x\r\nWidth=3\r\n");
    TIniSettings settings;
    const TIniReadResult result = ReadIniFile(Path(), settings, 96);
    // Both bad keys go into a single box, named in file order. Width in the same section as the
    // bad Color is still read as 3.
    ASSERT_EQ(boxes_.Shown.size(), 1);
    EXPECT_EQ(boxes_.Shown[0], "Msg_Error_Read_IniFile: FormColor, Color");
    EXPECT_EQ(settings.DefaultPen.Width, 3);
}

TEST_F(IniFileOnDisk, SettingsNeverReadAreNeverWritten) {
    WriteFile(Path(), "[General]\r\nGridSize=7\r\n");
    const QByteArray before = ReadFile(Path());
    // Default-constructed settings were never read from a file, so the write returns false, leaves
    // the file byte-for-byte unchanged and shows one write error.
    EXPECT_FALSE(WriteIniFile(Path(), TIniSettings{}, false, 0, false));
    EXPECT_EQ(ReadFile(Path()), before);
    ASSERT_EQ(boxes_.Shown.size(), 1);
    EXPECT_TRUE(boxes_.Shown[0].startsWith("Msg_Error_Write_IniFile"));
}

}  // namespace
}  // namespace orvane

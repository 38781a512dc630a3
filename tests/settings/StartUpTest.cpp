/*
 * Drives the start-up life cycle of the main window against recording fakes and checks its order
 * of steps, settings, logon, placement, closing and restart. TRecordingHost stands in for the main
 * window and logs each call by name. TFixedSystemInfo, TRecordingLauncher and TScriptedBoxes each
 * install themselves as the global service when built and restore the previous one when destroyed.
 * Make builds each TStartUp over a temporary program folder, a placement file inside it and the
 * given arguments. Free functions for placement clamping, start switches, restart arguments,
 * splash, edition, MAC text, logo and program folders are checked row by row.
 */
#include "platform/RestartLauncher.h"
#include "platform/SystemInfo.h"
#include "project/LoginAutoLogon.h"
#include "project/StartUp.h"
#include "project/StartUpLogo.h"
#include "project/StartUpSplash.h"
#include "project/Users.h"
#include "SettingsTestSupport.h"

#include <QDir>

namespace orvane {
namespace {

using test::TScriptedBoxes;

class TFixedSystemInfo : public TSystemInfo {
public:
    // The destructor puts back whatever was installed before, so nested instances must end in
    // reverse order of creation for the original to return.
    TFixedSystemInfo() { previous_ = SetSystemInfo(this); }
    ~TFixedSystemInfo() override { SetSystemInfo(previous_); }
    QString MacAddressText() const override { return Mac; }
    QString DnsDomain() const override { return Domain; }
    QString UserName() const override { return "tester"; }
    QString Mac = "00-11-22-33-44-55";
    QString Domain = "example.com";

private:
    TSystemInfo* previous_ = nullptr;
};

class TRecordingLauncher : public TRestartLauncher {
public:
    // While this lives, a restart started from ProgramEnd only records the program and its
    // arguments here.
    TRecordingLauncher() { previous_ = SetRestartLauncher(this); }
    ~TRecordingLauncher() override { SetRestartLauncher(previous_); }
    bool Launch(const QString& program, const QStringList& arguments) override {
        Launched.append(program);
        Launched += arguments;
        return true;
    }
    QStringList Launched;

private:
    TRestartLauncher* previous_ = nullptr;
};

// The main window as the life cycle sees it: every step is recorded by name.
class TRecordingHost : public TMainWindowHost {
public:
    void Call(const QString& name) { Calls.append(name); }

    void ResetChecksumChecks() override { Call("ResetChecksumChecks"); }
    void ShowServiceTools() override { Call("ShowServiceTools"); }
    void LoadDeviceListParams(const QString&) override { Call("LoadDeviceListParams"); }
    void UpdateToolBars() override { Call("UpdateToolBars"); }
    void UpdateEditorMode() override { Call("UpdateEditorMode"); }
    bool MessageBoxShowing() const override { return false; }
    void ScrollToOrigin() override { Call("ScrollToOrigin"); }
    // The texts are joined with commas so a test can compare the whole selector as one string.
    void FillProjectSelector(const QStringList& texts, int) override { Call("FillProjectSelector " + texts.join(",")); }
    void RestartProjectLoadTimer() override { Call("RestartProjectLoadTimer"); }
    void SaveGlobalDeviceList() override { Call("SaveGlobalDeviceList"); }
    void ApplyLeft(int left) override { Call(QString("ApplyLeft %1").arg(left)); }
    QString ProgramVersion() const override { return "1.2.3.4"; }
    QString BusLibraryVersion() const override { return "DLL V2.5.02.00"; }
    // Joined with no space, so the expected strings show the label's own leading spaces.
    void SetVersionLabel(const QString& text) override { Call("SetVersionLabel" + text); }
    void RegisterClipboardFormat() override { Call("RegisterClipboardFormat"); }
    void CreateLongLivedObjects() override { Call("CreateLongLivedObjects"); }
    void ResetDeviceTables() override { Call("ResetDeviceTables"); }
    void CreateUndoManager() override { Call("CreateUndoManager"); }
    void ApplyLanguage(const QString& name) override { Call("ApplyLanguage " + name); }
    void GetLanguageFiles() override { Call("GetLanguageFiles"); }
    void LoadLogo() override { Call("LoadLogo"); }
    void RepaintLogo() override { Call("RepaintLogo"); }
    void ResetEditing() override { Call("ResetEditing"); }
    void AttachMenuAndStatusPanel() override { Call("AttachMenuAndStatusPanel"); }
    void SetApplicationTitle(const QString& title) override { Call("SetApplicationTitle " + title); }
    // CurrentPlacement and MonitorOf return the public fields, so a test sets the window and its
    // monitor before FormShow.
    TWindowPlacement CurrentPlacement() const override { return Placement; }
    QRect MonitorOf(const TWindowPlacement&) const override { return Monitor; }
    void ApplyPlacement(const TWindowPlacement& placement) override {
        Applied = placement;
        Call("ApplyPlacement");
    }
    void ClearProject() override { Call("ClearProject"); }
    QStringList PortNames() override { return Ports; }
    void SetSessionDeviceAddress(int address) override { Call(QString("SetSessionDeviceAddress %1").arg(address)); }
    void TranslateMainWindow() override { Call("TranslateMainWindow"); }
    void ApplyLook(const TIniSettings&) override { Call("ApplyLook"); }
    void StartDeviceSearch() override { Call("StartDeviceSearch"); }
    QStringList DeviceListFileParentDirs() const override { return {}; }
    bool ChartWindowVisible() const override { return ChartVisible; }
    void ShowChartWindow() override {
        ChartVisible = true;
        Call("ShowChartWindow");
    }
    void MaximizeChartWindow() override { Call("MaximizeChartWindow"); }
    bool LoggingOn() const override { return Logging; }
    bool FastGraphicUpdateOn() const override { return false; }
    void StoreLogSettings() override { Call("StoreLogSettings"); }
    bool ProjectModified() const override { return Modified; }
    bool SaveProject() override {
        Call("SaveProject");
        return SaveSucceeds;
    }
    TChartWindowState CloseSubWindows() override { return {ChartVisible, 2}; }
    void StopCommunication() override { Call("StopCommunication"); }
    bool MainWindowMinimised() const override { return false; }
    void FreeLongLivedObjects() override { Call("FreeLongLivedObjects"); }
    bool CloseMainWindow() override {
        Call("CloseMainWindow");
        // Without a CloseQuery the window refuses to close; the restart test sets it to run
        // FormCloseQuery, as the real window would.
        return CloseQuery && CloseQuery();
    }
    void ReleaseBusLibrary() override { Call("ReleaseBusLibrary"); }

    QStringList Calls;
    TWindowPlacement Placement{30, 40, 1000, 700, 0};
    QRect Monitor{0, 0, 1920, 1080};
    TWindowPlacement Applied;
    // The first port carries a description after spaces; start-up takes "COM3" from it, as the
    // first test checks.
    QStringList Ports{"COM3    USB serial", "COM7"};
    bool ChartVisible = false;
    bool Logging = false;
    bool Modified = false;
    bool SaveSucceeds = true;
    std::function<bool()> CloseQuery;
};

class StartUpTest : public ::testing::Test {
protected:
    // placement_ needs dir_ to exist already; members are built in declaration order and dir_
    // comes first.
    StartUpTest() : placement_(dir_.filePath("placement.conf")) {}
    std::unique_ptr<TStartUp> Make(const QStringList& arguments = {}) {
        // All program folders derive from the temporary folder, so the ini file written through
        // Ini() is the one start-up reads.
        TStartUpEnvironment environment{ProgramFoldersFor(dir_.path()), "/opt/orvane/orvane", arguments, &placement_, 96};
        return std::make_unique<TStartUp>(host_, environment);
    }
    QString Ini() const { return dir_.filePath("orvane.ini"); }

    QTemporaryDir dir_;
    TPlacementStore placement_;
    TRecordingHost host_;
    TFixedSystemInfo system_;
    // Declared last, so it is destroyed first and its check for unused answers runs while the
    // other fakes are still installed.
    TScriptedBoxes boxes_;
};

TEST_F(StartUpTest, FirstShowRunsOnceInOrderAndALanguageChangeOnlyTranslates) {
    // The ini names port COM5 and the last project Test in folder Boiler.
    test::WriteFile(Ini(), "[Communication]\r\nComPortName=COM5\r\n[LastProject]\r\nName=Test\r\nPath=Boiler\r\n");
    auto startUp = Make();
    startUp->FormCreate();
    startUp->FormShow();
    // These are FormCreate's first four steps in this order; the version label joins the program
    // and bus library versions.
    EXPECT_EQ(host_.Calls.mid(0, 4), (QStringList{"SetVersionLabel  V1.2.3.4 - DLL V2.5.02.00",
                                                  "RegisterClipboardFormat", "CreateLongLivedObjects",
                                                  "ResetDeviceTables"}));
    // The title carries the MAC text of the fixed system info on a second line.
    EXPECT_TRUE(host_.Calls.contains("SetApplicationTitle Korvel Orvane \nMAC 00-11-22-33-44-55"));
    EXPECT_EQ(host_.Calls.back(), "StartDeviceSearch");
    // The last project's name from the ini gets ".xml" added, and its folder becomes the group.
    EXPECT_EQ(startUp->LoadedProject.FileName, "Test.xml");
    EXPECT_EQ(startUp->LoadedProject.ParentDirName, "Boiler");
    EXPECT_EQ(startUp->Settings.ComPortName, "COM3");  // COM5 is not there: the first port
    // Left 30 and top 40 are kept, but the size is applied as 800 by 600 instead of the host's
    // 1000 by 700.
    EXPECT_EQ(host_.Applied, (TWindowPlacement{30, 40, 800, 600, 0}));
    EXPECT_FALSE(startUp->FirstStartUp);

    // A user who logged in keeps level and name through a change of language.
    startUp->User = TCurrentUser{"Anna", 2, false};
    host_.Calls.clear();
    // Only the language calls appear afterwards, so the second FormShow records nothing.
    // LanguageChanged only translates and updates the toolbars, leaving User as it was.
    startUp->FormShow();
    startUp->LanguageChanged("Deutsch");
    EXPECT_EQ(host_.Calls, (QStringList{"ApplyLanguage Deutsch", "GetLanguageFiles", "TranslateMainWindow",
                                        "UpdateToolBars"}));
    EXPECT_EQ(startUp->User.UserName, "Anna");
    EXPECT_EQ(startUp->Settings.LanguageName, "Deutsch");
}

TEST_F(StartUpTest, AutomaticLogonNeedsTheSameMacAddress) {
    TIniFile ini(Ini());
    // Sets up one user, Anna, at level 2, and an automatic logon for her tied to the fixed MAC
    // text.
    WriteUsers(ini, {{"Anna", "pin1", 2}});
    ASSERT_TRUE(WriteAutoLogon(ini, {"Anna", "pin1", "00-11-22-33-44-55"}));
    ASSERT_TRUE(ini.UpdateFile());
    struct {
        QString mac;
        QString forceMac;
        QString expectedUser;
    } rows[] = {
        {"00-11-22-33-44-55", "", "Anna"},
        {"66-77-88-99-AA-BB", "", "Default"},
        {"66-77-88-99-AA-BB", "00-11-22-33-44-55", "Anna"},
    };
    // Each row writes ForceMAC and builds a new TStartUp that reads the file again. A different
    // adapter MAC falls back to Default unless ForceMAC gives the stored MAC.
    for (const auto& row : rows) {
        system_.Mac = row.mac;
        TIniFile file(Ini());
        file.WriteString("General", "ForceMAC", row.forceMac);
        ASSERT_TRUE(file.UpdateFile());
        auto startUp = Make();
        startUp->FormShow();
        EXPECT_EQ(startUp->User.UserName, row.expectedUser) << row.mac.toStdString();
    }
}

TEST_F(StartUpTest, SuperUserSwitchOnlyInTheMakersDomain) {
    for (const QString& domain : {QString("example.com"), QString("krv.example.com")}) {
        system_.Domain = domain;
        // The same switch is used in both domains, so only the domain decides.
        auto startUp = Make({"\\Q7MV4"});
        startUp->FormShow();
        const bool maker = domain.startsWith("krv");
        // In the second domain the switch logs in "LM_Yypt" at level 4 in editor mode; in the
        // first it has no effect and Default at level 0 remains.
        EXPECT_EQ(startUp->User.UserName, maker ? "LM_Yypt" : "Default");
        EXPECT_EQ(startUp->User.UserLevel, maker ? 4 : 0);
        EXPECT_EQ(startUp->User.EditorMode, maker);
    }
}

TEST_F(StartUpTest, PlacementComesBackOnItsMonitor) {
    // The stored placement lies on a second monitor whose top-left corner is 1920,1080.
    ASSERT_TRUE(placement_.Write({2000, 1200, 800, 600, 1}));
    host_.Monitor = {1920, 1080, 1280, 1024};  // a monitor right of and below the first
    auto startUp = Make();
    startUp->FormCreate();
    startUp->FormShow();
    EXPECT_TRUE(host_.Calls.contains("ApplyLeft 2000"));
    // The stored left and top survive because they lie on the host's monitor; the fifth field
    // comes back as 0 although 1 was stored.
    EXPECT_EQ(host_.Applied, (TWindowPlacement{2000, 1200, 800, 600, 0}));
}

TEST(Placement, ClampRows) {
    // The lower monitor covers x from 0 to 1920 and y from 1080 to 2160.
    const QRect lower{0, 1080, 1920, 1080};
    struct {
        TWindowPlacement in;
        TWindowPlacement out;
    } rows[] = {
        {{100, 1200, 800, 600, 0}, {100, 1200, 800, 600, 0}},    // inside the lower monitor: stays
        {{100, 2100, 800, 600, 0}, {100, 1120, 800, 600, 0}},    // past its bottom - 75: top + 40
        {{100, 1060, 800, 600, 0}, {100, 1120, 800, 600, 0}},    // more than 10 above it
        {{-20, 1200, 1950, 1200, 2}, {0, 1200, 1920, 1080, 2}},  // too wide, too high, too far left
        {{1900, 1200, 1940, 1100, 0}, {0, 1200, 1940, 1100, 0}}, // 20 over is allowed; right edge
    };
    // Row two: top 2100 lies past 2160 - 75 = 2085, so top becomes 1080 + 40 = 1120. Row three:
    // 1060 is 20 above 1080, more than the 10 allowed, so it also becomes 1120. Row four: width
    // 1950 and height 1200 are cut to 1920 by 1080, and left -20 moves to 0. Row five: width 1940
    // is within 20 of 1920 and stays, but the right edge would pass 1920, so left goes to 0.
    for (const auto& row : rows)
        EXPECT_EQ(ClampToMonitor(row.in, lower), row.out) << row.in.Left << "," << row.in.Top;
}

TEST_F(StartUpTest, ClosingWithLoggingStoresTheLogSettingsAndAsksAsUsual) {
    struct {
        bool logging;
        bool modified;
        int answer;  // mrNone: no question
        bool saveSucceeds;
        bool closes;
        QStringList calls;
    } rows[] = {
        {true, false, mrNone, true, true, {"StoreLogSettings"}},
        {true, true, mrNo, true, true, {"StoreLogSettings"}},
        {true, true, mrCancel, true, false, {"StoreLogSettings"}},
        {false, true, mrYes, false, false, {"SaveProject"}},
        {false, true, mrYes, true, true, {"SaveProject"}},
    };
    // With logging on, StoreLogSettings is called and AutoRestartLogOn is set, whatever happens
    // next. A modified project still asks Msg_Project_Changed: No closes without saving, Cancel
    // stays open, and Yes closes only if SaveProject succeeds. SkipInteraction is set only when a
    // logging run really closes.
    for (const auto& row : rows) {
        auto startUp = Make();
        host_.Calls.clear();
        host_.Logging = row.logging;
        host_.Modified = row.modified;
        host_.SaveSucceeds = row.saveSucceeds;
        if (row.answer != mrNone)
            boxes_.Expect("Msg_Project_Changed", row.answer);
        EXPECT_EQ(startUp->FormCloseQuery(), row.closes);
        EXPECT_EQ(host_.Calls, row.calls);
        EXPECT_EQ(startUp->AutoRestartLogOn, row.logging);
        EXPECT_EQ(startUp->SkipInteraction, row.closes && row.logging);
    }
}

TEST_F(StartUpTest, RestartStartsTheProgramWithItsArgumentsWhenTheWindowCloses) {
    TRecordingLauncher launcher;
    auto startUp = Make({"--data-dir", "/srv/my data", "\\d", "\\skip_interaction", "\\q7mv4", "a;rm -rf x"});
    startUp->User.EditorMode = true;
    host_.Modified = true;
    // RestartOrvane closes the window, which runs FormCloseQuery here, so the answer to the
    // project question decides whether the restart goes ahead.
    host_.CloseQuery = [&] { return startUp->FormCloseQuery(); };

    boxes_.Expect("Msg_Project_Changed", mrCancel);
    // Cancel keeps the window open, so no restart is marked and ProgramEnd launches nothing.
    EXPECT_FALSE(startUp->RestartOrvane("main menu"));
    EXPECT_FALSE(startUp->RestartRequested);
    EXPECT_FALSE(startUp->SkipInteraction);
    startUp->ProgramEnd();
    EXPECT_TRUE(launcher.Launched.isEmpty());

    boxes_.Expect("Msg_Project_Changed", mrNo);
    EXPECT_TRUE(startUp->RestartOrvane("main menu"));
    startUp->ProgramEnd();
    // The program path comes first. The other arguments keep their order and pass unchanged,
    // spaces and semicolon included, while \q7mv4 and \skip_interaction move to the end.
    EXPECT_EQ(launcher.Launched, (QStringList{"/opt/orvane/orvane", "--data-dir", "/srv/my data", "\\d",
                                              "a;rm -rf x", "\\q7mv4", "\\skip_interaction"}));
}

TEST(StartSwitches, Rows) {
    struct {
        QStringList arguments;
        TStartSwitches expected;
    } rows[] = {
        {{"\\D"}, {true, false, false, ""}},
        {{"--debug", "--data-dir=/x"}, {true, false, false, "/x"}},
        // The restart's mark is not acted on; the user's option is.
        {{"\\Skip_Interaction", "--data-dir", "/y z"}, {false, false, false, "/y z"}},
        {{"\\q7mv4", "--skip-interaction"}, {false, true, true, ""}},
        {{"\\q7mv4x", "d"}, {false, false, false, ""}},
    };
    // Switches match in any case ("\D" sets Debug) but only as whole arguments ("\q7mv4x" and a
    // plain "d" set nothing). "--data-dir" takes its value either after "=" or from the next
    // argument.
    for (const auto& row : rows) {
        const TStartSwitches s = ParseStartSwitches(row.arguments);
        EXPECT_EQ((std::tuple{s.Debug, s.SuperUser, s.SkipInteraction, s.DataDir}),
                  (std::tuple{row.expected.Debug, row.expected.SuperUser, row.expected.SkipInteraction,
                              row.expected.DataDir}))
            << row.arguments.join(" ").toStdString();
    }
    // With the flags false, an old \skip_interaction moves to the end and the user's
    // --SKIP-INTERACTION stays in place. With both flags true, \q7mv4 and \resume_logging are
    // appended and the old \RESUME_LOGGING is dropped. In the third call, --restart-after goes
    // together with its 5, and so does the "=9" form. The --restart-after read as the value of
    // --data-dir stays, as does the 3 after --quit-after.
    EXPECT_EQ(RestartArguments({"\\skip_interaction", "--SKIP-INTERACTION", "x y"}, false),
              (QStringList{"--SKIP-INTERACTION", "x y", "\\skip_interaction"}));
    // Logging on: the restarted program continues it, said once however often restarted.
    EXPECT_EQ(RestartArguments({"\\RESUME_LOGGING", "x y"}, true, true),
              (QStringList{"x y", "\\q7mv4", "\\resume_logging", "\\skip_interaction"}));
    // "--restart-after" restarts once: the restarted program is not given it. The values of
    // the other options pass on whatever they read.
    EXPECT_EQ(RestartArguments({"--restart-after", "5", "--data-dir", "--restart-after", "--restart-after=9",
                                "--screenshot", "\\q7mv4", "--quit-after", "3"},
                               false),
              (QStringList{"--data-dir", "--restart-after", "--screenshot", "\\q7mv4", "--quit-after", "3",
                           "\\skip_interaction"}));
    // Each argument goes in double quotes with inner quotes doubled, so an empty argument becomes
    // "".
    EXPECT_EQ(QuotedArguments({"--data-dir", "/my data", "", "say \"hi\"", "\\d"}),
              R"("--data-dir" "/my data" "" "say ""hi""" "\d")");
    // Case is ignored, but the whole argument must match.
    EXPECT_TRUE(HasResumeLoggingSwitch({"x", "\\Resume_Logging"}));
    EXPECT_FALSE(HasResumeLoggingSwitch({"\\resume_loggingx"}));
}

TEST(Splash, ClosesAtOnceWhenAsked) {
    // The delay is the seconds times 1000; the true flag, or the user name in the fourth call,
    // gives 0.
    EXPECT_EQ(SplashCloseDelayMs(2, false, "anna"), 2000);
    EXPECT_EQ(SplashCloseDelayMs(0, false, "anna"), 0);
    EXPECT_EQ(SplashCloseDelayMs(5, true, "anna"), 0);
    EXPECT_EQ(SplashCloseDelayMs(5, false, "orvane"), 0);
    EXPECT_EQ(SplashVersionText("1.2.3.4"), "Version 1.2.3.4  |  ");
}

TEST(Splash, EditionByTheProgramsName) {
    // Only the program's file name counts, in any case.
    EXPECT_EQ(EditionOf("/opt/orvane/bin/orvane"), TEdition::Service);
    EXPECT_EQ(EditionOf("C:/Orvane/OrvaneEng.exe"), TEdition::Engineering);
    EXPECT_EQ(EditionOf("/usr/bin/orvane-FACTORY"), TEdition::Factory);
    EXPECT_EQ(EditionOf("/eng/orvane"), TEdition::Service);  // the folder does not count
    EXPECT_EQ(EditionName(TEdition::Factory), "Factory edition");
}

TEST(SystemInformation, MacTextOfTheFirstAdapterByName) {
    // wlan0 is listed first yet eth1 wins, so adapters are taken by name. docker0, which sorts
    // earlier, is passed over, as are the loopback entry and the longer ib0 address. The text uses
    // uppercase hex joined by dashes.
    EXPECT_EQ(MacAddressTextOf({{"wlan0", "aa:bb:cc:dd:ee:ff", false},
                                {"lo", "00:00:00:00:00:00", true},
                                {"eth1", "02:42:ac:11:00:02", false},
                                {"docker0", "00:00:00:00:00:00", false},
                                {"ib0", "80:00:00:48:fe:80:00:00:00:00:00:00", false}}),
              "02-42-AC-11-00-02");
    // A loopback adapter alone gives empty text.
    EXPECT_EQ(MacAddressTextOf({{"lo", "00:11:22:33:44:55", true}}), "");
    // The real machine yields either no text or one 17-character address.
    EXPECT_EQ(SystemInfo().MacAddressText().size() % 17, 0);
}

TEST(Logo, PictureByLevelAndRecolouring) {
    QTemporaryDir dir;
    const QString resources = dir.filePath("Resources");
    QDir().mkpath(resources);
    QImage picture(2, 1, QImage::Format_RGB32);
    picture.setPixel(0, 0, qRgb(0, 0, 200));  // blue counts as black
    picture.setPixel(1, 0, qRgb(10, 0, 0));
    ASSERT_TRUE(picture.save(resources + "/UserLogo0.bmp"));
    ASSERT_TRUE(picture.save(resources + "/userlogo2.BMP"));
    // File names match in any case. Level 3 has no picture of its own and falls back to
    // UserLogo0.bmp.
    EXPECT_TRUE(LogoFileName(2, "", resources).endsWith("userlogo2.BMP"));
    EXPECT_TRUE(LogoFileName(3, "", resources).endsWith("UserLogo0.bmp"));
    // Neither folder holds a picture, so the result is empty.
    EXPECT_EQ(LogoFileName(3, dir.filePath("NoSuchProjectFolder"), dir.filePath("Empty")), "");
    // A project folder with its own Resources folder takes the place of the program's.
    QDir().mkpath(dir.filePath("Boiler/Resources"));
    // Once the project folder has a Resources folder, the program's pictures are not used, not
    // even the level 0 one.
    EXPECT_EQ(LogoFileName(1, dir.filePath("Boiler"), resources), "");

    struct {
        TColor form;
        int offset;
        TColor logo;
    } rows[] = {{0x102030, 50, 0x425262}, {0x102030, -50, 0x000000}, {0xF0F0F0, 300, 0xF5F5F5},
                {0xF0F0F0, -256, 0xF5F5F5}, {0xFAFAFA, 10, 0xFFFFFF}};
    // The offset is added to each channel: 0x10, 0x20, 0x30 plus 50 gives 0x42, 0x52, 0x62. Sums
    // are held between 0 and 0xFF, as -50 and 0xFA + 10 show. Offsets 300 and -256 on 0xF0F0F0
    // both give 0xF5F5F5.
    for (const auto& row : rows)
        EXPECT_EQ(LogoColor(row.form, row.offset), row.logo) << row.offset;
    // Pixels counted as black take the logo colour and others take the form colour. qRgb lists red
    // first, so 0x425262 comes out as red 0x62 and blue 0x42.
    const QImage logo = RecolourLogo(picture, 0x102030, 50);
    EXPECT_EQ(logo.pixel(0, 0), qRgb(0x62, 0x52, 0x42));
    EXPECT_EQ(logo.pixel(1, 0), qRgb(0x30, 0x20, 0x10));
}

TEST(ProgramFolders, DeriveFromTheDataRoot) {
    // Each folder and the ini file sit directly in the data root.
    const TProgramFolders folders = ProgramFoldersFor("/home/u/.local/share/orvane");
    EXPECT_EQ(folders.ProjectDir, "/home/u/.local/share/orvane/Projects");
    EXPECT_EQ(folders.ListFileDir, "/home/u/.local/share/orvane/ListFiles");
    EXPECT_EQ(folders.IniFileName, "/home/u/.local/share/orvane/orvane.ini");
    EXPECT_EQ(folders.ResourcesDir, "/home/u/.local/share/orvane/Resources");
}

}  // namespace
}  // namespace orvane

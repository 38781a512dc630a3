/*
 * Tests CheckLogin against an ini holding four scrambled users and an automatic-logon entry. A
 * recording host captures the order of every host callback. The tests cover matching of names and
 * passwords, the Default user, the service login tied to a password digest and a domain, and
 * saving or erasing the automatic logon together with its failure message.
 */
#include "project/Login.h"
#include "project/LoginAutoLogon.h"
#include "project/Users.h"
#include "SettingsTestSupport.h"

namespace orvane {
namespace {

using test::TScriptedBoxes;

// Appends each callback's name, and for LoadDeviceListParams its reason, so a test can check the
// calls and their order.
class TRecordingLoginHost : public TLoginHost {
public:
    void ResetChecksumChecks() override { Calls.append("ResetChecksumChecks"); }
    void ShowServiceTools() override { Calls.append("ShowServiceTools"); }
    void LoadDeviceListParams(const QString& reason) override { Calls.append("LoadDeviceListParams " + reason); }
    void UpdateToolBars() override { Calls.append("UpdateToolBars"); }
    void UpdateEditorMode() override { Calls.append("UpdateEditorMode"); }
    QStringList Calls;
};

// The service login row below succeeds only with "service-pw", the password that produced this
// digest.
const QByteArray kTestServiceDigest = ServicePasswordDigest("service-pw");

class LoginTest : public ::testing::Test {
protected:
    void SetUp() override {
        TIniFile ini(Ini());
        WriteUsers(ini, {{"Anna", "pin1", 2}, {"Bob", "", 1}, {"Carl", "x,y", 9}, {"Eve", "€ pin", 1}});
        // The value of a level above 3 only a hand edit can write.
        ini.WriteString(kUsersSection, ScrambleUserText("Carl"), ScrambleUserText("x,y,9"));
        WriteAutoLogon(ini, {"Anna", "pin1", "00-11-22-33-44-55"});
        ASSERT_TRUE(ini.UpdateFile());
    }
    QString Ini() const { return dir_.filePath("orvane.ini"); }
    TLoginContext Context(const QString& domain = "example.com") {
        return TLoginContext{host_, user_, Ini(), "00-11-22-33-44-55", domain, false, kTestServiceDigest};
    }

    QTemporaryDir dir_;
    TRecordingLoginHost host_;
    // The previous user starts with editor mode on. Every row expects it off afterwards except the
    // level-4 service login, so each check resets editor mode.
    TCurrentUser user_{"Previous", 1, true};
    TScriptedBoxes boxes_;
};

TEST_F(LoginTest, Rows) {
    struct {
        const char* name;
        const char* password;
        const char* domain;
        bool success;
        const char* userName;  // after the check
        int level;
        bool editorMode;
    } rows[] = {
        {"DEFAULT", "anything", "example.com", true, "Default", 0, false},
        {"", "", "example.com", true, "Default", 0, false},
        {"anna", "pin1", "example.com", true, "Anna", 2, false},
        {"Anna", "PIN1", "example.com", false, "Previous", 1, false},
        {"Bob", "", "example.com", false, "Previous", 1, false},
        {"carl", "x,y", "example.com", true, "Carl", 3, false},
        {"Eve", "€ pin", "example.com", true, "Eve", 1, false},
        {"Nobody", "pin1", "example.com", false, "Previous", 1, false},
        {"LM_YYPT", "service-pw", "krv.example", true, "LM_Yypt", 4, true},
        {"lm_yypt", "service-pw", "example.com", false, "Previous", 1, false},
        {"lm_yypt", "wrong", "krv.example", false, "Previous", 1, false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        user_ = TCurrentUser{"Previous", 1, true};
        boxes_.Shown.clear();
        host_.Calls.clear();
        TLoginContext context = Context(row.domain);
        // A failed check leaves the previous user's name and level in place.
        EXPECT_EQ(CheckLogin(row.name, row.password, false, context), row.success);
        EXPECT_EQ(user_.UserName, row.userName);
        EXPECT_EQ(user_.UserLevel, row.level);
        EXPECT_EQ(user_.EditorMode, row.editorMode);
        EXPECT_EQ(boxes_.Shown, row.success ? QStringList{} : QStringList{"Msg_Error_Invalid_Login"});
        // Every check calls ResetChecksumChecks first and ends with UpdateToolBars then
        // UpdateEditorMode. Device list parameters are loaded only for a level-4 login.
        EXPECT_EQ(host_.Calls.first(), "ResetChecksumChecks");
        EXPECT_EQ(host_.Calls.mid(host_.Calls.size() - 2), (QStringList{"UpdateToolBars", "UpdateEditorMode"}));
        EXPECT_EQ(host_.Calls.contains("LoadDeviceListParams TLoginForm.CheckLogin"), row.level == 4);
    }
}

TEST_F(LoginTest, TheDefaultUserRemovesTheAutomaticLogon) {
    TLoginContext context = Context();
    ASSERT_TRUE(CheckLogin("default", "", false, context));
    // Logging in as Default deletes the whole automatic-logon section but leaves all four users.
    EXPECT_FALSE(TIniFile(Ini()).SectionExists(kAutoLogonSection));
    EXPECT_EQ(ReadUsers(TIniFile(Ini())).size(), 4u);
}

TEST_F(LoginTest, ASavedLoginIsRememberedWithTheStoredSpelling) {
    TLoginContext context = Context();
    context.SaveCredentials = true;
    ASSERT_TRUE(CheckLogin("carl", "x,y", true, context));
    // The saved name is the stored spelling "Carl", not the typed "carl".
    EXPECT_EQ(ReadAutoLogon(TIniFile(Ini())), (TAutoLogonValues{"Carl", "x,y", "00-11-22-33-44-55"}));

    // Without the tick the entries are only erased.
    context.SaveCredentials = false;
    ASSERT_TRUE(CheckLogin("anna", "pin1", true, context));
    EXPECT_EQ(ReadAutoLogon(TIniFile(Ini())), TAutoLogonValues{});
    EXPECT_TRUE(boxes_.Shown.isEmpty());
}

TEST_F(LoginTest, TextTheCipherCannotCarryIsNotRemembered) {
    TLoginContext context = Context();
    context.SaveCredentials = true;
    // The login still succeeds, but the password cannot be saved: one box is shown. The
    // automatic-logon section, including the one SetUp wrote for Anna, is gone.
    ASSERT_TRUE(CheckLogin("Eve", "€ pin", true, context));
    EXPECT_EQ(boxes_.Shown, QStringList{"Msg_Error_AutoLogon_Not_Saved"});
    EXPECT_FALSE(TIniFile(Ini()).SectionExists(kAutoLogonSection));
}

TEST(LoginWindow, DefaultNeedsNoPassword) {
    // Only an exact, case-insensitive "default" turns the password field off; "Defaults" and an
    // empty name keep it on.
    EXPECT_FALSE(LoginPasswordEnabled("DeFault"));
    EXPECT_TRUE(LoginPasswordEnabled("Defaults"));
    EXPECT_TRUE(LoginPasswordEnabled(""));
}

}  // namespace
}  // namespace orvane

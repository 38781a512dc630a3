/*
 * Drives the login dialog offscreen against an INI file that SetUp fills with one user, Anna, at
 * level 2 with password "pin1". Each form is built on a TLoginContext from Context, which ties it
 * to the fixture's host and current user. The host's hooks do nothing except AfterLogin, which
 * counts. The current user starts as "Previous" at level 1, so a refused login shows as that user
 * left unchanged and no AfterLogin call. One table test covers the kinds of name and password; the
 * other covers the password field's reaction to the Default name.
 */
#include "project/LoginForm.h"

#include "FormTestSupport.h"
#include "SettingsTestSupport.h"
#include "platform/IniFile.h"
#include "project/Users.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>

namespace orvane {
namespace {

using test::Control;

// Only AfterLogin leaves a trace, so a test can tell a finished login from a refused one.
class TQuietLoginHost : public TLoginHost, public TLoginWindowHost {
public:
    void ResetChecksumChecks() override {}
    void ShowServiceTools() override {}
    void LoadDeviceListParams(const QString&) override {}
    void UpdateToolBars() override {}
    void UpdateEditorMode() override {}
    void AfterLogin() override { ++AfterLoginCalls; }
    int AfterLoginCalls = 0;
};

class LoginFormTest : public ::testing::Test {
protected:
    void SetUp() override {
        testing::UiApplication();
        TIniFile ini(Ini());
        WriteUsers(ini, {{"Anna", "pin1", 2}});
        // Without the file written the form would find no users; ASSERT_TRUE ends the test here
        // instead of letting every row fail for that reason.
        ASSERT_TRUE(ini.UpdateFile());
    }
    QString Ini() const { return dir_.filePath("orvane.ini"); }
    // Only the domain varies between tests; the service password digest is made from "service-pw",
    // the text the service rows type.
    TLoginContext Context(const QString& domain) {
        return TLoginContext{host_,
                             user_,
                             Ini(),
                             "00-11-22-33-44-55",
                             domain,
                             false,
                             ServicePasswordDigest("service-pw")};
    }

    QTemporaryDir dir_;
    TQuietLoginHost host_;
    TCurrentUser user_{"Previous", 1, false};
    test::TScriptedBoxes boxes_;
};

// Names are expected to match regardless of case ("DEFAULT", "anna"), and a success stores the
// user's own spelling and level; the service login is accepted only with the second domain.
TEST_F(LoginFormTest, OkClosesOnlyOnASuccessfulLogin) {
    struct {
        const char* name;
        const char* password;
        const char* domain;
        bool closed;
        const char* userName;
        int level;
    } rows[] = {
        {"DEFAULT", "ignored", "example.com", true, "Default", 0},
        {"anna", "pin1", "example.com", true, "Anna", 2},
        {"Anna", "wrong", "example.com", false, "Previous", 1},
        // The service login off the maker's domain is refused like a wrong password.
        {"lm_yypt", "service-pw", "example.com", false, "Previous", 1},
        {"LM_YYPT", "service-pw", "krv.example", true, "LM_Yypt", 4},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // Earlier rows change the user, the shown boxes and the counter, so each row starts again
        // from the same state.
        user_ = TCurrentUser{"Previous", 1, false};
        boxes_.Shown.clear();
        host_.AfterLoginCalls = 0;
        TLoginContext context = Context(row.domain);
        LoginForm form(context, host_);
        form.show();
        Control<QLineEdit>(form, "EditUserName").setText(row.name);
        Control<QLineEdit>(form, "EditPassword").setText(row.password);
        Control<QPushButton>(form, "ButtonOk").click();
        EXPECT_EQ(form.isVisible(), !row.closed);
        EXPECT_EQ(host_.AfterLoginCalls, row.closed ? 1 : 0);
        EXPECT_EQ(user_.UserName, row.userName);
        EXPECT_EQ(user_.UserLevel, row.level);
        EXPECT_EQ(boxes_.Shown,
                  row.closed ? QStringList{} : QStringList{"Msg_Error_Invalid_Login"});
    }
}

// Typing "Default" is expected to empty and disable the password field, and typing another name to
// enable it again; OK then goes through with the credentials tick set.
TEST_F(LoginFormTest, DefaultEmptiesAndDisablesThePassword) {
    TLoginContext context = Context("example.com");
    LoginForm form(context, host_);
    form.show();
    auto& name = Control<QLineEdit>(form, "EditUserName");
    auto& password = Control<QLineEdit>(form, "EditPassword");
    EXPECT_EQ(password.echoMode(), QLineEdit::Password);
    password.setText("typed");
    name.setText("Default");
    EXPECT_FALSE(password.isEnabled());
    EXPECT_TRUE(password.text().isEmpty());
    name.setText("Anna");
    EXPECT_TRUE(password.isEnabled());
    password.setText("pin1");
    Control<QCheckBox>(form, "CheckBoxSaveCredentials").setChecked(true);
    testing::SaveScreenshot(form, "settings-login");
    Control<QPushButton>(form, "ButtonOk").click();
    EXPECT_TRUE(context.SaveCredentials);  // the tick reaches the login check
    EXPECT_FALSE(form.isVisible());
}

}  // namespace
}  // namespace orvane

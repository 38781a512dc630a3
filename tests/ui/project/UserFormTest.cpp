/*
 * Runs the user administration form on an INI file holding Anna at level 2 and Bob at level 1. The
 * tests check that selecting a user shows name and level but no password anywhere, that each
 * button refuses bad input with its own message key while the list follows the accepted changes,
 * and what closing with unsaved changes asks. Execute is checked to open the window only for level
 * 3.
 */
#include "project/UserForm.h"

#include "FormTestSupport.h"
#include "SettingsTestSupport.h"
#include "platform/IniFile.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

namespace orvane {
namespace {

using test::Control;

class UserFormTest : public ::testing::Test {
protected:
    void SetUp() override {
        testing::UiApplication();
        TIniFile ini(Ini());
        WriteUsers(ini, {{"Anna", "anna-secret", 2}, {"Bob", "bob-secret", 1}});
        ASSERT_TRUE(ini.UpdateFile());
    }
    QString Ini() const { return dir_.filePath("orvane.ini"); }

    // Every text the window shows.
    static QStringList ShownTexts(QWidget& form) {
        QStringList texts;
        for (auto* edit : form.findChildren<QLineEdit*>())
            texts << edit->text() << edit->displayText();
        for (auto* label : form.findChildren<QLabel*>()) texts << label->text();
        auto& list = Control<QListWidget>(form, "ListBoxUsers");
        for (int row = 0; row < list.count(); ++row) texts << list.item(row)->text();
        return texts;
    }

    // A level of -1 leaves the combo with no selection, which the wrong-level rows use.
    void Type(UserForm& form, const QString& name, const QString& password, const QString& confirm,
              int level) {
        Control<QLineEdit>(form, "EditUserName").setText(name);
        Control<QLineEdit>(form, "EditNewPassword").setText(password);
        Control<QLineEdit>(form, "EditPasswordConfirm").setText(confirm);
        Control<QComboBox>(form, "ComboBoxUserLevel").setCurrentIndex(level);
    }

    QTemporaryDir dir_;
    test::TScriptedBoxes boxes_;
};

TEST_F(UserFormTest, SelectingAUserShowsNameAndLevelButNoPassword) {
    UserForm form(Ini());
    form.show();
    auto& list = Control<QListWidget>(form, "ListBoxUsers");
    ASSERT_EQ(list.count(), 2);
    // No level is selected until a user is picked.
    EXPECT_EQ(Control<QComboBox>(form, "ComboBoxUserLevel").currentIndex(), -1);
    list.setCurrentRow(0);
    EXPECT_EQ(Control<QLineEdit>(form, "EditUserName").text(), "Anna");
    EXPECT_EQ(Control<QComboBox>(form, "ComboBoxUserLevel").currentText(),
              "Level 2  (expert user)");
    const QStringList texts = ShownTexts(form);
    for (const char* secret : {"anna-secret", "bob-secret"})
        EXPECT_FALSE(texts.join('|').contains(secret)) << secret;
    // The form has no field for a current password at all.
    EXPECT_EQ(form.findChild<QLineEdit*>("EditCurrentPassword"), nullptr);
    testing::SaveScreenshot(form, "settings-users");
}

// Rows run in order on one form and build on each other: Carl is added by the sixth row and then
// changed to level 3, and Bob is deleted under the name "bob". The refusals show that names match
// regardless of case, that "default" cannot be added, and that a three-character password is
// refused where four are accepted.
TEST_F(UserFormTest, ButtonsRefuseWithTheirMessagesAndTheListFollows) {
    UserForm form(Ini());
    form.show();
    struct {
        const char* button;
        const char* name;
        const char* password;
        const char* confirm;
        int level;
        const char* message;  // empty: accepted
    } rows[] = {
        {"ButtonAdd", "Carl", "1234", "1234", -1, "Msg_Error_Wrong_UserLevel"},
        {"ButtonAdd", "Carl", "123", "123", 1, "Msg_Error_Wrong_New_Password"},
        {"ButtonAdd", "Carl", "1234", "4321", 1, "Msg_Error_Wrong_Confirm_Password"},
        {"ButtonAdd", "ANNA", "1234", "1234", 1, "Msg_Error_User_Exists"},
        {"ButtonAdd", "default", "1234", "1234", 1, "Msg_Error_Add_User"},
        {"ButtonAdd", "Carl", "1234", "1234", 1, ""},
        {"ButtonChange", "Nobody", "", "", 1, "Msg_Error_Change_User"},
        {"ButtonChange", "Carl", "", "", -1, "Msg_Error_Wrong_UserLevel"},
        {"ButtonChange", "Carl", "", "", 3, ""},
        {"ButtonDelete", "Nobody", "", "", -1, "Msg_Error_Delete_User"},
        {"ButtonDelete", "bob", "", "", 1, ""},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(std::string(row.button) + " " + row.name);
        boxes_.Shown.clear();
        Type(form, row.name, row.password, row.confirm, row.level);
        Control<QPushButton>(form, row.button).click();
        // An empty message means the row expects no box.
        EXPECT_EQ(boxes_.Shown, *row.message ? QStringList{row.message} : QStringList{});
    }
    auto& list = Control<QListWidget>(form, "ListBoxUsers");
    QStringList names;
    for (int row = 0; row < list.count(); ++row) names << list.item(row)->text();
    EXPECT_EQ(names, (QStringList{"Anna", "Carl"}));
    EXPECT_TRUE(Control<QLineEdit>(form, "EditUserName").text().isEmpty());  // cleared by Delete
    // Change with empty password fields kept Carl's password "1234".
    EXPECT_EQ(form.Model().UserList()[1], (TUserEntry{"Carl", "1234", 3}));

    // Closing with unsaved changes asks: Cancel stays open, Yes saves and closes.
    boxes_.Expect("Msg_Error_User_Modified", mrCancel);
    // The answer to the unsaved-changes question is queued before reject asks it.
    form.reject();
    EXPECT_TRUE(form.isVisible());
    // Cancel saved nothing: the file still holds the two users from SetUp.
    EXPECT_EQ(ReadUsers(TIniFile(Ini())).size(), 2u);
    boxes_.Expect("Msg_Error_User_Modified", mrYes);
    form.reject();
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(ReadUsers(TIniFile(Ini())), form.Model().UserList());
}

TEST_F(UserFormTest, OnlyLevelThreeOpensTheWindow) {
    EXPECT_FALSE(UserForm::Execute(Ini(), 2));
    EXPECT_EQ(boxes_.Shown, QStringList{"Msg_Error_User_Not_Allowed"});
    // The next modal window is closed from inside so that Execute returns; ButtonClose is used
    // when the window has one.
    testing::OnNextModal([](QWidget* window) {
        if (auto* close = window->findChild<QPushButton*>("ButtonClose"))
            close->click();
        else
            window->close();
    });
    EXPECT_TRUE(UserForm::Execute(Ini(), 3));
}

}  // namespace
}  // namespace orvane

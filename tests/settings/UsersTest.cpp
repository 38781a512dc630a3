/*
 * Checks how user names and passwords are scrambled for the ini file, how user entries are read
 * back and given defaults, and the service password digest and domain check. It also runs the
 * users window model step by step. TUsersModel is loaded from an ini file by FormShow and changed
 * by button handlers, which report problems as message keys caught by TScriptedBoxes.
 * FormCloseQuery then saves or drops the changes.
 */
#include "project/Users.h"
#include "project/UsersModel.h"
#include "project/UsersService.h"
#include "project/IniSettings.h"
#include "SettingsTestSupport.h"

namespace orvane {
namespace {

using test::TScriptedBoxes;

TEST(UserScramble, EveryCodeUnitComesBack) {
    const QString texts[] = {
        QStringLiteral("Anna"), QStringLiteral("€uro ö"), QStringLiteral("中文用户"),
        QStringLiteral("pin,with,commas"), QString(), QString(QChar(0xFFFF)) + QChar(0),
    };
    for (const QString& text : texts) {
        const QString scrambled = ScrambleUserText(text);
        // Each UTF-16 code unit becomes four hex digits, including a null, 0xFFFF and non-Latin
        // characters.
        EXPECT_EQ(scrambled.size(), text.size() * 4);
        EXPECT_EQ(UnscrambleUserText(scrambled), text) << text.toStdString();
    }
    // 7 × 'A' + 43 = 0x01F2; a shorter last group is ignored.
    EXPECT_EQ(ScrambleUserText("A"), "01F2");
    EXPECT_EQ(UnscrambleUserText("01F201F"), "A");
    // Lowercase hex reads back too.
    EXPECT_EQ(UnscrambleUserText("01f2"), "A");
}

TEST(UserList, ValuesSplitAtTheLastCommaAndLevelsStayInTheList) {
    struct {
        QString value;
        QString password;
        int level;
    } rows[] = {
        {"4711,2", "4711", 2},
        {"a,b,c,1", "a,b,c", 1},
        {"secret,9", "secret", 3},
        {"secret,-2", "secret", 0},
        {"secret,x", "secret", 0},
        {"nocomma", "nocomma", 0},
        {",1", "", 1},
    };
    // The value splits at its last comma, so commas stay in the password. The level is held
    // between 0 and 3, and a level that is missing or does not parse gives 0.
    for (const auto& row : rows) {
        const TUserEntry user = UserFromIniEntry(ScrambleUserText("Anna"), ScrambleUserText(row.value));
        EXPECT_EQ(user, (TUserEntry{"Anna", row.password, row.level})) << row.value.toStdString();
    }
}

TEST(UserList, DefaultUsersOnlyWithoutAUsersSection) {
    TIniFile ini;
    ini.LoadFromText("[General]\nGridSize=8\n");
    // Defaults are added only when no Users section exists; GridSize in General is kept.
    EXPECT_TRUE(AddDefaultUsersIfNone(ini));
    EXPECT_EQ(ReadUsers(ini), DefaultUsers());
    // Writing an empty list still creates the section, so defaults are not added again.
    WriteUsers(ini, {});
    EXPECT_TRUE(ini.SectionExists(kUsersSection));
    EXPECT_FALSE(AddDefaultUsersIfNone(ini));
    const std::vector<TUserEntry> users{{"中文", "€,x", 2}, {"Bob", "1234", 0}};
    WriteUsers(ini, users);
    EXPECT_EQ(ReadUsers(ini), users);
    EXPECT_EQ(ini.ReadString("General", "GridSize"), "8");
}

TEST(ServiceUser, DigestAndDomain) {
    // Matching is case-sensitive, and an empty password never matches, even against its own
    // digest.
    EXPECT_TRUE(ServicePasswordMatches("pw", ServicePasswordDigest("pw")));
    EXPECT_FALSE(ServicePasswordMatches("PW", ServicePasswordDigest("pw")));
    EXPECT_FALSE(ServicePasswordMatches("", ServicePasswordDigest("")));
    EXPECT_TRUE(IsMakersDomain("krv.korvel.example"));
    EXPECT_TRUE(IsMakersDomain("eng.KVL.example"));
    EXPECT_FALSE(IsMakersDomain("notkrv.example"));
    EXPECT_FALSE(IsMakersDomain(""));
}

// One step of the users window: what the user typed, the button, and the message key
// shown (empty: none).
struct WindowStep {
    // selectIndex is read only for Select.
    enum Button { Add, Change, Delete, Select } button;
    TUserInput input;
    const char* message;
    int selectIndex = -1;
};

TEST(UsersWindow, ChecksEveryButton) {
    QTemporaryDir dir;
    const QString ini = dir.filePath("orvane.ini");
    test::WriteFile(ini, "[Users]\r\n");
    {
        TIniFile file(ini);
        WriteUsers(file, {{"Anna", "anna-pw", 2}, {"Bob", "bob-pw", 1}});
        ASSERT_TRUE(file.UpdateFile());
    }
    TScriptedBoxes boxes;
    TUsersModel model;
    ASSERT_TRUE(model.FormShow(ini));
    EXPECT_EQ(model.ShowUserList(), (QStringList{"Anna", "Bob"}));

    // Level -1 is refused, and a three-character password is too short where four pass. The
    // confirmation must match, and an empty name is refused. Names are compared ignoring case,
    // both against existing users and against Default and lm_YYPT. Change finds the user by the
    // typed name, not by the selection: Anna becomes "anna" at level 3 and keeps her password,
    // since none is typed. "carl" deletes Carl.
    const WindowStep steps[] = {
        {WindowStep::Add, {"Carl", "1234", "1234", -1}, "Msg_Error_Wrong_UserLevel"},
        {WindowStep::Add, {"Carl", "123", "123", 1}, "Msg_Error_Wrong_New_Password"},
        {WindowStep::Add, {"Carl", "1234", "1235", 1}, "Msg_Error_Wrong_Confirm_Password"},
        {WindowStep::Add, {"ANNA", "1234", "1234", 1}, "Msg_Error_User_Exists"},
        {WindowStep::Add, {"", "1234", "1234", 1}, "Msg_Error_Add_User"},
        {WindowStep::Add, {"Default", "1234", "1234", 1}, "Msg_Error_Add_User"},
        {WindowStep::Add, {"lm_YYPT", "1234", "1234", 1}, "Msg_Error_Add_User"},
        {WindowStep::Add, {"Carl", "1234", "1234", 1}, ""},
        // Bob selected, Anna's name typed, no new password: Anna keeps her own.
        {WindowStep::Select, {}, "", 1},
        {WindowStep::Change, {"anna", "", "", 3}, ""},
        {WindowStep::Change, {"Nobody", "", "", 1}, "Msg_Error_Change_User"},
        {WindowStep::Change, {"Bob", "12", "12", 1}, "Msg_Error_Wrong_New_Password"},
        {WindowStep::Change, {"Bob", "new-pw", "", 1}, "Msg_Error_Wrong_Confirm_Password"},
        {WindowStep::Change, {"Bob", "new-pw", "new-pw", 0}, ""},
        {WindowStep::Delete, {"Nobody", "", "", -1}, "Msg_Error_Delete_User"},
        {WindowStep::Delete, {"carl", "", "", -1}, ""},
    };
    for (const WindowStep& step : steps) {
        boxes.Shown.clear();
        switch (step.button) {
        case WindowStep::Add: model.ButtonAddClick(step.input); break;
        case WindowStep::Change: model.ButtonChangeClick(step.input); break;
        case WindowStep::Delete: model.ButtonDeleteClick(step.input); break;
        case WindowStep::Select: model.SelectUser(step.selectIndex); break;
        }
        // An empty message means no box may appear for that step.
        const QStringList expected = *step.message ? QStringList{step.message} : QStringList{};
        EXPECT_EQ(boxes.Shown, expected) << step.input.UserName.toStdString();
    }
    EXPECT_EQ(model.UserList(), (std::vector<TUserEntry>{{"anna", "anna-pw", 3}, {"Bob", "new-pw", 0}}));
    EXPECT_TRUE(model.UsersModified());

    // Closing with changes asks; Cancel stays, No closes without saving, Yes saves.
    boxes.Expect("Msg_Error_User_Modified", mrCancel);
    EXPECT_FALSE(model.FormCloseQuery(ini));
    boxes.Expect("Msg_Error_User_Modified", mrNo);
    EXPECT_TRUE(model.FormCloseQuery(ini));
    // No closed without saving, so the file still holds the original two users, with "Anna"
    // capitalised.
    EXPECT_EQ(ReadUsers(TIniFile(ini)).size(), 2u);
    EXPECT_EQ(ReadUsers(TIniFile(ini))[0].Name, "Anna");
    boxes.Expect("Msg_Error_User_Modified", mrYes);
    EXPECT_TRUE(model.FormCloseQuery(ini));
    // Yes writes the model's list and clears the modified flag.
    EXPECT_EQ(ReadUsers(TIniFile(ini)), model.UserList());
    EXPECT_FALSE(model.UsersModified());
}

TEST(UsersWindow, OnlyLevelThreeAndAboveMayOpenIt) {
    TScriptedBoxes boxes;
    // Level 2 gets the not-allowed message, while 3 and 4 open the window without any box.
    EXPECT_FALSE(EditUserMainMenuClick(2));
    EXPECT_EQ(boxes.Shown, QStringList{"Msg_Error_User_Not_Allowed"});
    EXPECT_TRUE(EditUserMainMenuClick(3));
    EXPECT_TRUE(EditUserMainMenuClick(4));
}

}  // namespace
}  // namespace orvane

/*
 * Holds the edited copy of the user list and turns each button of the users window into checks, an
 * error shown by language key, and a change to the copy. FormShow must run first: it loads the
 * list and clears the selection and the modified flag. Add, Change and Delete only touch the copy
 * and set UsersModified_. SaveUsers writes the whole copy and clears the flag, and FormCloseQuery
 * asks before unsaved changes are lost.
 */
#include "project/UsersModel.h"

#include "lang/LanguageText.h"
#include "platform/MessageBoxes.h"
#include "project/IniSettings.h"
#include "project/UsersService.h"

namespace orvane {

namespace {

void ShowError(const char* key) {
    ShowErrorModal(GetLanguageText(QString::fromLatin1(key)));
}

// The window reports -1 when no level is chosen, and the upper bound keeps level 4 out of the
// list.
bool LevelSelected(const TUserInput& input) {
    return input.Level >= 0 && input.Level <= kHighestListUserLevel;
}

}  // namespace

// Compared trimmed and in lower case against the lower-case service name, so no spelling or
// padding of "default" or the service name passes.
bool UserNameAllowed(const QString& name) {
    const QString lower = name.trimmed().toLower();
    return !lower.isEmpty() && lower != QStringLiteral("default") && lower != kServiceUserName;
}

// Level 4, the service level, passes as well.
bool EditUserMainMenuClick(int userLevel) {
    if (userLevel >= kHighestListUserLevel)
        return true;
    ShowError("Msg_Error_User_Not_Allowed");
    return false;
}

bool TUsersModel::FormShow(const QString& iniFileName) {
    // A failed load leaves the list as it was, yet the flag and the selection are still cleared.
    const bool loaded = LoadUsers(iniFileName);
    UsersModified_ = false;
    ClearCurrent();
    return loaded;
}

bool TUsersModel::LoadUsers(const QString& iniFileName) {
    TIniFile ini;
    if (!ini.Load(iniFileName)) {
        ShowError("Msg_Error_Read_User");
        return false;
    }
    UserList_ = ReadUsers(ini);
    return true;
}

bool TUsersModel::SaveUsers(const QString& iniFileName) {
    // On failure UsersModified_ stays set, so closing still asks about the changes.
    if (!UpdateIniFile(iniFileName, [this](TIniFile& ini) { WriteUsers(ini, UserList_); })) {
        ShowError("Msg_Error_Saving_Users");
        return false;
    }
    UsersModified_ = false;
    return true;
}

QStringList TUsersModel::ShowUserList() const {
    QStringList names;
    for (const TUserEntry& user : UserList_)
        names.append(user.Name);
    return names;
}

void TUsersModel::SelectUser(int index) {
    ClearCurrent();
    // The selection is cleared before this check, so a bad index such as -1 leaves nothing
    // selected.
    if (index < 0 || index >= static_cast<int>(UserList_.size())) {
        ShowError("Msg_Error_Read_User");
        return;
    }
    const TUserEntry& user = UserList_[static_cast<std::size_t>(index)];
    CurrentUserName_ = user.Name;
    CurrentUserLevel_ = user.Level;
}

bool TUsersModel::NewPasswordAccepted(const TUserInput& input) const {
    // The length is counted in UTF-16 code units. A short password is reported before a
    // mismatching confirmation is checked.
    if (input.NewPassword.size() < kMinimumPasswordLength) {
        ShowError("Msg_Error_Wrong_New_Password");
        return false;
    }
    if (input.PasswordConfirm != input.NewPassword) {
        ShowError("Msg_Error_Wrong_Confirm_Password");
        return false;
    }
    return true;
}

bool TUsersModel::ButtonAddClick(const TUserInput& input) {
    if (!LevelSelected(input)) {
        ShowError("Msg_Error_Wrong_UserLevel");
        return false;
    }
    if (!NewPasswordAccepted(input))
        return false;
    // The lookup trims and ignores case, so " ADMIN " is a duplicate of a stored "admin". The name
    // is stored trimmed, but the password is stored exactly as typed.
    if (IndexOf(input.UserName) >= 0) {
        ShowError("Msg_Error_User_Exists");
        return false;
    }
    if (!UserNameAllowed(input.UserName)) {
        ShowError("Msg_Error_Add_User");
        return false;
    }
    UserList_.push_back({input.UserName.trimmed(), input.NewPassword, input.Level});
    UsersModified_ = true;
    return true;
}

bool TUsersModel::ButtonChangeClick(const TUserInput& input) {
    if (!LevelSelected(input)) {
        ShowError("Msg_Error_Wrong_UserLevel");
        return false;
    }
    const bool newPassword = !input.NewPassword.isEmpty();
    if (newPassword && !NewPasswordAccepted(input))
        return false;
    // The typed name picks the entry, so Change can alter only the case or padding of a name. For
    // example, "ADMIN" turns a stored "admin" into "ADMIN".
    const int index = IndexOf(input.UserName);
    if (index < 0 || !UserNameAllowed(input.UserName)) {
        ShowError("Msg_Error_Change_User");
        return false;
    }
    // Without a new password the named user keeps its own, whoever was selected.
    TUserEntry& user = UserList_[static_cast<std::size_t>(index)];
    user.Name = input.UserName.trimmed();
    user.Level = input.Level;
    if (newPassword)
        user.Password = input.NewPassword;
    UsersModified_ = true;
    return true;
}

bool TUsersModel::ButtonDeleteClick(const TUserInput& input) {
    // The user is found by the typed name, not the selected row. Unlike Add and Change, no name
    // check applies here.
    const int index = IndexOf(input.UserName);
    if (index < 0) {
        ShowError("Msg_Error_Delete_User");
        return false;
    }
    UserList_.erase(UserList_.begin() + index);
    UsersModified_ = true;
    ClearCurrent();
    return true;
}

bool TUsersModel::FormCloseQuery(const QString& iniFileName) {
    if (!UsersModified_)
        return true;
    const int answer = MessageBoxes().ShowMessageModal(GetLanguageText(QStringLiteral("Msg_Error_User_Modified")),
                                                       mtConfirmation, mbYes | mbNo | mbCancel);
    // Yes closes only when the save succeeds. No drops the changes, and Cancel or any other answer
    // keeps the window open.
    if (answer == mrYes)
        return SaveUsers(iniFileName);
    return answer == mrNo;
}

int TUsersModel::IndexOf(const QString& name) const {
    for (std::size_t i = 0; i < UserList_.size(); ++i)
        if (SameUserName(UserList_[i].Name, name.trimmed()))
            return static_cast<int>(i);
    return -1;
}

void TUsersModel::ClearCurrent() {
    CurrentUserName_.clear();
    CurrentUserLevel_ = 0;
}

}  // namespace orvane

// The users window's logic: the list of users it edits (a copy of the INI file's), the
// checks of Add, Change and Delete with their message keys, saving and the closing
// question. The window shows the names and forwards its buttons here. A stored password
// is never shown.
#pragma once

#include "project/Users.h"

#include <QString>
#include <QStringList>
#include <vector>

namespace orvane {

// The fields of the window as the user left them; Level -1 when none is selected.
struct TUserInput {
    QString UserName;
    QString NewPassword;
    QString PasswordConfirm;
    int Level = -1;
};

inline constexpr int kMinimumPasswordLength = 4;

class TUsersModel {
public:
    // Showing the window: the users of the file, nothing selected, nothing modified.
    bool FormShow(const QString& iniFileName);
    // "Msg_Error_Read_User" when the file cannot be read.
    bool LoadUsers(const QString& iniFileName);
    // Writes the list; "Msg_Error_Saving_Users" and false when it cannot.
    bool SaveUsers(const QString& iniFileName);
    // The names the list box shows, in order.
    QStringList ShowUserList() const;

    // Clicking a name: it becomes the current user; its name and level are shown.
    void SelectUser(int index);

    bool ButtonAddClick(const TUserInput& input);
    bool ButtonChangeClick(const TUserInput& input);
    bool ButtonDeleteClick(const TUserInput& input);
    bool ButtonSaveClick(const QString& iniFileName) { return SaveUsers(iniFileName); }
    // "Close" saves; the window then closes through FormCloseQuery.
    void ButtonCloseClick(const QString& iniFileName) { SaveUsers(iniFileName); }
    // Whether the window may close; asks "Msg_Error_User_Modified" (Yes, No, Cancel)
    // when the list has unsaved changes.
    bool FormCloseQuery(const QString& iniFileName);

    const std::vector<TUserEntry>& UserList() const { return UserList_; }
    bool UsersModified() const { return UsersModified_; }
    const QString& CurrentUserName() const { return CurrentUserName_; }
    int CurrentUserLevel() const { return CurrentUserLevel_; }

private:
    int IndexOf(const QString& name) const;
    bool NewPasswordAccepted(const TUserInput& input) const;
    void ClearCurrent();

    std::vector<TUserEntry> UserList_;
    bool UsersModified_ = false;
    QString CurrentUserName_;
    int CurrentUserLevel_ = 0;
};

// A name the list may hold: not empty, not the built-in "Default" nor the service user.
bool UserNameAllowed(const QString& name);

// "Users" / "Edit users": opens the window for level 3 and above, else the error
// "Msg_Error_User_Not_Allowed".
bool EditUserMainMenuClick(int userLevel);

}  // namespace orvane

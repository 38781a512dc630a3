// Logging a user in: the built-in "Default" user, the service login of the maker's staff,
// the users of the INI file, and the automatic logon remembered from a login. The login
// window and the automatic logon at start-up both run CheckLogin.
#pragma once

#include "project/UsersService.h"

#include <QByteArray>
#include <QString>

namespace orvane {

// The logged-in user; the main window shows and gates by it.
struct TCurrentUser {
    QString UserName = QStringLiteral("Default");
    int UserLevel = 0;
    bool EditorMode = false;
};

// What a login changes in the main window.
class TLoginHost {
public:
    virtual ~TLoginHost() = default;
    // Every device 0-255 gets ChecksumChecked false, so all list files are checked again.
    virtual void ResetChecksumChecks() = 0;
    // Service login: the Cut, Copy, Paste, Undo, Redo and Format Painter buttons are
    // released and the object menu's editing entries made visible.
    virtual void ShowServiceTools() = 0;
    virtual void LoadDeviceListParams(const QString& reason) = 0;
    virtual void UpdateToolBars() = 0;
    virtual void UpdateEditorMode() = 0;
};

struct TLoginContext {
    TLoginHost& Host;
    TCurrentUser& User;
    QString IniFileName;
    QString MacAddressText;
    QString DnsDomain;
    // The login window's "Save credentials and login automatically next time".
    bool SaveCredentials = false;
    QByteArray ServiceDigest = kServicePasswordDigest;
};

// The login check. On success the user (and for the service login the editor mode) is
// set; with `SaveSuccessfullLoginToIni` the automatic-logon entries are erased and, when
// asked for, written anew. Errors: "Msg_Error_Invalid_Login", "Msg_Error_Read_User".
bool CheckLogin(const QString& myUserName, const QString& Password, bool SaveSuccessfullLoginToIni,
                TLoginContext& context);

// The login window: while the user name, in lower case, is "default" the password is
// emptied and disabled.
bool LoginPasswordEnabled(const QString& userName);

// The main window's steps after the login window's successful OK.
class TLoginWindowHost {
public:
    virtual ~TLoginWindowHost() = default;
    // CheckProjectLevel, GetProjectFiles, CheckButtonLevels(UserLevel), reload and repaint
    // the logo, lay the main window out again.
    virtual void AfterLogin() = 0;
};

// The login window's OK: true when the window closes.
bool LoginButtonOkClick(const QString& userName, const QString& password, TLoginContext& context,
                        TLoginWindowHost& window);

}  // namespace orvane

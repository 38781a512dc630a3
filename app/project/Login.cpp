/*
 * Checks a login against three kinds of user in a fixed order: an empty name or "default" in any
 * letter case, then the service login, then the users read from the INI file. CheckLogin wraps
 * that check. It resets the host's checksum flags before the check and refreshes the toolbars and
 * editor mode after it, whatever the result.
 */
#include "project/Login.h"

#include "lang/LanguageText.h"
#include "platform/MessageBoxes.h"
#include "project/IniSettings.h"
#include "project/LoginAutoLogon.h"
#include "project/Users.h"

#include <optional>

namespace orvane {

namespace {

bool IsDefaultUser(const QString& name) {
    return name.isEmpty() || name.toLower() == QStringLiteral("default");
}

// All three must hold. A service name whose password does not match or whose DNS domain fails the
// check falls through to the stored users.
bool IsServiceLogin(const QString& name, const QString& password, const TLoginContext& context) {
    return name.toLower() == kServiceUserName && ServicePasswordMatches(password, context.ServiceDigest) &&
           IsMakersDomain(context.DnsDomain);
}

// The stored user of that name (letter case ignored), the first in file order.
std::optional<TUserEntry> FindUser(const TIniFile& ini, const QString& name) {
    for (const TUserEntry& user : ReadUsers(ini))
        if (SameUserName(user.Name, name))
            return user;
    return std::nullopt;
}

void ShowError(const char* key) {
    ShowErrorModal(GetLanguageText(QString::fromLatin1(key)));
}

// Erases the automatic-logon entries and, when asked for, writes them for this login.
void StoreAutoLogon(const TLoginContext& context, const QString& storedName, const QString& password) {
    const bool wanted = context.SaveCredentials;
    const TAutoLogonValues values{storedName, password, context.MacAddressText};
    bool storable = true;
    QString error;
    // The section is erased inside the same update even when saving is not wanted, so an unticked
    // box removes an earlier automatic logon. A failed file write is reported instead of a refused
    // value.
    const bool written = UpdateIniFile(context.IniFileName, [&](TIniFile& ini) {
        ini.EraseSection(kAutoLogonSection);
        if (wanted)
            storable = WriteAutoLogon(ini, values);
    }, &error);
    if (!written)
        ShowErrorModal(GetLanguageText(QStringLiteral("Msg_Error_Write_IniFile")) + QStringLiteral(": ") + error);
    else if (!storable)
        ShowError("Msg_Error_AutoLogon_Not_Saved");
}

void EraseAutoLogon(const TLoginContext& context) {
    UpdateIniFile(context.IniFileName, [](TIniFile& ini) { ini.EraseSection(kAutoLogonSection); });
}

bool CheckUser(const QString& name, const QString& password, bool save, TLoginContext& context) {
    TIniFile ini;
    // The file is loaded before any branch, so even the Default and service logins fail with
    // Msg_Error_Read_User when it cannot be read.
    if (!ini.Load(context.IniFileName)) {
        ShowError("Msg_Error_Read_User");
        return false;
    }
    if (IsDefaultUser(name)) {
        context.User.UserLevel = 0;
        context.User.UserName = QStringLiteral("Default");
        EraseAutoLogon(context);
        return true;
    }
    if (IsServiceLogin(name, password, context)) {
        context.User.UserLevel = kServiceUserLevel;
        context.User.UserName = kSuperUserName;
        context.User.EditorMode = true;
        context.Host.ShowServiceTools();
        context.Host.LoadDeviceListParams(QStringLiteral("TLoginForm.CheckLogin"));
        if (save)
            StoreAutoLogon(context, name, password);
        return true;
    }
    const auto user = FindUser(ini, name);
    // An empty stored password never matches. An unknown name and a wrong password give the same
    // message.
    if (!user || user->Password.isEmpty() || user->Password != password) {
        ShowError("Msg_Error_Invalid_Login");
        return false;
    }
    context.User.UserLevel = user->Level;
    context.User.UserName = user->Name;
    if (save)
        StoreAutoLogon(context, user->Name, password);
    return true;
}

}  // namespace

bool CheckLogin(const QString& myUserName, const QString& Password, bool SaveSuccessfullLoginToIni,
                TLoginContext& context) {
    // EditorMode is cleared first, so only a service login leaves it true.
    context.User.EditorMode = false;
    context.Host.ResetChecksumChecks();
    const bool success = CheckUser(myUserName, Password, SaveSuccessfullLoginToIni, context);
    context.Host.UpdateToolBars();
    context.Host.UpdateEditorMode();
    return success;
}

bool LoginPasswordEnabled(const QString& userName) {
    return userName.toLower() != QStringLiteral("default");
}

bool LoginButtonOkClick(const QString& userName, const QString& password, TLoginContext& context,
                        TLoginWindowHost& window) {
    // Saving is always asked for here, so every successful OK rewrites or erases the AutoLogon
    // section according to context.SaveCredentials.
    if (!CheckLogin(userName, password, true, context))
        return false;
    window.AfterLogin();
    return true;
}

}  // namespace orvane

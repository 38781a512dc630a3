/*
 * Reads and writes the three AutoLogon entries, passing each key and each value through
 * SymmEncrypt96. A value is written as its fixed prefix plus the text; reading drops three
 * characters and keeps at most kAutoLogonValueLength.
 */
#include "project/LoginAutoLogon.h"

#include "project/ProjectKey.h"

namespace orvane {

namespace {

QString ReadEntry(const TIniFile& ini, const QString& word) {
    const auto cipher = ini.TryReadString(kAutoLogonSection, SymmEncrypt96(word));
    if (!cipher)
        return QString();
    // mid(3, ...) drops the three-character prefix, so a decrypted text of three characters or
    // fewer yields an empty value.
    return SymmDecrypt96(*cipher).mid(3, kAutoLogonValueLength);
}

void WriteEntry(TIniFile& ini, const QString& word, const QString& prefix, const QString& value) {
    ini.WriteString(kAutoLogonSection, SymmEncrypt96(word), SymmEncrypt96(prefix + value));
}

}  // namespace

TAutoLogonValues ReadAutoLogon(const TIniFile& ini) {
    return {ReadEntry(ini, QStringLiteral("UserName")), ReadEntry(ini, QStringLiteral("Password")),
            ReadEntry(ini, QStringLiteral("MAC"))};
}

bool AutoLogonStorable(const TAutoLogonValues& values) {
    // Longer values would be cut when read.
    for (const QString& value : {values.UserName, values.Password, values.MAC})
        if (!Symm96CanCarry(value) || value.size() > kAutoLogonValueLength)
            return false;
    return true;
}

bool WriteAutoLogon(TIniFile& ini, const TAutoLogonValues& values) {
    // The section is erased before the check, so refused values leave no entries from an earlier
    // logon.
    ini.EraseSection(kAutoLogonSection);
    if (!AutoLogonStorable(values))
        return false;
    WriteEntry(ini, QStringLiteral("UserName"), kAutoLogonUserNamePrefix, values.UserName);
    WriteEntry(ini, QStringLiteral("Password"), kAutoLogonPasswordPrefix, values.Password);
    WriteEntry(ini, QStringLiteral("MAC"), kAutoLogonMacPrefix, values.MAC);
    return true;
}

}  // namespace orvane

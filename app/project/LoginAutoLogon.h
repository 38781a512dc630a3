// The automatic logon kept in the INI file, section "AutoLogon": three entries whose keys
// are the enciphered words "UserName", "Password" and "MAC" and whose values are the
// enciphered texts of a fixed three-character prefix followed by the user name as
// stored, the password as typed and the computer's MAC address text.
#pragma once

#include "platform/IniFile.h"

#include <QString>

namespace orvane {

inline const QString kAutoLogonSection = QStringLiteral("AutoLogon");

// Part of the file format: each value's prefix, dropped when reading.
inline const QString kAutoLogonUserNamePrefix = QStringLiteral("731");
inline const QString kAutoLogonPasswordPrefix = QStringLiteral("582");
inline const QString kAutoLogonMacPrefix = QStringLiteral("946");
// At most this many characters are kept after the prefix.
inline constexpr int kAutoLogonValueLength = 254;

struct TAutoLogonValues {
    QString UserName;
    QString Password;
    QString MAC;
    bool operator==(const TAutoLogonValues&) const = default;
};

// The three values; empty ones where an entry is absent.
TAutoLogonValues ReadAutoLogon(const TIniFile& ini);

// The cipher carries every character of the three values unchanged.
bool AutoLogonStorable(const TAutoLogonValues& values);

// Replaces the section by the three entries. Values the cipher cannot carry are not
// stored (the section is left erased) and the result is false.
bool WriteAutoLogon(TIniFile& ini, const TAutoLogonValues& values);

}  // namespace orvane

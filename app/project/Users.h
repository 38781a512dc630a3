// User levels and the user list kept in the INI file.
//
// File format (fixed; every stored user depends on it): section "Users", one entry per
// user. The key is the scrambled user name; the value the scrambled text of the password,
// "," and the level in decimal. The scramble turns each UTF-16 code unit c into the four
// upper-case hexadecimal digits of (kScrambleMultiplier × c + kScrambleOffset) mod 65536.
// The multiplier is odd, so unscrambling multiplies by its inverse mod 65536 and every
// code unit comes back, whatever the product.
#pragma once

#include "platform/IniFile.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <vector>

namespace orvane {

inline constexpr std::uint16_t kScrambleMultiplier = 7;
inline constexpr std::uint16_t kScrambleOffset = 43;

// Levels 0-3 are users of the list; 4 is the maker's staff (service login or switch).
inline constexpr int kHighestListUserLevel = 3;
inline constexpr int kServiceUserLevel = 4;

// "Level 0  (basic user)" … "Level 3  (kvSubsidiary)"; empty for 4 and other levels.
QString UserLevelText(int level);
// The four texts of the level list, level 0 first.
QStringList UserLevelTexts();

QString ScrambleUserText(const QString& text);
// Groups of four hexadecimal digits back to code units; a last shorter group is ignored,
// and so is a group that is not hexadecimal.
QString UnscrambleUserText(const QString& text);

struct TUserEntry {
    QString Name;
    QString Password;
    int Level = 0;
    bool operator==(const TUserEntry&) const = default;
};

inline const QString kUsersSection = QStringLiteral("Users");

// The stored value of a user: password, "," and level, split at the last "," so a
// password may hold commas. The level is read from at most 10 characters and held to
// 0-3: only the service login or the switch gives level 4.
TUserEntry UserFromIniEntry(const QString& scrambledName, const QString& scrambledValue);

// Every user of the section in file order.
std::vector<TUserEntry> ReadUsers(const TIniFile& ini);

// Replaces the section's entries by `users` (scrambled); an empty list keeps the empty
// section, so the default users do not come back.
void WriteUsers(TIniFile& ini, const std::vector<TUserEntry>& users);

// The built-in users written into an INI file without a "Users" section.
std::vector<TUserEntry> DefaultUsers();
// Adds the default users when the file has no "Users" section (trace "Added default
// logins into ini"); true when it did.
bool AddDefaultUsersIfNone(TIniFile& ini);

// Names compare without regard to case.
bool SameUserName(const QString& a, const QString& b);

}  // namespace orvane

/*
 * Converts the user list between TUserEntry values and the scrambled "Users" section of an INI
 * file. ReadUsers unscrambles each key and value through UserFromIniEntry. WriteUsers scrambles
 * the name and "password,level" back, so a written list reads back unchanged.
 */
#include "project/Users.h"

#include "platform/DebugTrace.h"

#include <algorithm>

namespace orvane {

namespace {

// The inverse of the odd multiplier mod 65536 (Newton's iteration doubles the good bits).
constexpr std::uint16_t InverseMod65536(std::uint16_t odd) {
    // An odd number is its own inverse mod 8, so the start is right in 3 bits. Four steps give 6,
    // 12, 24 and 48 bits, more than the 16 needed. The 32-bit arithmetic wraps, which leaves the
    // low 16 bits correct.
    std::uint32_t inverse = odd;  // right in the lowest 3 bits
    for (int i = 0; i < 4; ++i)
        inverse = (inverse * (2u - odd * inverse)) & 0xFFFFu;
    return static_cast<std::uint16_t>(inverse);
}

constexpr std::uint16_t kScrambleInverse = InverseMod65536(kScrambleMultiplier);
static_assert(kScrambleMultiplier % 2 == 1, "the multiplier must be odd to be invertible");
static_assert(static_cast<std::uint16_t>(kScrambleMultiplier * kScrambleInverse) == 1);

constexpr int kMaxLevelCharacters = 10;

}  // namespace

QString UserLevelText(int level) {
    switch (level) {
    case 0: return QStringLiteral("Level 0  (basic user)");
    case 1: return QStringLiteral("Level 1  (medium user)");
    case 2: return QStringLiteral("Level 2  (expert user)");
    case 3: return QStringLiteral("Level 3  (kvSubsidiary)");
    default: return QString();
    }
}

// Built from level 0 upward, so each text's index in the list is its level.
QStringList UserLevelTexts() {
    QStringList texts;
    for (int level = 0; level <= kHighestListUserLevel; ++level)
        texts.append(UserLevelText(level));
    return texts;
}

QString ScrambleUserText(const QString& text) {
    QString scrambled;
    scrambled.reserve(text.size() * 4);
    for (const QChar c : text) {
        // The cast keeps the value mod 65536, and the zero padding gives every unit the four
        // characters that UnscrambleUserText steps over. For 'A' (65): 7 × 65 + 43 = 498, written
        // "01F2".
        const auto value = static_cast<std::uint16_t>(kScrambleMultiplier * c.unicode() + kScrambleOffset);
        scrambled += QStringLiteral("%1").arg(value, 4, 16, QLatin1Char('0')).toUpper();
    }
    return scrambled;
}

QString UnscrambleUserText(const QString& text) {
    QString plain;
    for (qsizetype i = 0; i + 4 <= text.size(); i += 4) {
        bool ok = false;
        const uint value = text.mid(i, 4).toUInt(&ok, 16);
        if (!ok)
            continue;
        // The unsigned subtraction and product wrap, and the low 16 bits the cast keeps are the
        // result mod 65536. "01F2" gives 498 − 43 = 455 = 7 × 65, which the inverse turns back
        // into 65, 'A'.
        const auto unit = static_cast<std::uint16_t>((value - kScrambleOffset) * kScrambleInverse);
        plain += QChar(unit);
    }
    return plain;
}

bool SameUserName(const QString& a, const QString& b) {
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

TUserEntry UserFromIniEntry(const QString& scrambledName, const QString& scrambledValue) {
    TUserEntry user;
    user.Name = UnscrambleUserText(scrambledName);
    const QString value = UnscrambleUserText(scrambledValue);
    // For the value "ab,c,2" the password is "ab,c" and the level is 2. Without a comma the whole
    // value is the password, and the empty level text fails toInt, giving 0. A level of "9" is
    // held to 3.
    const qsizetype comma = value.lastIndexOf(u',');
    user.Password = comma < 0 ? value : value.left(comma);
    const QString levelText = comma < 0 ? QString() : value.mid(comma + 1, kMaxLevelCharacters);
    bool ok = false;
    const int level = levelText.trimmed().toInt(&ok);
    user.Level = ok ? std::clamp(level, 0, kHighestListUserLevel) : 0;
    return user;
}

std::vector<TUserEntry> ReadUsers(const TIniFile& ini) {
    std::vector<TUserEntry> users;
    for (const QString& line : ini.ReadSectionValues(kUsersSection)) {
        // A key written by WriteUsers holds only hexadecimal digits, so the first '=' ends it.
        const qsizetype equals = line.indexOf(u'=');
        users.push_back(UserFromIniEntry(line.left(equals), line.mid(equals + 1)));
    }
    return users;
}

void WriteUsers(TIniFile& ini, const std::vector<TUserEntry>& users) {
    // Old keys go first: a renamed user has a different scrambled key and would otherwise stay
    // beside its new entry.
    for (const QString& key : ini.ReadSection(kUsersSection))
        ini.DeleteKey(kUsersSection, key);
    if (!ini.SectionExists(kUsersSection))
        ini.AddSection(kUsersSection);
    for (const TUserEntry& user : users)
        ini.WriteString(kUsersSection, ScrambleUserText(user.Name),
                        ScrambleUserText(user.Password + u',' + QString::number(user.Level)));
}

std::vector<TUserEntry> DefaultUsers() {
    return {
        {QStringLiteral("Installer"), QStringLiteral("4362"), 1},
        {QStringLiteral("Factory"), QStringLiteral("7185"), 2},
        {QStringLiteral("kvSubsidiary"), QStringLiteral("9034"), 3},
    };
}

bool AddDefaultUsersIfNone(TIniFile& ini) {
    if (ini.SectionExists(kUsersSection))
        return false;
    WriteUsers(ini, DefaultUsers());
    DebugTrace(QStringLiteral("Added default logins into ini"));
    return true;
}

}  // namespace orvane

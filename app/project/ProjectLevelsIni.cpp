/*
 * Rewrites the plain level entries of the INI section kProjectLevelSection as enciphered pairs.
 * Each line is checked: a bad one is deleted, and a valid one-digit level is deleted and written
 * again through SymmEncrypt96 with random padding. UpdateIniFile applies this to the named file.
 */
#include "project/ProjectLevelsIni.h"

#include "platform/DebugTrace.h"
#include "project/IniSettings.h"
#include "project/ProjectKey.h"

#include <QRandomGenerator>

namespace orvane {

namespace {

QChar RandomFillCharacter() {
    return QChar(static_cast<char16_t>(QRandomGenerator::global()->bounded(48, 144)));
}

void TraceBadLine(const QString& line) {
    DebugTrace(QStringLiteral("Delete bad line from the ini file in [ProjectList]: ") + line);
}

}  // namespace

void EncryptProjectLevelEntries(TIniFile& ini) {
    for (const QString& line : ini.ReadSectionLines(kProjectLevelSection)) {
        const qsizetype equals = line.indexOf(u'=');
        // A position of 0 or below covers a line with no "=" (-1) and one starting with it, whose
        // name would be empty.
        if (equals <= 0) {
            ini.DeleteLine(kProjectLevelSection, line);
            TraceBadLine(line);
            continue;
        }
        const QString name = line.left(equals).trimmed();
        const QString value = line.mid(equals + 1).trimmed();
        if (value.size() != 1)
            continue;
        // The plain line goes before the range check, so a bad digit is dropped and a good one
        // comes back only enciphered.
        ini.DeleteLine(kProjectLevelSection, line);
        if (value[0] < u'0' || value[0] > u'4') {
            TraceBadLine(line);
            continue;
        }
        DebugTrace(QStringLiteral("Encrypt [ProjectList]: ") + line);
        // Five characters: level 3 becomes two random characters, "3" and two more.
        const QString plain = QString(RandomFillCharacter()) + RandomFillCharacter() + value +
                              RandomFillCharacter() + RandomFillCharacter();
        ini.WriteString(kProjectLevelSection, SymmEncrypt96(name), SymmEncrypt96(plain));
    }
}

void UpdateIni_EncryptProjectLevelInfo(const QString& iniFileName) {
    if (!UpdateIniFile(iniFileName, EncryptProjectLevelEntries))
        DebugTrace(QStringLiteral("Error update ini file... file busy..."));
}

}  // namespace orvane

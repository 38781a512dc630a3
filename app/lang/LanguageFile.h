// One language file: "<LanguageDir>/<name>.plf" in INI form, read whole once. Only the
// sections of the translated windows and "Misc" are kept; names ignore case.
#pragma once

#include "platform/IniFile.h"

#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <optional>

namespace orvane {

// The largest language file the program reads; a bigger one counts as missing.
inline constexpr qint64 kMaxLanguageFileBytes = 4 * 1024 * 1024;

// The sections a language file is read for: the translated windows and "Misc".
const QStringList& LanguageSections();

class TLanguageFile {
public:
    // Bytes of a file (byte-order mark: UTF-8, UTF-16 LE or BE; else Windows-1252).
    static TLanguageFile FromBytes(QByteArrayView bytes);
    // Reads a file; nothing when it is missing, unreadable or above the size limit.
    static std::optional<TLanguageFile> Load(const QString& path);

    // The value of `key` in `section`, nothing when either is absent.
    std::optional<QString> Value(const QString& section, const QString& key) const;

    // The keys of `section` in file order.
    QStringList Keys(const QString& section) const { return ini_.ReadSection(section); }

private:
    TIniFile ini_;
};

}  // namespace orvane

/*
 * Finds language files by listing the language folder and matches them by name, ignoring case. A
 * language is applied by loading its file into the process-wide text lookup. SelectLanguage falls
 * back to English at start, and ChangeLanguage leaves everything as it was on failure. Both go
 * through Apply, which installs the file, records the language in force and its help file, then
 * has the host check the menu entry and reprocess the elements.
 */
#include "lang/LanguageSelection.h"

#include "lang/LanguageText.h"
#include "platform/MessageBoxes.h"
#include "platform/ProgramFolders.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>

namespace orvane {

namespace {

const QString kExtension = QStringLiteral(".plf");

}  // namespace

QString ChooseLanguageDir(const QString& dataLanguageDir, const QString& programLanguageDir) {
    // A data folder without any language file yields the program folder's, even when that one is
    // empty too.
    return LanguageFileNames(dataLanguageDir).isEmpty() ? programLanguageDir : dataLanguageDir;
}

QString LanguageDirFor(const QString& dataDir, const QString& programDir) {
    const QString dataLanguageDir = ProgramFoldersFor(dataDir).LanguageDir;
    // Without a program folder, the data folder's language folder is used even when it holds no
    // files.
    if (programDir.isEmpty())
        return dataLanguageDir;
    return ChooseLanguageDir(dataLanguageDir, ProgramFoldersFor(programDir).LanguageDir);
}

QStringList LanguageFileNames(const QString& languageDir) {
    QStringList names;
    const QFileInfoList files = QDir(languageDir).entryInfoList(QDir::Files | QDir::Readable);
    for (const QFileInfo& file : files) {
        // The length check drops a file named just ".plf", which would give an empty name. For
        // example, "German.PLF" gives "German".
        if (file.fileName().endsWith(kExtension, Qt::CaseInsensitive) && file.fileName().size() > kExtension.size())
            names << file.fileName().chopped(kExtension.size());
    }
    std::sort(names.begin(), names.end(), [](const QString& a, const QString& b) {
        return QString::compare(a, b, Qt::CaseInsensitive) < 0;
    });
    return names;
}

QString LanguageFilePath(const QString& languageDir, const QString& name) {
    // A name with a separator could point outside languageDir, so it counts as missing.
    if (name.isEmpty() || name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\')))
        return {};
    const QDir dir(languageDir);
    // Searching the listing instead of building the path makes the match ignore case on
    // case-sensitive file systems. The first match wins.
    for (const QString& entry : dir.entryList(QDir::Files)) {
        if (entry.compare(name + kExtension, Qt::CaseInsensitive) != 0)
            continue;
        const QFileInfo file(dir.filePath(entry));
        // An oversized file counts as missing here; Load checks the size again when reading.
        return file.size() <= kMaxLanguageFileBytes ? file.filePath() : QString();
    }
    return {};
}

TLanguageSelection::TLanguageSelection(QString languageDir, TLanguageHost& host)
    : languageDir_(std::move(languageDir)), host_(host) {}

void TLanguageSelection::SelectLanguage(const QString& name) {
    languageName_ = name;
    const bool available = !LanguageFilePath(languageDir_, name).isEmpty();
    // languageName_ keeps the setting even when English is applied instead. If Apply fails as
    // well, it shows "Language error" and nothing is in force.
    Apply(available ? name : QString::fromLatin1(kDefaultLanguage));
}

bool TLanguageSelection::ChangeLanguage(const QString& name) {
    // Apply changes nothing until the file has loaded, so on failure the language, the name and
    // the window texts stay as they were.
    if (!Apply(name))
        return false;
    languageName_ = name;
    host_.TranslateMainWindow();
    return true;
}

bool TLanguageSelection::Apply(const QString& name) {
    const QString path = LanguageFilePath(languageDir_, name);
    std::optional<TLanguageFile> file = path.isEmpty() ? std::nullopt : TLanguageFile::Load(path);
    if (!file) {
        ShowErrorModal(QString::fromLatin1(kLanguageError));
        return false;
    }
    // The file is installed before the host calls, so the menu check and the reprocessed elements
    // already read the new texts.
    SetLanguageFile(std::make_shared<const TLanguageFile>(std::move(*file)));
    inForce_ = name;
    helpFile_ = QDir(languageDir_).filePath(QStringLiteral("Serial_") + name + QStringLiteral(".hlp"));
    host_.CheckLanguageEntry(name);
    host_.ReprocessElements();
    return true;
}

}  // namespace orvane

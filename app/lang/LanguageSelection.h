// The language in force and the "Language" menu: which files the language folder offers,
// selecting the language named in the settings at start, and changing it from the menu.
// A change applies the language only: the project, the undo history, the user logged in
// and the connection stay as they are.
#pragma once

#include <QString>
#include <QStringList>

namespace orvane {

inline constexpr char kDefaultLanguage[] = "English";
inline constexpr char kLanguageError[] = "Language error";

// What the main window does when the language in force changes.
class TLanguageHost {
public:
    virtual ~TLanguageHost() = default;
    // Checks the menu entry of the language (once the menu exists).
    virtual void CheckLanguageEntry(const QString& name) = 0;
    // Every element of the screen processes its settings again, passive ones first, so
    // texts taken from the language file are renewed.
    virtual void ReprocessElements() = 0;
    // Translates the main window, keeping its caption.
    virtual void TranslateMainWindow() = 0;
};

// Names of the language files in `languageDir` ("*.plf", any case), without the
// extension, sorted ignoring case.
QStringList LanguageFileNames(const QString& languageDir);
// The "Language" menu shows only when there is a choice.
inline bool LanguageMenuVisible(const QStringList& names) { return names.size() >= 2; }
// The language folder in use: the data folder's own when it holds a language file, else
// the one shipped beside the program (a data folder of its own starts without any).
QString ChooseLanguageDir(const QString& dataLanguageDir, const QString& programLanguageDir);
// The same for the data folder and the program's folder; without a program folder (an
// empty `programDir`) only the data folder's, never the working folder's.
QString LanguageDirFor(const QString& dataDir, const QString& programDir);
// The file of language `name`, or an empty text when it counts as missing (absent, a name
// with a path separator, a file above the size limit).
QString LanguageFilePath(const QString& languageDir, const QString& name);

class TLanguageSelection {
public:
    TLanguageSelection(QString languageDir, TLanguageHost& host);

    // At start, with the name from the settings: that language when its file exists, else
    // English. `LanguageName` keeps the setting either way.
    void SelectLanguage(const QString& name);
    // A menu entry chosen: the language applied and kept as `LanguageName`; false (and
    // "Language error") when its file is missing, everything left as it was.
    bool ChangeLanguage(const QString& name);

    const QString& LanguageName() const { return languageName_; }
    const QString& LanguageDir() const { return languageDir_; }
    // The language whose file is in force (empty: none, lookups give their keys).
    const QString& LanguageInForce() const { return inForce_; }
    // "Serial_" + language + ".hlp" in the language folder, for the language in force.
    const QString& HelpFile() const { return helpFile_; }

private:
    bool Apply(const QString& name);

    QString languageDir_;
    TLanguageHost& host_;
    QString languageName_ = QString::fromLatin1(kDefaultLanguage);
    QString inForce_;
    QString helpFile_;
};

}  // namespace orvane

/*
 * Parses a language file once into an INI image and erases every section not named in
 * LanguageSections, so lookups see only the translated windows and "Misc". Load guards the size
 * both before and during the read, FromBytes decodes and filters, and Value refuses any section
 * outside the list.
 */
#include "lang/LanguageFile.h"

#include "platform/TextFile.h"

#include <QFile>

namespace orvane {

// The list is built on the first call and kept. Membership tests ignore case, so a file's "misc"
// section is kept.
const QStringList& LanguageSections() {
    static const QStringList sections = {
        QStringLiteral("MainForm"),    QStringLiteral("WatchForm"),   QStringLiteral("InputForm"),
        QStringLiteral("PreferencesForm"), QStringLiteral("ProgressForm"),
        QStringLiteral("MessageForm"), QStringLiteral("ChartForm"),   QStringLiteral("LoginForm"),
        QStringLiteral("HistoryForm"), QStringLiteral("UserForm"),    QStringLiteral("Misc"),
        // The maintenance windows and the format painter's options.
        QStringLiteral("FormMemoryReadoutGui"), QStringLiteral("BoilerMatrixForm"), QStringLiteral("ErrorLog"),
        QStringLiteral("TestModeForm"), QStringLiteral("CommandFrameForm"), QStringLiteral("OperationProgressForm"),
        QStringLiteral("FormatPainterOptionsForm"),
        // The first start's welcome.
        QStringLiteral("WelcomeForm"),
        // The communication monitor.
        QStringLiteral("MonitorForm")};
    return sections;
}

TLanguageFile TLanguageFile::FromBytes(QByteArrayView bytes) {
    TLanguageFile file;
    file.ini_.LoadFromText(DecodeTextFile(bytes).text);
    for (const QString& section : file.ini_.ReadSections()) {
        if (!LanguageSections().contains(section, Qt::CaseInsensitive))
            file.ini_.EraseSection(section);
    }
    return file;
}

std::optional<TLanguageFile> TLanguageFile::Load(const QString& path) {
    QFile file(path);
    // The size is checked before reading, and the read is capped at one byte over the limit. A
    // file that grew after the check is therefore still refused rather than read whole.
    if (!file.open(QIODevice::ReadOnly) || file.size() > kMaxLanguageFileBytes)
        return std::nullopt;
    const QByteArray bytes = file.read(kMaxLanguageFileBytes + 1);
    if (bytes.size() > kMaxLanguageFileBytes)
        return std::nullopt;
    return FromBytes(bytes);
}

std::optional<QString> TLanguageFile::Value(const QString& section, const QString& key) const {
    // A section outside the list gives nothing without consulting the INI data.
    if (!LanguageSections().contains(section, Qt::CaseInsensitive))
        return std::nullopt;
    return ini_.TryReadString(section, key);
}

}  // namespace orvane

/*
 * Free helpers for passive elements. They look up a value image's file in name=value lines and
 * turn a watch's Windows-style file name into a checked path inside the project folder. They also
 * swap Celsius degree markers for Fahrenheit and sort file names into pictures and sounds by
 * suffix.
 */
#include "elements/ElementContent.h"

#include "platform/FileLookup.h"

#include <QDir>
#include <QFileInfo>

namespace orvane {

QString ValueImageFileName(const TValueDescriptionList& list, const QString& value) {
    const QString wanted = value.trimmed();
    for (const QString& line : list.ValueList) {
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        if (equals < 0)
            continue;
        // Only the part before the first '=' is compared, so the line "On=a=b.bmp" matched by "on"
        // gives "a=b.bmp".
        if (line.left(equals).compare(wanted, Qt::CaseInsensitive) != 0)
            continue;
        const QString file = line.mid(equals + 1);
        return file.isEmpty() ? kNoImageFile : file;
    }
    return kNoImageFile;
}

QString ResolveProjectFile(const QString& projectDir, const QString& name, qint64 sizeCap) {
    const QString relative = ToNativeSeparators(name);
    // Absolute names and any name holding a colon are refused before the disk is touched.
    if (relative.isEmpty() || projectDir.isEmpty() || QDir::isAbsolutePath(relative) ||
        relative.contains(QLatin1Char(':')))
        return {};
    const QString folder = QFileInfo(projectDir).canonicalFilePath();
    if (folder.isEmpty())
        return {};
    const QString found = FindPathIgnoringCase(QDir(folder).filePath(relative));
    if (found.isEmpty())
        return {};
    const QFileInfo file(found);
    const QString canonical = file.canonicalFilePath();
    // Comparing canonical paths, with links and ".." resolved, against the folder plus a slash
    // keeps out a sibling such as "proj2" beside "proj".
    if (!canonical.startsWith(folder + QLatin1Char('/')) || !file.isFile() ||
        file.size() > sizeCap)
        return {};
    return canonical;
}

QString FileNamePart(const QString& windowsPath) {
    return QFileInfo(ToNativeSeparators(windowsPath)).fileName();
}

QString StaticTextForUnits(const QString& text, const TDisplayUnits& units) {
    if (!units.Fahrenheit())
        return text;
    static const QString kMisreadDegree = QStringLiteral("\u00EF\u00BF\u00BD");
    static const QString kDoubleByteDegree = QStringLiteral("\u00C2\u00BA");
    QString result = text;
    // Both forms are tried in turn, and only a form directly followed by C changes.
    for (const QString& degree : {kMisreadDegree, kDoubleByteDegree})
        result.replace(degree + QLatin1Char('C'), degree + QLatin1Char('F'), Qt::CaseInsensitive);
    return result;
}

TPictureKind PictureKindOf(const QString& fileName) {
    const QString suffix = QFileInfo(fileName).suffix().toLower();
    if (suffix == QLatin1String("bmp") || suffix == QLatin1String("jpg") ||
        suffix == QLatin1String("png"))
        return TPictureKind::Picture;
    if (suffix == QLatin1String("wav"))
        return TPictureKind::Sound;
    return TPictureKind::None;
}

}  // namespace orvane

/*
 * Derives the names of files that sit beside a project: the ".xml" name a legacy ".ppf" project is
 * saved under and its ".bml" backup name. It also tells whether two paths name one file by
 * comparing their cleaned absolute forms.
 */
#include "project/ProjectFileNames.h"

#include <QDir>
#include <QFileInfo>

namespace orvane {

namespace {

QString WithExtension(const QString& fileName, const QString& extension) {
    const QString suffix = QFileInfo(fileName).suffix();
    // Only the last suffix is replaced: "a.b.ppf" keeps "a.b" and gains the new extension, and a
    // name with no suffix is kept whole.
    const QString base = suffix.isEmpty() ? fileName : fileName.chopped(suffix.size() + 1);
    return base + extension;
}

}  // namespace

bool IsLegacyProjectName(const QString& fileName) {
    return fileName.endsWith(QLatin1String(".ppf"), Qt::CaseInsensitive);
}

QString XmlProjectName(const QString& fileName) {
    return IsLegacyProjectName(fileName) ? WithExtension(fileName, QStringLiteral(".xml")) : fileName;
}

QString BackupFileName(const QString& fileName) {
    return WithExtension(fileName, QStringLiteral(".bml"));
}

bool SameFile(const QString& a, const QString& b) {
    // An empty path never matches anything, not even another empty path.
    if (a.isEmpty() || b.isEmpty())
        return false;
    return QDir::cleanPath(QFileInfo(a).absoluteFilePath()) ==
           QDir::cleanPath(QFileInfo(b).absoluteFilePath());
}

}  // namespace orvane

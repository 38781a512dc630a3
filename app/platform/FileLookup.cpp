/*
 * Resolves paths written with backslashes and in any letter case to existing files on a
 * case-sensitive file system, searches folder trees, and compares files by identity.
 * FindPathIgnoringCase is the core: it tries the path as given, then walks it one component at a
 * time. IsSameFile builds on it.
 */
#include "platform/FileLookup.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <filesystem>

namespace orvane {

QString ToNativeSeparators(const QString& windowsPath) {
    QString path = windowsPath;
    // Every backslash becomes a slash; other Windows path forms are left as they are.
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return path;
}

QString FindPathIgnoringCase(const QString& path) {
    const QString native = ToNativeSeparators(path);
    if (native.isEmpty())
        return {};
    // An exact hit needs only one existence check; the directory walk below runs only when that
    // fails.
    if (QFileInfo::exists(native))
        return native;
    const bool absolute = native.startsWith(QLatin1Char('/'));
    const QStringList steps = native.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    // A relative path is walked from the current working directory.
    QString current = absolute ? QStringLiteral("/") : QStringLiteral(".");
    for (const QString& step : steps) {
        // Dot steps are taken literally, not matched against entries.
        if (step == QLatin1String(".") || step == QLatin1String("..")) {
            current = QDir(current).filePath(step);
            continue;
        }
        const QStringList entries = QDir(current).entryList(
            QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
        // When a folder holds names that differ only in case, the first one in listing order wins.
        const auto match = std::find_if(entries.begin(), entries.end(), [&](const QString& entry) {
            return entry.compare(step, Qt::CaseInsensitive) == 0;
        });
        // A missing component ends the search with an empty result: "Data\Lists\A.CSV" resolves to
        // "data/lists/a.csv" only if every level exists under some casing.
        if (match == entries.end())
            return {};
        current = QDir(current).filePath(*match);
    }
    // Relative results are cleaned, which drops the leading "./" the walk started from.
    return absolute ? current : QDir::cleanPath(current);
}

namespace {

// Files below `folder` (all subfolders) that pass the name filters and `accept`, sorted.
template <typename Accept>
QStringList FilesBelow(const QString& folder, const QStringList& nameFilters, Accept accept) {
    QStringList found;
    QDir dir(folder);
    dir.setNameFilters(nameFilters);
    dir.setFilter(QDir::Files | QDir::Hidden | QDir::System);
    QDirIterator it(dir, QDirIterator::Subdirectories | QDirIterator::FollowSymlinks);
    while (it.hasNext()) {
        const QString path = it.next();
        if (accept(it.fileName()))
            found.append(path);
    }
    // Results are sorted so their order does not depend on the order of the directory listing.
    found.sort();
    return found;
}

}  // namespace

QStringList FindFilesRecursive(const QString& folder, const QString& pattern) {
    return FilesBelow(folder, {pattern}, [](const QString&) { return true; });
}

QStringList FindFilesNamed(const QString& folder, const QString& name) {
    // An empty filter list lets every file through, and the name is then compared without case, so
    // "Config.INI" finds config.ini.
    return FilesBelow(folder, {}, [&](const QString& fileName) {
        return fileName.compare(name, Qt::CaseInsensitive) == 0;
    });
}

bool IsSameFile(const QString& path, const QString& otherPath) {
    // Only the second path goes through the case-insensitive lookup; the first must be spelled as
    // on disk.
    const QString resolved = FindPathIgnoringCase(otherPath);
    if (path.isEmpty() || resolved.isEmpty())
        return false;
    // The error_code overload returns false instead of throwing when either path is missing or
    // cannot be examined.
    std::error_code error;
    return std::filesystem::equivalent(QFile::encodeName(path).toStdString(),
                                       QFile::encodeName(resolved).toStdString(), error);
}

}  // namespace orvane

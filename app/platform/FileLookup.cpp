#include "platform/FileLookup.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>

namespace orvane {

QString ToNativeSeparators(const QString& windowsPath) {
    QString path = windowsPath;
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return path;
}

QString FindPathIgnoringCase(const QString& path) {
    const QString native = ToNativeSeparators(path);
    if (native.isEmpty())
        return {};
    if (QFileInfo::exists(native))
        return native;
    const bool absolute = native.startsWith(QLatin1Char('/'));
    const QStringList steps = native.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    QString current = absolute ? QStringLiteral("/") : QStringLiteral(".");
    for (const QString& step : steps) {
        if (step == QLatin1String(".") || step == QLatin1String("..")) {
            current = QDir(current).filePath(step);
            continue;
        }
        const QStringList entries = QDir(current).entryList(
            QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
        const auto match = std::find_if(entries.begin(), entries.end(), [&](const QString& entry) {
            return entry.compare(step, Qt::CaseInsensitive) == 0;
        });
        if (match == entries.end())
            return {};
        current = QDir(current).filePath(*match);
    }
    return absolute ? current : QDir::cleanPath(current);
}

QStringList FindFilesRecursive(const QString& folder, const QString& pattern) {
    QStringList found;
    QDir dir(folder);
    dir.setNameFilters({pattern});
    dir.setFilter(QDir::Files | QDir::Hidden | QDir::System);
    QDirIterator it(dir, QDirIterator::Subdirectories | QDirIterator::FollowSymlinks);
    while (it.hasNext()) found.append(it.next());
    found.sort();
    return found;
}

}  // namespace orvane

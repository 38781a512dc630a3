/*
 * Derives the program's folder and ini file paths from one data root; ProgramDir is made absolute,
 * while the others are joined to dataRoot as given, so a relative root yields relative paths.
 */
#include "platform/ProgramFolders.h"

#include <QDir>

namespace orvane {

TProgramFolders ProgramFoldersFor(const QString& dataRoot, const QString& programFileName) {
    const QDir root(dataRoot);
    TProgramFolders folders;
    folders.ProgramDir = root.absolutePath();
    folders.ProjectDir = root.filePath(QStringLiteral("Projects"));
    folders.LanguageDir = root.filePath(QStringLiteral("Language"));
    folders.ListFileDir = root.filePath(QStringLiteral("ListFiles"));
    folders.LogFileDir = root.filePath(QStringLiteral("LogFiles"));
    folders.ScreenshotsDir = root.filePath(QStringLiteral("Screenshots"));
    folders.ResourcesDir = root.filePath(QStringLiteral("Resources"));
    folders.IniFileName = root.filePath(programFileName + QStringLiteral(".ini"));
    return folders;
}

}  // namespace orvane

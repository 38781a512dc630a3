// Case-insensitive file lookup. Names that came from Windows (list files named in device
// lists, project files) may differ from the files on disk in letter case and use "\" as
// the folder separator.
#pragma once

#include <QString>
#include <QStringList>

namespace orvane {

// Turns "\" into "/" so a Windows path names the same place here.
QString ToNativeSeparators(const QString& windowsPath);

// The existing file or folder whose path equals `path` ignoring letter case, each folder
// step matched on its own; an exact match is preferred. Empty when there is none.
QString FindPathIgnoringCase(const QString& path);

// Files below `folder` (all subfolders) whose name matches the wildcard `pattern`,
// ignoring letter case, in a stable order (sorted by path).
QStringList FindFilesRecursive(const QString& folder, const QString& pattern);

// Files below `folder` (all subfolders) named `name`, taken literally ("fw[1].lst" is no
// wildcard) and ignoring letter case, sorted by path.
QStringList FindFilesNamed(const QString& folder, const QString& name);

// Whether `path` and `otherPath` (a Windows path in any letter case, "\" or "/") name
// the same file on disk, however either is written. False when either does not exist.
bool IsSameFile(const QString& path, const QString& otherPath);

}  // namespace orvane

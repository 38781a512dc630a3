// Names of the files around a project: the ".xml" a legacy ".ppf" is saved as, backups.
#pragma once

#include <QString>

namespace orvane {

// The extension ".ppf", in any letter case.
bool IsLegacyProjectName(const QString& fileName);
// A ".ppf" name with ".xml" instead; any other name as it is.
QString XmlProjectName(const QString& fileName);
// The name with its extension replaced by ".bml" (added when it has none).
QString BackupFileName(const QString& fileName);
// Both name the same file.
bool SameFile(const QString& a, const QString& b);

}  // namespace orvane

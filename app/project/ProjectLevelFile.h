// The three project-level values of a project file's "ProjectSettings": level, number
// and key. Read without the rest of the project (the project list reads every file's),
// and written into an existing project file without touching anything else in it.
#pragma once

#include "project/XmlFile.h"

#include <QString>

namespace orvane {

struct TProjectLevelInfo {
    int ProjectLevel = -1;  // 0-4 once read; -1 when the file could not be read
    int ProjectID = 0;      // never negative
    QString EncryptKey;
};

struct TProjectLevelRead {
    bool IsProject = false;  // the file is well-formed XML with the root "Project"
    bool Read = false;       // ... and its three values were read
    QString FailedElement;   // when not read: the element that failed, or "Unknown"
    TProjectLevelInfo Info;  // level -1, number 0, key empty unless read
};

// "ProjectLevel" outside 0-4 reads 0, a negative "ProjectID" reads 0; absent values take
// 0, 0 and an empty key. A file whose root is not "Project" is not read (FailedElement
// "Project").
TProjectLevelRead ReadProjectLevelInfo(const QString& projectFilePath);
TProjectLevelRead ReadProjectLevelInfo(const pugi::xml_document& document);

// The root element when it is "Project", else a null node.
pugi::xml_node ProjectRoot(const pugi::xml_document& document);

// Stores level (a negative one as 0), key and number into an existing project file in
// one atomic replacement. False, with the file untouched, when it does not exist, is not
// a project file or cannot be written.
bool WriteProjectLevelInfo(const QString& projectFilePath, int projectLevel,
                           const QString& encryptKey, int projectId, QString* error = nullptr,
                           const TFileCommitter& commit = CommitFileAtomically);

}  // namespace orvane

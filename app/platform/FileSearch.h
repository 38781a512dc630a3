// The program's file search: a file named by a path or by its bare name, looked for
// first where the name points and then anywhere below the program folder.
#pragma once

#include <QString>

namespace orvane {

struct TMyFile {
    bool Found = false;
    QString FileName;       // the name without folder
    QString Path;           // full path
    QString ParentDir;      // folder whose device list applies to the file
    QString ParentDirName;  // display name of that folder; "main" for the program folder
};

// `name` is a full path, a path relative to the current folder, or a bare file name.
// When it does not name an existing file, every file below `programDir` with the same
// name part (taken literally, letter case ignored) is a match and the last one in path
// order wins.
TMyFile SearchFile(const QString& name, const QString& programDir);

}  // namespace orvane

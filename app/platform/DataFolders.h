// Where the program finds its files. Libraries come only from the executable's own
// folder. Everything the program keeps "beside the program" (INI file, device lists,
// list files, languages, projects, logs) lives in the data folder: the program folder
// when it is writable, else the per-user folder ${XDG_DATA_HOME:-~/.local/share}/orvane;
// --data-dir overrides both.
#pragma once

#include <QString>
#include <functional>

namespace orvane {

struct TDataFolderChoice {
    QString ExecutableDir;    // the folder of the running program
    QString DataDirOverride;  // --data-dir, empty when not given
    QString XdgDataHome;      // $XDG_DATA_HOME, empty when unset
    QString HomeDir;
    // Whether the program folder takes the program's files; the real test tries to
    // create a file there.
    std::function<bool(const QString& folder)> IsWritable;
};

// The data folder for a choice (not created).
QString ChooseDataDir(const TDataFolderChoice& choice);

// The folder of the running executable.
QString ExecutableDir();

// True when a file can be created in `folder` (it is created and removed again).
bool FolderTakesFiles(const QString& folder);

// An installed program folder holds this file (the install puts it there): it never takes
// the program's files, not even for a user who may write into it (root).
inline constexpr char kInstalledMarkerFile[] = "orvane.installed";

// True when the program folder `folder` takes the program's files: it is no installed
// folder and a file can be created in it.
bool ProgramFolderTakesFiles(const QString& folder);

// The choice for this process: executable folder, environment, home and the real test.
TDataFolderChoice SystemDataFolderChoice(const QString& dataDirOverride);

// The data folder in force for this process (set once at start; tests may set it).
const QString& DataDir();
void SetDataDir(const QString& folder);

}  // namespace orvane

// The folders and files the program keeps "beside the program". They all hang off the
// data root (DataDir): the program folder when it takes files, else the per-user folder.
// None of the folders is created here.
#pragma once

#include <QString>

namespace orvane {

struct TProgramFolders {
    QString ProgramDir;      // the data root itself
    QString ProjectDir;      // "Projects"
    QString LanguageDir;     // "Language"
    QString ListFileDir;     // "ListFiles"
    QString LogFileDir;      // "LogFiles"
    QString ScreenshotsDir;  // "Screenshots"
    QString ResourcesDir;    // "Resources"
    QString IniFileName;     // the program file's name with ".ini"
};

inline constexpr char kProgramFileName[] = "orvane";

// The folders below `dataRoot` for a program file named `programFileName`.
TProgramFolders ProgramFoldersFor(const QString& dataRoot,
                                  const QString& programFileName = QString::fromLatin1(kProgramFileName));

}  // namespace orvane

/*
 * Resolves a file name to a TMyFile in two steps: first the name as given, matched ignoring letter
 * case, then a literal, case-insensitive search for its name part anywhere below the program
 * folder. A direct hit is credited to the program folder as "main". A file found by the search is
 * credited through FoundBelowProgramDir to the folder above the one holding it.
 */
#include "platform/FileSearch.h"

#include "platform/FileLookup.h"

#include <QDir>
#include <QFileInfo>

namespace orvane {

namespace {

TMyFile FoundBelowProgramDir(const QString& path, const QString& programDir) {
    TMyFile file;
    file.Found = true;
    file.Path = path;
    file.FileName = QFileInfo(path).fileName();
    const QDir program(programDir);
    QDir holder = QFileInfo(path).absoluteDir();
    // The folder above the one that holds the file; a file right in the program
    // folder belongs to the program folder itself.
    if (holder != program)
        holder.cdUp();
    file.ParentDir = holder.absolutePath();
    // Example with programDir /p: /p/x.lst keeps holder /p and gets "main"; /p/a/x.lst steps up to
    // /p and also gets "main"; /p/devs/a/x.lst steps up to /p/devs and gets "devs".
    file.ParentDirName = holder == program ? QStringLiteral("main") : holder.dirName();
    return file;
}

}  // namespace

TMyFile SearchFile(const QString& name, const QString& programDir) {
    TMyFile file;
    const QString direct = FindPathIgnoringCase(name);
    // The isFile check rejects a folder whose name matches, so such a folder falls through to the
    // search instead of being returned.
    if (!direct.isEmpty() && QFileInfo(direct).isFile()) {
        file.Found = true;
        file.Path = direct;
        file.FileName = QFileInfo(direct).fileName();
        file.ParentDir = programDir;
        file.ParentDirName = QStringLiteral("main");
        return file;
    }
    const QString namePart = QFileInfo(ToNativeSeparators(name)).fileName();
    if (namePart.isEmpty() || programDir.isEmpty())
        return file;
    const QStringList matches = FindFilesNamed(programDir, namePart);
    if (matches.isEmpty())
        return file;
    // Matches come sorted by path, so the greatest path wins: of /p/a/x.lst and /p/b/x.lst,
    // /p/b/x.lst is returned.
    return FoundBelowProgramDir(matches.last(), programDir);
}

}  // namespace orvane

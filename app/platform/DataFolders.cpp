/*
 * Decides and remembers the data folder. SystemDataFolderChoice gathers the executable folder,
 * environment, home and write test. ChooseDataDir applies them in a fixed order: override, then
 * writable program folder, then per-user folder. The result is stored with SetDataDir and read
 * everywhere through DataDir.
 */
#include "platform/DataFolders.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcessEnvironment>
#include <QTemporaryFile>

namespace orvane {

QString ChooseDataDir(const TDataFolderChoice& choice) {
    if (!choice.DataDirOverride.isEmpty())
        return QDir(choice.DataDirOverride).absolutePath();
    // IsWritable may be unset; then the program folder is skipped and the per-user folder is used.
    if (!choice.ExecutableDir.isEmpty() && choice.IsWritable && choice.IsWritable(choice.ExecutableDir))
        return QDir(choice.ExecutableDir).absolutePath();
    // With XDG_DATA_HOME set to /data the result is /data/orvane; with it unset and home /home/u,
    // the result is /home/u/.local/share/orvane.
    const QString base = !choice.XdgDataHome.isEmpty()
                             ? choice.XdgDataHome
                             : QDir(choice.HomeDir).filePath(QStringLiteral(".local/share"));
    return QDir(base).filePath(QStringLiteral("orvane"));
}

QString ExecutableDir() {
    if (QCoreApplication::instance())
        return QCoreApplication::applicationDirPath();
    // Without a QCoreApplication the path comes from the /proc/self/exe link, which only Linux
    // provides.
    return QFileInfo(QFile::symLinkTarget(QStringLiteral("/proc/self/exe"))).absolutePath();
}

bool FolderTakesFiles(const QString& folder) {
    if (!QFileInfo(folder).isDir())
        return false;
    // QTemporaryFile removes the probe when it goes out of scope, so a passing test leaves nothing
    // behind.
    QTemporaryFile probe(QDir(folder).filePath(QStringLiteral(".orvane-write-test-XXXXXX")));
    return probe.open();
}

bool ProgramFolderTakesFiles(const QString& folder) {
    return !QFileInfo::exists(QDir(folder).filePath(QString::fromLatin1(kInstalledMarkerFile))) &&
           FolderTakesFiles(folder);
}

TDataFolderChoice SystemDataFolderChoice(const QString& dataDirOverride) {
    const QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    return TDataFolderChoice{ExecutableDir(), dataDirOverride,
                             environment.value(QStringLiteral("XDG_DATA_HOME")),
                             QDir::homePath(), ProgramFolderTakesFiles};
}

namespace {

// A function-local static gives one folder string per process, created on first use.
QString& CurrentDataDir() {
    static QString folder;
    return folder;
}

}  // namespace

const QString& DataDir() {
    return CurrentDataDir();
}

void SetDataDir(const QString& folder) {
    CurrentDataDir() = folder;
}

}  // namespace orvane

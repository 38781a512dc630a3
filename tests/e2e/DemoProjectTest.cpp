// The demo project in resources/demo is what DemoProject.h builds, written by the program's
// own project writer, and it reads back whole. ORVANE_WRITE_DEMO=1 writes it (and the
// demo's pictures) into the source tree after a change.
#include "e2e/DemoProject.h"

#include "project/XMLProject.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

namespace orvane::testing {
namespace {

// The file's bytes; a project's key, salted anew at every save, left out.
QByteArray Bytes(const QString& path) {
    static const QRegularExpression key(QStringLiteral("<ProjectEncryptKey>[0-9A-F]*<"));
    QFile file(path);
    const QByteArray bytes = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    return QString::fromUtf8(bytes).replace(key, QStringLiteral("<ProjectEncryptKey><")).toUtf8();
}

const QString kResources = QStringLiteral(ORVANE_SOURCE_DIR "/resources/demo");

TEST(DemoProject, TheResourcesHoldWhatTheDemoBuildsAndReadBackWhole) {
    QTemporaryDir dir;
    TStandaloneProjectHost demo;
    FillDemoProject(demo);
    const QString written = QDir(dir.path()).filePath(kDemoProjectName);
    ASSERT_TRUE(TXMLProject(demo).SaveProjectFiles(written));
    const QStringList files = QDir(dir.path()).entryList(QDir::Files);
    if (qEnvironmentVariableIsSet("ORVANE_WRITE_DEMO")) {
        QDir().mkpath(kResources);
        for (const QString& name : files) {
            QFile::remove(kResources + "/" + name);
            QFile::copy(dir.filePath(name), kResources + "/" + name);
        }
        for (const QString& name : kDemoPictures) DemoPicture(name).save(kResources + "/" + name);
    }
    for (const QString& name : files)
        EXPECT_EQ(Bytes(kResources + "/" + name), Bytes(dir.filePath(name))) << name.toStdString();
    for (const QString& name : kDemoPictures)
        EXPECT_FALSE(QImage(kResources + "/" + name).isNull()) << name.toStdString();

    TStandaloneProjectHost loaded;
    ASSERT_TRUE(TXMLProject(loaded).LoadProjectFiles(kResources + "/" + kDemoProjectName));
    EXPECT_EQ(loaded.Active.size(), DemoActiveWatches().size());
    EXPECT_EQ(loaded.Passive.size(), DemoPassiveWatches().size());
    EXPECT_EQ(loaded.Devices[kDemoBoiler].DeviceName, "Demo boiler");
}

}  // namespace
}  // namespace orvane::testing

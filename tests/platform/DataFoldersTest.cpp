/*
 * Tests how the data folder is chosen and how folders are probed for writing. ChooseDataDir gets a
 * fixed program folder, an override, an XDG path, a home folder and a writability callback, so its
 * order of preference is checked without touching the disk. FolderTakesFiles and
 * ProgramFolderTakesFiles run against real temporary folders.
 */
#include "platform/DataFolders.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace orvane {
namespace {

// Expected order: a non-empty override wins even when the program folder is writable. Otherwise
// the program folder is used when the callback says it is writable. Otherwise the path is xdg plus
// "/orvane", and with an empty xdg it is home plus "/.local/share/orvane".
TEST(DataFolders, OverrideThenWritableProgramFolderThenPerUserFolder) {
    struct {
        const char* override_;
        bool programWritable;
        const char* xdg;
        const char* expected;
    } cases[] = {
        {"/data/here", true, "", "/data/here"},
        {"", true, "/xdg", "/opt/orvane"},
        {"", false, "/xdg", "/xdg/orvane"},
        {"", false, "", "/home/tech/.local/share/orvane"},
    };
    for (const auto& c : cases) {
        // The callback captures the current case, so writability is faked per row and the path it
        // is given is ignored.
        const TDataFolderChoice choice{"/opt/orvane", c.override_, c.xdg, "/home/tech",
                                       [&](const QString&) { return c.programWritable; }};
        EXPECT_EQ(ChooseDataDir(choice), QString::fromLatin1(c.expected)) << c.expected;
    }
}

// The probe must leave the folder empty, hidden entries included, and a folder that does not exist
// takes no files.
TEST(DataFolders, WriteTestCreatesNothingLasting) {
    QTemporaryDir dir;
    EXPECT_TRUE(FolderTakesFiles(dir.path()));
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden).isEmpty());
    EXPECT_FALSE(FolderTakesFiles(dir.filePath("missing")));
}

// The same writable folder flips to refusing once a kInstalledMarkerFile exists in it.
TEST(DataFolders, AnInstalledProgramFolderNeverTakesFilesEvenWhenWritable) {
    QTemporaryDir dir;
    EXPECT_TRUE(ProgramFolderTakesFiles(dir.path()));
    QFile marker(QDir(dir.path()).filePath(kInstalledMarkerFile));
    ASSERT_TRUE(marker.open(QIODevice::WriteOnly));
    marker.close();
    EXPECT_FALSE(ProgramFolderTakesFiles(dir.path()));
}

}  // namespace
}  // namespace orvane

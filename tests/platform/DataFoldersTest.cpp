#include "platform/DataFolders.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QTemporaryDir>

namespace orvane {
namespace {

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
        const TDataFolderChoice choice{"/opt/orvane", c.override_, c.xdg, "/home/tech",
                                       [&](const QString&) { return c.programWritable; }};
        EXPECT_EQ(ChooseDataDir(choice), QString::fromLatin1(c.expected)) << c.expected;
    }
}

TEST(DataFolders, WriteTestCreatesNothingLasting) {
    QTemporaryDir dir;
    EXPECT_TRUE(FolderTakesFiles(dir.path()));
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden).isEmpty());
    EXPECT_FALSE(FolderTakesFiles(dir.filePath("missing")));
}

}  // namespace
}  // namespace orvane

/*
 * Tests the project level table model and the conversion of older ini project-level entries. The
 * fixture writes two project XML files: one whose key was made for its own path, and a renamed one
 * whose key was made for another file name. It then shows both in TProjectLevelsModel. The tests
 * check row text and cell colours, that ApplyChanges refuses invalid rows and rewrites changed
 * files, and that digit entries in the ini section get enciphered. Debug traces are collected to
 * check the logged lines.
 */
#include "platform/DebugTrace.h"
#include "platform/IniFile.h"
#include "project/ProjectKey.h"
#include "project/ProjectLevelFile.h"
#include "project/ProjectLevels.h"
#include "project/ProjectLevelsIni.h"
#include "project/ProjectList.h"
#include "SettingsTestSupport.h"

#include <QDir>

namespace orvane {
namespace {

using test::TScriptedBoxes;
using test::WriteFile;
using Colour = TProjectLevelCellColour;

// Routes debug traces into Lines while it lives and reinstalls the previous receiver on
// destruction, so collection stays within one test scope.
class TraceCollector {
public:
    TraceCollector() {
        previous_ = SetDebugTraceReceiver([this](const QString& line) { Lines.append(line); });
    }
    ~TraceCollector() { SetDebugTraceReceiver(previous_); }
    QStringList Lines;

private:
    TDebugTraceReceiver previous_;
};

// Creates any missing folders, then writes a minimal project file holding only the level, the
// number and the key.
void WriteProject(const QString& path, int level, int id, const QString& key) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    WriteFile(path, QStringLiteral("<Project><ProjectSettings><ProjectLevel>%1</ProjectLevel><ProjectID>%2"
                                   "</ProjectID><ProjectEncryptKey>%3</ProjectEncryptKey></ProjectSettings></Project>")
                        .arg(level)
                        .arg(id)
                        .arg(key)
                        .toUtf8());
}

class ProjectLevelsTest : public ::testing::Test {
protected:
    void SetUp() override {
        const QString boiler = P("Boiler/Projects/Boiler.xml");
        const QString renamed = P("Boiler/Projects/Renamed.xml");
        WriteProject(boiler, 2, 7, MakeProjectEncryptKey(boiler, 2, 7));
        // This key was made for "Original.xml", so it does not check against Renamed.xml, and that
        // row's comment says the level is not valid.
        WriteProject(renamed, 1, 8, MakeProjectEncryptKey("Original.xml", 1, 8));
        files_ = {ProjectFileRecord(boiler, dir_.path()), ProjectFileRecord(renamed, dir_.path())};
        model_.FormShow(files_);
    }
    QString P(const QString& relative) const { return dir_.filePath(relative); }

    QTemporaryDir dir_;
    std::vector<TMyFile> files_;
    TProjectLevelsModel model_;
    TScriptedBoxes boxes_;
};

TEST_F(ProjectLevelsTest, RowsShowNumbersLevelsAndKeyChecks) {
    // Row numbers start at 1 and the folder name comes from the path. Level keys 0 to 4 pass, 5
    // becomes 0, and control keys such as CR pass unchanged.
    ASSERT_EQ(model_.Rows().size(), 2u);
    const TProjectLevelRow& row = model_.Rows()[0];
    EXPECT_EQ((QStringList{row[colN], row[colFolderName], row[colProjectName], row[colProjectID],
                           row[colProjectLevel], row[colComments]}),
              (QStringList{"1", "Boiler", "Boiler", "7", "2", ""}));
    EXPECT_EQ(model_.Rows()[1][colComments], kLevelNotValidComment);
    EXPECT_FALSE(model_.FolderColumnVisible());
    EXPECT_EQ(TProjectLevelsModel::EditMask(colProjectID), "99990");
    EXPECT_EQ(TProjectLevelsModel::EditMask(colProjectLevel), "0");
    EXPECT_FALSE(TProjectLevelsModel::ColumnEditable(colProjectName));
    EXPECT_EQ(TProjectLevelsModel::ProjectLevelKey(u'4'), u'4');
    EXPECT_EQ(TProjectLevelsModel::ProjectLevelKey(u'5'), u'0');
    EXPECT_EQ(TProjectLevelsModel::ProjectLevelKey(u'\r'), u'\r');
}

TEST_F(ProjectLevelsTest, CellColours) {
    // An unchanged valid level is Normal and a row whose key fails is Red. A changed level turns
    // Lime, or White when the third argument is true. Level 7 is out of range and turns Red.
    EXPECT_EQ(model_.CellColour(0, colProjectLevel, false), Colour::Normal);
    EXPECT_EQ(model_.CellColour(1, colProjectLevel, false), Colour::Red);  // key not valid
    model_.SetCell(0, colProjectLevel, "3");
    EXPECT_EQ(model_.Rows()[0][colComments], kChangedComment);
    EXPECT_EQ(model_.CellColour(0, colProjectLevel, false), Colour::Lime);
    EXPECT_EQ(model_.CellColour(0, colProjectLevel, true), Colour::White);
    model_.SetCell(0, colProjectLevel, "7");
    EXPECT_EQ(model_.CellColour(0, colProjectLevel, false), Colour::Red);
    model_.SetCell(0, colProjectID, "8");
    // A duplicate ProjectID marks both rows red. A 0 is red on its own row and clears the
    // duplicate on the other.
    EXPECT_EQ(model_.CellColour(0, colProjectID, false), Colour::Red);  // both rows say 8
    EXPECT_EQ(model_.CellColour(1, colProjectID, false), Colour::Red);
    model_.SetCell(0, colProjectID, "0");
    EXPECT_EQ(model_.CellColour(0, colProjectID, false), Colour::Red);
    EXPECT_EQ(model_.CellColour(1, colProjectID, false), Colour::Normal);
}

TEST_F(ProjectLevelsTest, ApplyRefusesInvalidRowsAndWritesChangedOnes) {
    // The open project's path is given in lower case, and the later checks on open show that it
    // still matches the Boiler row.
    TOpenProjectLevel open{P("Boiler/Projects/Boiler.xml").toLower(), 2, 7};
    // "08" is the number 8, so the row duplicates the renamed project's ID and the whole apply is
    // refused with the file untouched.
    model_.SetCell(0, colProjectID, "08");  // the same number as row 2
    EXPECT_FALSE(model_.ApplyChanges(open));
    EXPECT_EQ(boxes_.Shown, QStringList{"Some projects has invalid ProjectLevel or ProjectID value! Data is not saved."});
    EXPECT_EQ(ReadProjectLevelInfo(P("Boiler/Projects/Boiler.xml")).Info.ProjectID, 7);

    boxes_.Shown.clear();
    TraceCollector traces;
    model_.SetCell(0, colProjectID, "17");
    model_.SetCell(0, colProjectLevel, "3");
    int progressCalls = 0;
    // The progress callback is counted only when it reports 2 rows; it is expected twice, once for
    // each row.
    ASSERT_TRUE(model_.ApplyChanges(open, [&](int, int rows) { progressCalls += rows == 2; }));
    EXPECT_EQ(progressCalls, 2);
    EXPECT_TRUE(boxes_.Shown.isEmpty());
    EXPECT_EQ(traces.Lines, (QStringList{"ProjectLevels: Changed level for Boiler.xml from 2 to 3",
                                         "ProjectLevels: Changed ProjectID for Boiler.xml from 7 to 17"}));
    // Because the open project's row changed, its level and ID are updated in place.
    EXPECT_EQ(open.ProjectLevel, 3);
    EXPECT_EQ(open.ProjectID, 17);
    // The renamed project keeps level and number and gets a key that checks.
    for (const char* file : {"Boiler/Projects/Boiler.xml", "Boiler/Projects/Renamed.xml"}) {
        const TProjectLevelRead read = ReadProjectLevelInfo(P(file));
        EXPECT_TRUE(CheckProjectEncryptKey(P(file), read.Info.EncryptKey, read.Info.ProjectLevel, read.Info.ProjectID))
            << file;
    }
    // Applying gives the renamed project a key that checks for its new path, while its ID 8 stays.
    EXPECT_EQ(ReadProjectLevelInfo(P("Boiler/Projects/Renamed.xml")).Info.ProjectID, 8);
}

TEST(OldProjectLevels, DigitsAreEncipheredAndBadLinesDropped) {
    TIniFile ini;
    // The last entry is already enciphered. Among the rest, Demo=3 holds a valid digit, Seven=7 is
    // out of range, Twelve=12 is not a single digit and the junk line has no '='.
    ini.LoadFromText("[ProjectLevel]\nDemo=3\nSeven=7\nTwelve=12\njunk line\n"
                     "Done=" + SymmEncrypt96("ab2cd") + "\n[General]\nGridSize=8\n");
    TraceCollector traces;
    EncryptProjectLevelEntries(ini);
    const QStringList keys = ini.ReadSection(kProjectLevelSection);
    // Three keys remain: the enciphered Demo, Twelve left as it is, and Done. Seven and the junk
    // line are deleted.
    EXPECT_EQ(keys.size(), 3);
    EXPECT_TRUE(keys.contains("Twelve"));
    EXPECT_TRUE(keys.contains("Done"));
    const QString cipher = ini.ReadString(kProjectLevelSection, SymmEncrypt96("Demo"));
    const QString plain = SymmDecrypt96(cipher);
    // Only the length and the digit at index 2 of the deciphered value are checked.
    ASSERT_EQ(plain.size(), 5);
    EXPECT_EQ(plain[2], u'3');
    // Sections other than the project-level one are left untouched.
    EXPECT_EQ(ini.ReadString("General", "GridSize"), "8");
    EXPECT_EQ(traces.Lines, (QStringList{"Encrypt [ProjectList]: Demo=3",
                                         "Delete bad line from the ini file in [ProjectList]: Seven=7",
                                         "Delete bad line from the ini file in [ProjectList]: junk line"}));
}

}  // namespace
}  // namespace orvane

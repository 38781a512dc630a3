/*
 * Builds the project list from a temporary program folder with project files in device folders. It
 * checks which projects a user level sees, their order and selector texts, how zero and duplicate
 * project numbers are renumbered, and that renumbered files are given matching keys. The fixture
 * writes the files in SetUp, and BuildProjectList reads them through a request and a shared
 * TProjectListState. ReadProjectLevelInfo and CheckProjectEncryptKey then read the results back
 * from disk. Smaller tests cover selector texts, finding the loaded project's selector index, and
 * the record made for one file.
 */
#include "project/ProjectKey.h"
#include "project/ProjectLevelFile.h"
#include "project/ProjectList.h"
#include "SettingsTestSupport.h"

#include <QDir>

namespace orvane {
namespace {

using test::ReadFile;
using test::TScriptedBoxes;
using test::WriteFile;

// A project file with just its level header; `key` "valid" makes the right key.
void WriteProject(const QString& path, int level, int id, const QString& key = "valid") {
    // WriteFile opens the file for writing and asserts on failure, so the parent folders have to
    // exist first.
    QDir().mkpath(QFileInfo(path).absolutePath());
    // The key is made from the full path, the level and the number, so a key built for another
    // name, as for Renamed.xml below, fails the check for this file.
    const QString keyText = key == "valid" ? MakeProjectEncryptKey(path, level, id) : key;
    WriteFile(path, QStringLiteral("<?xml version=\"1.0\"?>\n<Project><ProjectSettings><ProjectLevel>%1</ProjectLevel>"
                                   "<ProjectID>%2</ProjectID><ProjectEncryptKey>%3</ProjectEncryptKey>"
                                   "</ProjectSettings><WatchSection/></Project>\n")
                        .arg(level)
                        .arg(id)
                        .arg(keyText)
                        .toUtf8());
}

class ProjectListTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Two device folders (their list files lie in <folder>/ListFiles) and a project
        // elsewhere below the program folder that only counts for numbering.
        WriteProject(P("Boiler/Projects/Service.xml"), 1, 0);
        WriteProject(P("Boiler/Projects/Expert.xml"), 2, 5);
        WriteProject(P("Boiler/Projects/Copy.xml"), 0, 5);
        // Level 0 and number 3 are written correctly, but the key was made for "Original.xml", so
        // it does not match this file's own path.
        WriteProject(P("Boiler/Projects/Renamed.xml"), 0, 3, MakeProjectEncryptKey("Original.xml", 0, 3));
        WriteProject(P("Heater/Projects/Basic.xml"), 0, 0);
        WriteProject(P("Archive/Projects/Old.xml"), 0, 9);
        // Neither file has ProjectSettings directly under a Project root, so both must stay as
        // they are although each holds number 0.
        WriteFile(P("Boiler/Projects/notes.xml"), "<Notes><ProjectID>0</ProjectID></Notes>\n");
        WriteFile(P("Boiler/Projects/other.xml"),
                  "<Other><ProjectSettings><ProjectID>0</ProjectID></ProjectSettings></Other>\n");
    }
    QString P(const QString& relative) const { return dir_.filePath(relative); }
    TProjectListRequest Request(int userLevel) const {
        TProjectListRequest request;
        request.ProgramDir = dir_.path();
        // Boiler is listed twice, yet the expected lists hold each Boiler file once. Archive is
        // not listed, so its project only takes part in numbering.
        request.DeviceParentDirs = {P("Boiler"), P("Heater"), P("Boiler")};
        request.UserLevel = userLevel;
        return request;
    }
    static QStringList Names(const TProjectList& list) {
        QStringList names;
        for (const TMyFile& file : list.ProjectsFiles)
            names.append(file.ParentDirName + "/" + file.FileName);
        return names;
    }

    QTemporaryDir dir_;
    TScriptedBoxes boxes_;
    // Kept across BuildProjectList calls within one test; the first test relies on it so that the
    // invalid-key question is not asked again on the second build.
    TProjectListState state_;
};

TEST_F(ProjectListTest, RepairsNumbersAndFiltersByLevelAndKey) {
    const QByteArray notes = ReadFile(P("Boiler/Projects/notes.xml"));
    const QByteArray other = ReadFile(P("Boiler/Projects/other.xml"));
    // This question has buttons other than OK, so it must be scripted; the destructor of boxes_
    // fails the test if the answer is left unused.
    boxes_.Expect("ProjectLevel from file Renamed.xml not valid or not encrypted. The screen will turned off.", mrOk);
    const TProjectList list = BuildProjectList(Request(1), state_);

    // Heater before Boiler (grouping name descending), then file names ascending.
    EXPECT_EQ(Names(list), (QStringList{"Heater/Basic.xml", "Boiler/Copy.xml", "Boiler/Service.xml"}));
    // Each text is the F key, the device folder name and the file name without ".xml".
    EXPECT_EQ(list.SelectorTexts, (QStringList{"F1 - Heater - Basic", "F2 - Boiler - Copy", "F3 - Boiler - Service"}));
    // Numbers 0 and the later of two 5s get new ones above the highest anywhere (9).
    struct {
        const char* file;
        int id;
        bool keyValid;
    } rows[] = {
        {"Heater/Projects/Basic.xml", 10, true},   {"Boiler/Projects/Copy.xml", 5, true},
        {"Boiler/Projects/Expert.xml", 11, true},  {"Boiler/Projects/Renamed.xml", 3, false},
        {"Boiler/Projects/Service.xml", 12, true}, {"Archive/Projects/Old.xml", 9, true},
    };
    // The highest number anywhere is 9 (Archive/Old), so new numbers start at 10 in list order.
    // Heater/Basic goes from 0 to 10, Boiler/Copy keeps the first 5, Boiler/Expert's second 5
    // becomes 11, and Boiler/Service goes from 0 to 12. The renumbered files get keys that check,
    // while Renamed.xml keeps number 3 and its failing key.
    for (const auto& row : rows) {
        const TProjectLevelRead read = ReadProjectLevelInfo(P(row.file));
        EXPECT_EQ(read.Info.ProjectID, row.id) << row.file;
        EXPECT_EQ(CheckProjectEncryptKey(P(row.file), read.Info.EncryptKey, read.Info.ProjectLevel,
                                         read.Info.ProjectID),
                  row.keyValid)
            << row.file;
    }
    // Compared byte for byte with the content read before the build.
    EXPECT_EQ(ReadFile(P("Boiler/Projects/notes.xml")), notes);
    EXPECT_EQ(ReadFile(P("Boiler/Projects/other.xml")), other);

    // The message came once in this run; level 4 sees the project with the invalid key.
    const TProjectList expert = BuildProjectList(Request(4), state_);
    // Level 4 also sees Expert.xml (level 2) and Renamed.xml with its failing key, neither of
    // which level 1 saw.
    EXPECT_EQ(Names(expert), (QStringList{"Heater/Basic.xml", "Boiler/Copy.xml", "Boiler/Expert.xml",
                                          "Boiler/Renamed.xml", "Boiler/Service.xml"}));
}

TEST_F(ProjectListTest, IgnoreSuppressesTheMessageAndLevelFourIsToldWhereToMendIt) {
    // Written at level 4 with a key made for another path and for level 0, so the key check fails
    // for this file.
    WriteProject(P("Heater/Projects/Tampered.xml"), 4, 20, MakeProjectEncryptKey("Tampered.xml", 0, 20));
    boxes_.Expect("Please correct project levels in menu Advanced -> Edit ProjectLevels.", mrIgnore);
    TProjectListRequest request = Request(4);
    request.EditorMode = true;  // every project below the program folder
    const TProjectList list = BuildProjectList(request, state_);
    // Basic, Tampered, Copy, Expert, Renamed, Service and Archive/Old: the Archive project counts
    // here although its folder is not a device folder.
    EXPECT_EQ(list.ProjectsFiles.size(), 7u);
    EXPECT_EQ(list.SelectorTexts[0], "F1 - Heater - Basic");
}

TEST(ProjectSelector, TextsAndSelection) {
    std::vector<TMyFile> files;
    // P0 to P4 lie in group A and P5 to P8 in group B; each entry gives the flag, file name, full
    // path, folder and folder name.
    for (int i = 0; i < 9; ++i)
        files.push_back({true, QString("P%1.xml").arg(i), QString("/d/%1/Projects/P%2.xml").arg(i < 5 ? "A" : "B").arg(i),
                         QString("/d/%1").arg(i < 5 ? "A" : "B"), i < 5 ? "A" : "B"});
    const QStringList texts = ProjectSelectorTexts(files);
    EXPECT_EQ(texts[0], "F1 - A - P0");
    EXPECT_EQ(texts[7], "F8 - B - P7");
    // Only the first eight texts get an F key, so the ninth starts with its group.
    EXPECT_EQ(texts[8], "B - P8");
    // With a single file the group part is left out.
    EXPECT_EQ(ProjectSelectorTexts({files[0]}), QStringList{"F1 - P0"});

    struct {
        TMyFile loaded;
        int expected;
    } rows[] = {
        {{true, "P3.xml", "/d/A/Projects/P3.xml", "", ""}, 3},
        {{false, "P6.xml", "", "", "B"}, 6},
        {{false, "P6.xml", "", "", "C"}, 6},   // a name contained in the loaded one's
        {{false, "XP7.xml", "", "", "Z"}, 7},
        {{false, "none.xml", "", "", "A"}, 0},
    };
    // P3 with its path gives 3. P6 in group B is found, and so is P6 in the unknown group C.
    // XP7.xml finds P7.xml because it contains that name. No match at all gives index 0.
    for (const auto& row : rows)
        EXPECT_EQ(ProjectSelectorIndex(files, row.loaded), row.expected) << row.loaded.FileName.toStdString();
    // An empty list gives -1 rather than 0.
    EXPECT_EQ(ProjectSelectorIndex({}, rows[0].loaded), -1);
}

TEST(ProjectFiles, RecordsNameTheFolderTwoLevelsUp) {
    const TMyFile file = ProjectFileRecord("/data/Projects/Test.xml", "/data");
    EXPECT_EQ(file.ParentDir, "/data");
    // The program folder itself is named "main", while a folder below it keeps its own name, as
    // Boiler shows.
    EXPECT_EQ(file.ParentDirName, "main");
    EXPECT_EQ(ProjectFileRecord("/data/Boiler/Projects/Test.xml", "/data").ParentDirName, "Boiler");
}

}  // namespace
}  // namespace orvane

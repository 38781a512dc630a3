/*
 * Tests the project level editor grid on three project XML files written under a temporary
 * directory: two in the Boiler folder and one in Heater. Each file carries a level, an ID and a
 * key from MakeProjectEncryptKey, and one key is made for a different file name. files_ holds the
 * records handed to the form. The tests check cell colours, comments and editability, Apply
 * refusing duplicate IDs and then writing changed values and keys, and the input masks of the cell
 * editors.
 */
#include "project/ProjectLevelEditForm.h"

#include "FormTestSupport.h"
#include "SettingsTestSupport.h"
#include "project/ProjectKey.h"
#include "project/ProjectLevelFile.h"
#include "project/ProjectList.h"

#include <QDir>
#include <QKeyEvent>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTableWidget>

namespace orvane {
namespace {

using test::Control;

const QColor kRed(Qt::red);
const QColor kLime(0, 255, 0);

class ProjectLevelEditFormTest : public ::testing::Test {
protected:
    void SetUp() override {
        testing::UiApplication();
        // Row order follows these calls: Boiler, Renamed, Heater; the first is the project the
        // colour test treats as open.
        AddProject("Boiler/Projects/Boiler.xml", 2, 7, "Boiler.xml");
        AddProject("Boiler/Projects/Renamed.xml", 1, 8, "Original.xml");  // its key no longer fits
        AddProject("Heater/Projects/Heater.xml", 0, 9, "Heater.xml");
    }
    // The key is made from keyedName, level and id, so a file whose name differs from keyedName
    // carries a key that fails its check. mkpath makes the subfolders first, since the temporary
    // directory starts empty.
    void AddProject(const QString& relative, int level, int id, const QString& keyedName) {
        const QString path = dir_.filePath(relative);
        QDir().mkpath(QFileInfo(path).absolutePath());
        test::WriteFile(
            path,
            QStringLiteral("<Project><ProjectSettings><ProjectLevel>%1</ProjectLevel><ProjectID>%2"
                           "</ProjectID><ProjectEncryptKey>%3</ProjectEncryptKey>"
                           "</ProjectSettings></Project>")
                .arg(level)
                .arg(id)
                .arg(MakeProjectEncryptKey(keyedName, level, id))
                .toUtf8());
        files_.push_back(ProjectFileRecord(path, dir_.path()));
    }
    // Reads a cell's brush colour; whether a cell was painted at all is told by Painted, which
    // checks the brush style instead.
    static QColor Background(QTableWidget& grid, int row, int column) {
        return grid.item(row, column)->background().color();
    }
    static bool Painted(QTableWidget& grid, int row, int column) {
        return grid.item(row, column)->background().style() != Qt::NoBrush;
    }

    QTemporaryDir dir_;
    std::vector<TMyFile> files_;
    test::TScriptedBoxes boxes_;
};

TEST_F(ProjectLevelEditFormTest, CellColoursFollowKeysEditsAndDuplicates) {
    TOpenProjectLevel open{files_[0].Path, 2, 7};
    ProjectLevelEditForm form(files_, open);
    form.show();
    auto& grid = Control<QTableWidget>(form, "StringGridProjects");
    ASSERT_EQ(grid.rowCount(), 3);
    EXPECT_FALSE(grid.isColumnHidden(colFolderName));  // two folders
    EXPECT_TRUE(grid.isColumnHidden(colPath));
    // Row 1's key was made for another file name, so it opens marked not valid with a red level.
    EXPECT_EQ(grid.item(1, colComments)->text(), kLevelNotValidComment);
    EXPECT_EQ(Background(grid, 1, colProjectLevel), kRed);
    EXPECT_FALSE(grid.item(0, colProjectName)->flags() & Qt::ItemIsEditable);

    grid.setCurrentCell(1, colProjectID);  // the cursor away from the edited cells
    grid.item(0, colProjectLevel)->setText("3");
    EXPECT_EQ(grid.item(0, colComments)->text(), kChangedComment);
    EXPECT_EQ(Background(grid, 0, colProjectLevel), kLime);
    // Row 2 now has ID 7 like row 0, so both rows are expected to turn red.
    grid.item(2, colProjectID)->setText("7");
    EXPECT_EQ(Background(grid, 0, colProjectID), kRed);
    EXPECT_EQ(Background(grid, 2, colProjectID), kRed);
    EXPECT_EQ(Background(grid, 1, colProjectID), QColor(Qt::white));  // under the cursor
    EXPECT_FALSE(Painted(grid, 1, colProjectName));
    testing::SaveScreenshot(form, "settings-project-levels");

    // Two rows with one number: nothing is written and the window stays.
    Control<QPushButton>(form, "ButtonApply").click();
    // The duplicate IDs block Apply: one message, the form stays open, and row 2's file still
    // holds ID 9.
    EXPECT_EQ(boxes_.Shown,
              QStringList{
                  "Some projects has invalid ProjectLevel or ProjectID value! Data is not saved."});
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(ReadProjectLevelInfo(files_[2].Path).Info.ProjectID, 9);

    grid.item(2, colProjectID)->setText("12");
    Control<QPushButton>(form, "ButtonApply").click();
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(form.result(), QDialog::Accepted);
    // Row 0 is the open project, so its new level 3 is written back into open.
    EXPECT_EQ(open.ProjectLevel, 3);
    EXPECT_EQ(ReadProjectLevelInfo(files_[2].Path).Info.ProjectID, 12);
    const TProjectLevelRead renamed = ReadProjectLevelInfo(files_[1].Path);
    // After Apply, the renamed file's key passes the check for its level 1 and ID 8, which it
    // failed at opening.
    EXPECT_TRUE(CheckProjectEncryptKey(files_[1].Path, renamed.Info.EncryptKey, 1, 8));
    EXPECT_FALSE(Control<QProgressBar>(form, "ProgressBar").isVisible());
}

// Opens the level and ID cell editors and checks their input masks. After the key 7, the level
// editor is expected to still read "0". Moving the cursor off commits that "0" over row 0's level
// of 2, marking the row changed.
TEST_F(ProjectLevelEditFormTest, TheLevelEditorTakesOnlyLevelsAndTheNumberEditorFiveDigits) {
    TOpenProjectLevel open;
    ProjectLevelEditForm form(files_, open);
    form.show();
    auto& grid = Control<QTableWidget>(form, "StringGridProjects");
    grid.setCurrentCell(0, colProjectLevel);
    grid.editItem(grid.item(0, colProjectLevel));
    auto* level =
        qobject_cast<QLineEdit*>(grid.indexWidget(grid.model()->index(0, colProjectLevel)));
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(level->inputMask(), "0");
    QKeyEvent seven(QEvent::KeyPress, Qt::Key_7, Qt::NoModifier, QStringLiteral("7"));
    QApplication::sendEvent(level, &seven);
    EXPECT_EQ(level->text(), "0");
    grid.setCurrentCell(0, colProjectID);  // commits the level
    EXPECT_EQ(grid.item(0, colProjectLevel)->text(), "0");
    EXPECT_EQ(grid.item(0, colComments)->text(), kChangedComment);
    grid.editItem(grid.item(0, colProjectID));
    auto* number = qobject_cast<QLineEdit*>(grid.indexWidget(grid.model()->index(0, colProjectID)));
    ASSERT_NE(number, nullptr);
    EXPECT_EQ(number->inputMask(), "99990");
}

}  // namespace
}  // namespace orvane

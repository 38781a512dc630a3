// The project-level window's logic: one row per listed project with its number and
// level, the edit masks and keys, the cell colours, the check before applying and the
// writing of new levels, numbers and keys into the project files.
#pragma once

#include "platform/FileSearch.h"

#include <QString>
#include <QStringList>
#include <array>
#include <functional>
#include <vector>

namespace orvane {

enum TProjectLevelColumn : int {
    colN,
    colFolderName,
    colProjectName,
    colProjectID,
    colProjectLevel,
    colComments,
    colPath,  // hidden
    kProjectLevelColumnCount
};

using TProjectLevelRow = std::array<QString, kProjectLevelColumnCount>;

enum class TProjectLevelCellColour { Normal, Red, Lime, White };

inline const QString kLevelNotValidComment = QStringLiteral("level not valid or encrypted");
inline const QString kChangedComment = QStringLiteral("changed");

// The open project, whose level and number follow an applied row.
struct TOpenProjectLevel {
    QString Path;
    int ProjectLevel = 0;
    int ProjectID = 0;
};

class TProjectLevelsModel {
public:
    static QStringList ColumnTitles();
    // Only the number and level columns are edited, through these masks.
    static bool ColumnEditable(int column);
    static QString EditMask(int column);  // "99990", "0", or empty
    // A key typed into the level column: Enter and "0"-"4" pass, any other becomes "0".
    static QChar ProjectLevelKey(QChar key);

    // One row per project, numbered from 1, with its number, level and key check.
    void FormShow(const std::vector<TMyFile>& projectsFiles);
    // The folder column is shown for projects of two folders or more.
    bool FolderColumnVisible() const;
    // An edit; the row's comment becomes "changed".
    void SetCell(int row, int column, const QString& text);
    TProjectLevelCellColour CellColour(int row, int column, bool underCursor) const;

    // "Apply changes + close": false (and the window stays open) when a row fails the
    // check or a file cannot be written. `progress` gets the row being applied.
    bool ApplyChanges(TOpenProjectLevel& openProject, const std::function<void(int row, int rows)>& progress = {});
    // The window cannot be closed while applying.
    bool Applying() const { return applying_; }

    const std::vector<TProjectLevelRow>& Rows() const { return rows_; }

private:
    bool RowsValid() const;
    bool ApplyRow(const TProjectLevelRow& row, TOpenProjectLevel& openProject);
    bool IdUsedByAnotherRow(int row) const;

    std::vector<TProjectLevelRow> rows_;
    bool applying_ = false;
};

}  // namespace orvane

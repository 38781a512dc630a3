/*
 * Holds the rows of the project-level table as text and decides from that text what the editor
 * window shows and writes. FormShow builds one row per project file from its stored values and the
 * result of its key check. SetCell accepts edits to the number and level only and marks the row
 * changed. CellColour and RowsValid judge the text, comparing numbers across rows as integers.
 * ApplyChanges refuses while any named row is invalid, then rewrites each file whose values or key
 * differ and keeps the open project's level and number in step.
 */
#include "project/ProjectLevels.h"

#include "platform/DebugTrace.h"
#include "platform/MessageBoxes.h"
#include "project/ProjectKey.h"
#include "project/ProjectLevelFile.h"

#include <QFileInfo>
#include <QSet>

namespace orvane {

namespace {

bool IsLevelText(const QString& text) {
    return text.size() == 1 && text[0] >= u'0' && text[0] <= u'4';
}

bool IsEmptyId(const QString& text) {
    // An empty cell or a lone "-" both count as no number.
    return text.isEmpty() || text == u"-";
}

bool IsDecimal(const QString& text) {
    bool ok = false;
    text.toInt(&ok, 10);
    return ok;
}

// "07" and "7" are the same number.
bool SameId(const QString& a, const QString& b) {
    bool aOk = false;
    bool bOk = false;
    const int aNumber = a.toInt(&aOk, 10);
    const int bNumber = b.toInt(&bOk, 10);
    // When either text is not a number, the texts are compared as they are, so "abc" matches only
    // "abc".
    return aOk && bOk ? aNumber == bNumber : a == b;
}

QString Cell(const TProjectLevelRow& row, int column) {
    return row[static_cast<std::size_t>(column)].trimmed();
}

// The number a row stands for: 0 for none, unreadable or negative.
int RowNumber(const TProjectLevelRow& row) {
    const QString text = Cell(row, colProjectID);
    if (IsEmptyId(text))
        return 0;
    bool ok = false;
    const int number = text.toInt(&ok, 10);
    if (!ok) {
        // A number that will not parse is reported to the user and then treated as 0.
        MessageBoxes().ShowMessage(QStringLiteral("Bad ProjectID value for ") + Cell(row, colProjectName),
                                   mtError, mbOK);
        return 0;
    }
    return std::max(number, 0);
}

void TraceChange(const char* what, const QString& name, int from, int to) {
    DebugTrace(QStringLiteral("ProjectLevels: Changed %1 for %2.xml from %3 to %4")
                   .arg(QString::fromLatin1(what), name)
                   .arg(from)
                   .arg(to));
}

}  // namespace

QStringList TProjectLevelsModel::ColumnTitles() {
    return {QStringLiteral("N"),          QStringLiteral("Folder name"),   QStringLiteral("Project name"),
            QStringLiteral("Project ID"), QStringLiteral("Project Level"), QStringLiteral("Comments"),
            QStringLiteral("Path")};
}

bool TProjectLevelsModel::ColumnEditable(int column) {
    return column == colProjectID || column == colProjectLevel;
}

QString TProjectLevelsModel::EditMask(int column) {
    // In Qt masks, 9 is an optional digit and 0 a required one, so the number takes one to five
    // digits and the level exactly one.
    if (column == colProjectID)
        return QStringLiteral("99990");
    if (column == colProjectLevel)
        return QStringLiteral("0");
    return QString();
}

QChar TProjectLevelsModel::ProjectLevelKey(QChar key) {
    // Enter keys pass through unchanged so that an edit can still be finished.
    if (key == u'\r' || key == u'\n' || (key >= u'0' && key <= u'4'))
        return key;
    return u'0';
}

void TProjectLevelsModel::FormShow(const std::vector<TMyFile>& projectsFiles) {
    rows_.clear();
    for (const TMyFile& file : projectsFiles) {
        const TProjectLevelRead read = ReadProjectLevelInfo(file.Path);
        const TProjectLevelInfo& info = read.Info;
        TProjectLevelRow row;
        row[colN] = QString::number(rows_.size() + 1);
        row[colFolderName] = file.ParentDirName;
        // The last four characters of the file name, its extension, are dropped.
        row[colProjectName] = file.FileName.left(file.FileName.size() - 4);
        row[colProjectID] = QString::number(info.ProjectID);
        // An unreadable file shows level -1, which fails IsLevelText and is drawn red.
        row[colProjectLevel] = QString::number(info.ProjectLevel);
        // The key is checked against the values just read; a mismatch, or a file whose values
        // could not be read, marks the row with kLevelNotValidComment.
        const bool valid = read.Read && CheckProjectEncryptKey(file.Path, info.EncryptKey, info.ProjectLevel,
                                                               info.ProjectID);
        row[colComments] = valid ? QString() : kLevelNotValidComment;
        row[colPath] = file.Path;
        rows_.push_back(row);
    }
}

bool TProjectLevelsModel::FolderColumnVisible() const {
    QSet<QString> folders;
    for (const TProjectLevelRow& row : rows_)
        folders.insert(QFileInfo(row[colPath]).absolutePath());
    // Paths are reduced to their folders, and the column is shown only when at least two distinct
    // folders remain.
    return folders.size() >= 2;
}

void TProjectLevelsModel::SetCell(int row, int column, const QString& text) {
    if (row < 0 || row >= static_cast<int>(rows_.size()) || !ColumnEditable(column))
        return;
    TProjectLevelRow& cells = rows_[static_cast<std::size_t>(row)];
    cells[static_cast<std::size_t>(column)] = text;
    // Any accepted edit sets the changed comment, even one that types back the old value, and it
    // replaces a not-valid comment, so the level cell turns from red to lime.
    cells[colComments] = kChangedComment;
}

bool TProjectLevelsModel::IdUsedByAnotherRow(int row) const {
    const QString id = Cell(rows_[static_cast<std::size_t>(row)], colProjectID);
    // An empty number never counts as a duplicate, so several rows may leave it empty.
    if (IsEmptyId(id))
        return false;
    for (std::size_t other = 0; other < rows_.size(); ++other)
        if (static_cast<int>(other) != row && SameId(Cell(rows_[other], colProjectID), id))
            return true;
    return false;
}

TProjectLevelCellColour TProjectLevelsModel::CellColour(int row, int column, bool underCursor) const {
    if (underCursor)
        return TProjectLevelCellColour::White;
    if (row < 0 || row >= static_cast<int>(rows_.size()))
        return TProjectLevelCellColour::Normal;
    const TProjectLevelRow& cells = rows_[static_cast<std::size_t>(row)];
    if (column == colProjectID) {
        // The number cell is red when its text is exactly "0" or when another row holds the same
        // integer; "07" and "7" clash.
        const bool red = Cell(cells, colProjectID) == u"0" || IdUsedByAnotherRow(row);
        return red ? TProjectLevelCellColour::Red : TProjectLevelCellColour::Normal;
    }
    if (column == colProjectLevel) {
        const QString comment = cells[colComments];
        // The level cell is red when its text is not one digit 0-4, or when the comment contains
        // "xml" or the not-valid comment; it is lime only when the comment is exactly the changed
        // comment.
        if (!IsLevelText(Cell(cells, colProjectLevel)) || comment.contains(u"xml") ||
            comment.contains(kLevelNotValidComment))
            return TProjectLevelCellColour::Red;
        if (comment == kChangedComment)
            return TProjectLevelCellColour::Lime;
    }
    return TProjectLevelCellColour::Normal;
}

bool TProjectLevelsModel::RowsValid() const {
    for (std::size_t i = 0; i < rows_.size(); ++i) {
        const TProjectLevelRow& row = rows_[i];
        // Rows with no project name are skipped here and in ApplyChanges alike.
        if (Cell(row, colProjectName).isEmpty())
            continue;
        const QString id = Cell(row, colProjectID);
        // A number must be empty, or decimal and unique; the level must be one digit 0-4.
        const bool idValid = IsEmptyId(id) || (IsDecimal(id) && !IdUsedByAnotherRow(static_cast<int>(i)));
        if (!idValid || !IsLevelText(Cell(row, colProjectLevel)))
            return false;
    }
    return true;
}

bool TProjectLevelsModel::ApplyRow(const TProjectLevelRow& row, TOpenProjectLevel& openProject) {
    const QString name = Cell(row, colProjectName);
    // The level is a single digit 0-4 here, because ApplyChanges passes only rows that satisfy
    // IsLevelText.
    const int level = Cell(row, colProjectLevel).toInt();
    const int number = RowNumber(row);
    const QString path = row[colPath];
    // A row whose file no longer exists writes nothing, but it can still update the open project's
    // values below.
    if (QFileInfo(path).isFile()) {
        const TProjectLevelRead read = ReadProjectLevelInfo(path);
        const TProjectLevelInfo& old = read.Info;
        const bool keyValid = read.Read && CheckProjectEncryptKey(path, old.EncryptKey, old.ProjectLevel, old.ProjectID);
        // The file is rewritten when either value differs or its stored key does not check, and a
        // fresh key is made for the new values. A file with unchanged values and a valid key is
        // left alone.
        if (old.ProjectLevel != level || old.ProjectID != number || !keyValid) {
            if (!WriteProjectLevelInfo(path, level, MakeProjectEncryptKey(path, level, number), number))
                return false;
            if (old.ProjectLevel != level)
                TraceChange("level", name, old.ProjectLevel, level);
            if (old.ProjectID != number)
                TraceChange("ProjectID", name, old.ProjectID, number);
        }
    }
    // Paths are compared without regard to letter case.
    if (path.toUpper() == openProject.Path.toUpper()) {
        openProject.ProjectLevel = level;
        openProject.ProjectID = number;
    }
    return true;
}

bool TProjectLevelsModel::ApplyChanges(TOpenProjectLevel& openProject,
                                       const std::function<void(int row, int rows)>& progress) {
    // Nothing is written unless every named row is valid.
    if (!RowsValid()) {
        ShowErrorModal(QStringLiteral("Some projects has invalid ProjectLevel or ProjectID value! Data is not saved."));
        return false;
    }
    applying_ = true;
    bool written = true;
    // The loop stops at the first failed write, and rows written before it stay written.
    for (std::size_t i = 0; i < rows_.size() && written; ++i) {
        // Progress is reported before each row is processed, so the last report names the last
        // row.
        if (progress)
            progress(static_cast<int>(i), static_cast<int>(rows_.size()));
        const TProjectLevelRow& row = rows_[i];
        if (!Cell(row, colProjectName).isEmpty() && IsLevelText(Cell(row, colProjectLevel)))
            written = ApplyRow(row, openProject);
    }
    // applying_ is cleared before the error box, so the window can be closed once the message has
    // been dismissed.
    applying_ = false;
    if (!written)
        ShowErrorModal(QStringLiteral("Fail saving changes into ini"));
    return written;
}

}  // namespace orvane

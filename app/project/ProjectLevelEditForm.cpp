/*
 * Shows a TProjectLevelsModel in a table and keeps the two in step. The constructor loads the
 * model from the project list, and FillGrid copies the model's rows into fresh items. Each user
 * edit goes through CellEdited into the model, and RefreshCells then pulls the comment column and
 * every cell's colour back out of it. The cursor is held on the number and level columns, where an
 * input mask and a key filter shape what can be typed. Apply runs the model's ApplyChanges with a
 * progress callback, and the dialog closes only when that call succeeds.
 */
#include "project/ProjectLevelEditForm.h"

#include "project/CentredWindow.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QVBoxLayout>
#include <QWheelEvent>

namespace orvane {

namespace {

QBrush CellBrush(TProjectLevelCellColour colour) {
    switch (colour) {
        case TProjectLevelCellColour::Red:
            return QBrush(Qt::red);
        case TProjectLevelCellColour::Lime:
            return QBrush(QColor(0, 255, 0));
        case TProjectLevelCellColour::White:
            return QBrush(Qt::white);
        case TProjectLevelCellColour::Normal:
            break;
    }
    // Normal gives an empty brush, which paints no fill of its own, so the item shows the view's
    // default background.
    return QBrush();
}

// A level typed as any key other than Enter and "0"-"4" becomes "0".
class ProjectLevelKeyFilter : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::KeyPress)
            return false;
        auto* key = static_cast<QKeyEvent*>(event);
        const QString text = key->text();
        // Only a single printable character is judged; Enter, arrow keys and other control keys
        // reach the editor unchanged.
        if (text.size() != 1 || !text[0].isPrint())
            return false;
        const QChar level = TProjectLevelsModel::ProjectLevelKey(text[0]);
        // A digit 0-4 maps to itself and is typed as usual. Any other printable key replaces the
        // whole text with "0" and the event is consumed, so typing "7" leaves "0".
        if (level == text[0])
            return false;
        // The filter is installed only on the QLineEdit made in createEditor, so the watched
        // object is that editor.
        static_cast<QLineEdit*>(watched)->setText(QString(level));
        return true;
    }
};

// The editor of the number and level cells: a line edit with the column's mask.
class ProjectLevelDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&,
                          const QModelIndex& index) const override {
        auto* edit = new QLineEdit(parent);
        edit->setObjectName(QStringLiteral("CellEditor"));
        // The mask comes from the model; columns other than the number and level get an empty
        // mask, which means no mask.
        edit->setInputMask(TProjectLevelsModel::EditMask(index.column()));
        if (index.column() == colProjectLevel)
            edit->installEventFilter(new ProjectLevelKeyFilter(edit));
        return edit;
    }

    // The cells keep the colours the model gives them; the cursor shows as a focus frame
    // on its white cell, not as a highlight.
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        QStyleOptionViewItem plain(option);
        // The selected and hover states are cleared before the base class paints, so the style's
        // highlight cannot cover the colour the model chose.
        plain.state &= ~(QStyle::State_Selected | QStyle::State_MouseOver);
        QStyledItemDelegate::paint(painter, plain, index);
    }
};

}  // namespace

ProjectLevelEditForm::ProjectLevelEditForm(const std::vector<TMyFile>& projectsFiles,
                                           TOpenProjectLevel& openProject, QWidget* parent)
    : QDialog(parent), openProject_(openProject) {
    setObjectName(QStringLiteral("ProjectLevelEditForm"));
    setWindowTitle(QStringLiteral("ProjectLevel edit"));

    // The table starts with no rows; FillGrid adds them once the model has been loaded.
    StringGridProjects_ = new QTableWidget(0, kProjectLevelColumnCount, this);
    StringGridProjects_->setObjectName(QStringLiteral("StringGridProjects"));
    StringGridProjects_->setHorizontalHeaderLabels(TProjectLevelsModel::ColumnTitles());
    StringGridProjects_->verticalHeader()->hide();
    // With no selection there is only the current cell, which RefreshCells paints white.
    StringGridProjects_->setSelectionMode(QAbstractItemView::NoSelection);
    // Per-item scrolling makes one scroll-bar step equal one row, which the wheel filter relies
    // on.
    StringGridProjects_->setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    // AnyKeyPressed lets a typed digit start editing the current cell at once.
    StringGridProjects_->setEditTriggers(
        QAbstractItemView::DoubleClicked | QAbstractItemView::SelectedClicked |
        QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed);
    StringGridProjects_->setItemDelegate(new ProjectLevelDelegate(StringGridProjects_));
    StringGridProjects_->horizontalHeader()->setStretchLastSection(true);
    // The viewport, not the table itself, receives the wheel events, so the filter is installed
    // there.
    StringGridProjects_->viewport()->installEventFilter(this);
    // cellChanged also fires when the program sets text. FillGrid and RefreshCells block signals,
    // so only user edits reach CellEdited.
    connect(StringGridProjects_, &QTableWidget::cellChanged, this,
            &ProjectLevelEditForm::CellEdited);
    connect(StringGridProjects_, &QTableWidget::currentCellChanged, this,
            &ProjectLevelEditForm::CursorMoved);

    ProgressBar_ = new QProgressBar(this);
    ProgressBar_->setObjectName(QStringLiteral("ProgressBar"));
    ProgressBar_->hide();
    ButtonApply_ = new QPushButton(QStringLiteral("Apply changes + close"), this);
    ButtonApply_->setObjectName(QStringLiteral("ButtonApply"));
    // With auto-default off, neither button becomes the default, so Enter pressed to end a cell
    // edit does not also press a button.
    ButtonApply_->setAutoDefault(false);
    ButtonCancel_ = new QPushButton(QStringLiteral("Cancel"), this);
    ButtonCancel_->setObjectName(QStringLiteral("ButtonCancel"));
    ButtonCancel_->setAutoDefault(false);
    connect(ButtonApply_, &QPushButton::clicked, this, &ProjectLevelEditForm::ButtonApplyClick);
    // Cancel goes through the overridden reject, which ignores the request while the model is
    // applying.
    connect(ButtonCancel_, &QPushButton::clicked, this, &ProjectLevelEditForm::reject);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(ProgressBar_, 1);
    buttons->addStretch();
    buttons->addWidget(ButtonApply_);
    buttons->addWidget(ButtonCancel_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(StringGridProjects_);
    layout->addLayout(buttons);
    resize(720, 420);

    // The model reads every listed file's level values here, so FillGrid only has to copy text.
    model_.FormShow(projectsFiles);
    FillGrid();
}

bool ProjectLevelEditForm::Execute(const std::vector<TMyFile>& projectsFiles,
                                   TOpenProjectLevel& openProject, QWidget* parent) {
    ProjectLevelEditForm form(projectsFiles, openProject, parent);
    CentreOnMonitor(form);
    return form.exec() == QDialog::Accepted;
}

void ProjectLevelEditForm::FillGrid() {
    // Signals are blocked so that setting items does not feed cellChanged into CellEdited and mark
    // every row as changed.
    const QSignalBlocker quiet(StringGridProjects_);
    const auto& rows = model_.Rows();
    StringGridProjects_->setRowCount(static_cast<int>(rows.size()));
    for (int row = 0; row < static_cast<int>(rows.size()); ++row)
        for (int column = 0; column < kProjectLevelColumnCount; ++column) {
            auto* item = new QTableWidgetItem(
                rows[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)]);
            Qt::ItemFlags flags = Qt::ItemIsEnabled;
            // Only the number and level columns are selectable and editable; the other columns are
            // display only.
            if (TProjectLevelsModel::ColumnEditable(column))
                flags |= Qt::ItemIsSelectable | Qt::ItemIsEditable;
            item->setFlags(flags);
            StringGridProjects_->setItem(row, column, item);
        }
    // The folder column shows only when the listed projects come from two or more folders. The
    // path column is always hidden but still holds each row's file path.
    StringGridProjects_->setColumnHidden(colFolderName, !model_.FolderColumnVisible());
    StringGridProjects_->setColumnHidden(colPath, true);
    StringGridProjects_->resizeColumnsToContents();
    // The cursor starts on the first row's number cell; with no rows, no current cell is set.
    if (!rows.empty())
        StringGridProjects_->setCurrentCell(0, colProjectID);
    // The first colouring, since FillGrid itself sets only text and flags.
    RefreshCells();
}

void ProjectLevelEditForm::CellEdited(int row, int column) {
    // The model stores the text and marks the row changed. RefreshCells then shows the new comment
    // and recolours every cell, because a duplicate number turns the number cells of both rows
    // red.
    model_.SetCell(row, column, StringGridProjects_->item(row, column)->text());
    RefreshCells();
}

void ProjectLevelEditForm::CursorMoved(int row, int column) {
    // Only the number and level cells take the cursor.
    if (row >= 0 && !TProjectLevelsModel::ColumnEditable(column)) {
        // A column before the number column sends the cursor to the number cell, and any other
        // non-editable column sends it to the level cell. Setting the cell calls this slot again,
        // and that second call does the refresh. A row of -1, when there is no current cell, skips
        // the redirect.
        StringGridProjects_->setCurrentCell(row,
                                            column < colProjectID ? colProjectID : colProjectLevel);
        return;
    }
    RefreshCells();
}

void ProjectLevelEditForm::RefreshCells() {
    const QSignalBlocker quiet(StringGridProjects_);
    const auto& rows = model_.Rows();
    for (int row = 0; row < static_cast<int>(rows.size()); ++row) {
        // After an edit only the comment text can change, so only that column's text is copied
        // back from the model.
        StringGridProjects_->item(row, colComments)
            ->setText(rows[static_cast<std::size_t>(row)][colComments]);
        for (int column = 0; column < kProjectLevelColumnCount; ++column) {
            // Every cell's background is recomputed, because one edit can change colours in other
            // rows. The cell under the cursor is asked for with underCursor true, and the model
            // answers white.
            const bool underCursor = row == StringGridProjects_->currentRow() &&
                                     column == StringGridProjects_->currentColumn();
            StringGridProjects_->item(row, column)
                ->setBackground(CellBrush(model_.CellColour(row, column, underCursor)));
        }
    }
}

bool ProjectLevelEditForm::eventFilter(QObject* watched, QEvent* event) {
    // One row per notch of the mouse wheel.
    if (watched == StringGridProjects_->viewport() && event->type() == QEvent::Wheel) {
        // angleDelta is given in eighths of a degree, and 120 is one standard notch. A delta of
        // 240 moves the bar back two rows, while smaller deltas from fine-grained devices round to
        // zero and scroll nothing.
        const int notches = static_cast<QWheelEvent*>(event)->angleDelta().y() / 120;
        QScrollBar* bar = StringGridProjects_->verticalScrollBar();
        bar->setValue(bar->value() - notches);
        // Returning true stops the table's own wheel handling from scrolling a second time.
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void ProjectLevelEditForm::ButtonApplyClick() {
    SetApplying(true);
    // The callback receives a zero-based row index and the row count, so the bar shows row + 1 of
    // rows; row 2 of 5 shows 3 of 5. The model's Applying flag, which reject checks, is set only
    // for the length of this call.
    const bool applied = model_.ApplyChanges(openProject_, [this](int row, int rows) {
        ProgressBar_->setMaximum(rows);
        ProgressBar_->setValue(row + 1);
    });
    SetApplying(false);
    // On failure the model has already shown its error, and the dialog stays open with the edits
    // intact.
    if (applied)
        accept();
}

void ProjectLevelEditForm::SetApplying(bool applying) {
    // The bar is reset on entry and on exit, so every apply starts from zero.
    ProgressBar_->setValue(0);
    ProgressBar_->setVisible(applying);
    // Both buttons are disabled while files are written, so neither can be pressed again partway
    // through the loop.
    ButtonApply_->setEnabled(!applying);
    ButtonCancel_->setEnabled(!applying);
}

void ProjectLevelEditForm::reject() {
    // Escape and the window's close button also arrive here, so they too are ignored while the
    // model is writing.
    if (!model_.Applying())
        QDialog::reject();
}

}  // namespace orvane

/*
 * A dialog that edits a boiler matrix table in a grid. Each time the window is shown, Fill copies
 * the table (through MatrixGridOf) and the bus address list from the device table into the grid.
 * One shared drop-down floats over the current cell in columns 1 to 4. A user choice in it is
 * written back to its cell by ComboLeft before the drop-down moves on. Save, Save + close and
 * Export first commit that pending choice. Store then converts the grid back into the table with
 * StoreMatrixGrid and calls the save callback only when that reports no error.
 */
#include "maintenance/BoilerMatrixForm.h"

#include "lang/LanguageText.h"
#include "lang/TranslateForm.h"
#include "platform/FileDialogs.h"
#include "platform/MessageBoxes.h"

#include <QComboBox>
#include <QFile>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QSaveFile>
#include <QTableWidget>
#include <QVBoxLayout>

namespace orvane {

namespace {

// Looks up the translated text for a Latin-1 key.
QString Lang(const char* key) { return GetLanguageText(QString::fromLatin1(key)); }

// Sets the object name and returns the same pointer, so a widget can be created, named and used in
// one expression.
template <typename T>
T* Named(T* component, const char* name) {
    component->setObjectName(QLatin1String(name));
    return component;
}

}  // namespace

TBoilerMatrixForm::TBoilerMatrixForm(TMatrixList& matrix, const TDeviceTable& devices,
                                     std::function<void(const QString&)> save, QString projectDir,
                                     QWidget* parent)
    : QDialog(parent), matrix_(matrix), devices_(devices), save_(std::move(save)),
      projectDir_(std::move(projectDir)) {
    setObjectName(QStringLiteral("BoilerMatrixForm"));
    setWindowTitle(QStringLiteral("Boiler Matrix"));
    auto* layout = new QVBoxLayout(this);
    BuildMenu();
    // Column 0 holds the fixed row numbers. Data column c of the table is grid column c + 1, which
    // is why GridCells and SetGridCells subtract 1.
    grid_ = new QTableWidget(kMatrixRows, kMatrixColumns + 1, this);
    grid_->setObjectName(QStringLiteral("StringGridMatrix"));
    grid_->setHorizontalHeaderLabels(MatrixHeader());
    grid_->verticalHeader()->hide();
    grid_->horizontalHeader()->setStretchLastSection(true);
    // Only the first five columns get fixed widths; the last section stretches to fill the rest.
    for (const auto& [column, width] : {std::pair{0, 50}, {1, 80}, {2, 190}, {3, 190}, {4, 190}})
        grid_->setColumnWidth(column, width);
    for (int row = 0; row < kMatrixRows; ++row) {
        auto* number = new QTableWidgetItem(QString::number(row + 1));
        // Enabled but neither selectable nor editable, so the row number cannot be changed;
        // eventFilter also ignores column 0.
        number->setFlags(Qt::ItemIsEnabled);
        grid_->setItem(row, 0, number);
    }
    // Routes the grid's key presses through eventFilter for copy, paste and delete.
    grid_->installEventFilter(this);
    layout->addWidget(grid_);
    // The drop-down is a child of the viewport, so the visualRect used in PlaceCombo is already in
    // its parent's coordinates.
    combo_ = new QComboBox(grid_->viewport());
    combo_->setObjectName(QStringLiteral("ComboBoxSelect"));
    combo_->setEditable(true);
    // Typed text never adds an item to the list; it only becomes the edit text that ComboLeft
    // resolves.
    combo_->setInsertPolicy(QComboBox::NoInsert);
    combo_->hide();
    // Rows are as high as the drop-down, so the drop-down covers its cell exactly.
    grid_->verticalHeader()->setDefaultSectionSize(combo_->sizeHint().height());
    // textEdited fires only for user typing, not for setText, so upper-casing the text here does
    // not re-enter this handler.
    connect(combo_->lineEdit(), &QLineEdit::textEdited, this, [this](const QString& text) {
        comboTouched_ = true;
        combo_->lineEdit()->setText(text.toUpper());
    });
    connect(combo_->lineEdit(), &QLineEdit::editingFinished, this, [this] { ComboLeft(); });
    connect(combo_, &QComboBox::activated, this, [this] {
        comboTouched_ = true;
        ComboLeft();
    });
    // The old cell must be committed before PlaceCombo runs, because PlaceCombo resets the row,
    // column and touched state that ComboLeft needs.
    connect(grid_, &QTableWidget::currentCellChanged, this, [this](int row, int column) {
        ComboLeft();
        PlaceCombo(row, column);
    });
    auto* buttons = new QHBoxLayout;
    auto* deleteRow = new QPushButton(QStringLiteral("Delete row"), this);
    deleteRow->setObjectName(QStringLiteral("ButtonDeleteRow"));
    auto* saveClose = new QPushButton(QStringLiteral("Save + close"), this);
    saveClose->setObjectName(QStringLiteral("ButtonClose"));
    buttons->addWidget(deleteRow);
    buttons->addStretch();
    buttons->addWidget(saveClose);
    layout->addLayout(buttons);
    connect(deleteRow, &QPushButton::clicked, this, [this] { DeleteRowClick(); });
    connect(saveClose, &QPushButton::clicked, this, [this] { ButtonCloseClick(); });
    MarkRuntimeText(*combo_);
    TranslateForm(*this);
    resize(880, 480);
}

void TBoilerMatrixForm::BuildMenu() {
    auto* bar = new QMenuBar(this);
    QMenu* file = Named(bar->addMenu(QStringLiteral("File")), "File1");
    Named(file->addAction(QStringLiteral("Save"), this, [this] { Save1Click(); }), "Save1");
    Named(file->addAction(QStringLiteral("Import"), this, [this] { ImportClick(); }), "Import1");
    Named(file->addAction(QStringLiteral("Export"), this, [this] { ExportClick(); }), "Export1");
    Named(file->addAction(QStringLiteral("Close"), this, [this] { reject(); }), "Close1");
    QMenu* matrix = Named(bar->addMenu(QStringLiteral("Matrix")), "Matrix1");
    Named(matrix->addAction(QStringLiteral("Clear"), this, [this] { ClearClick(); }), "Clear1");
    // Relies on the constructor having created the QVBoxLayout before it calls BuildMenu;
    // otherwise layout() would be null.
    static_cast<QVBoxLayout*>(layout())->setMenuBar(bar);
}

void TBoilerMatrixForm::showEvent(QShowEvent* event) {
    // Refilling on every show discards grid edits that were not stored.
    Fill();
    QDialog::showEvent(event);
}

void TBoilerMatrixForm::Fill() {
    // The qualified name calls the free function, which the member of the same name would
    // otherwise hide.
    BusAddressList = orvane::BusAddressList(devices_);
    SetGridCells(MatrixGridOf(matrix_));
    // When this changes the current cell, currentCellChanged places the drop-down. If the cell was
    // already current, no signal is emitted.
    grid_->setCurrentCell(0, kMatrixColumns);
}

TMatrixGrid TBoilerMatrixForm::GridCells() const {
    TMatrixGrid cells;
    // A missing item leaves the default value in that slot of the result.
    for (int row = 0; row < kMatrixRows; ++row)
        for (int column = 1; column <= kMatrixColumns; ++column)
            if (const QTableWidgetItem* item = grid_->item(row, column))
                cells[std::size_t(row)][std::size_t(column - 1)] = item->text();
    return cells;
}

void TBoilerMatrixForm::SetGridCells(const TMatrixGrid& cells) {
    // Gives every data cell a fresh item. After this has run, ComboLeft and DeleteRowClick can
    // dereference item() without a null check.
    for (int row = 0; row < kMatrixRows; ++row)
        for (int column = 1; column <= kMatrixColumns; ++column)
            grid_->setItem(row, column, new QTableWidgetItem(cells[std::size_t(row)][std::size_t(column - 1)]));
}

void TBoilerMatrixForm::PlaceCombo(int row, int column) {
    combo_->hide();
    comboRow_ = comboColumn_ = -1;
    // Columns other than 1 to 4, and the case of no current cell, leave the drop-down hidden and
    // unplaced.
    if (row < 0 || column < 1 || column > 4)
        return;
    const QTableWidgetItem* bus = grid_->item(row, 1);
    // Column 1 lists bus addresses. The other columns get choices that depend on the column and on
    // the bus text in column 1 of the same row.
    const QStringList choices = column == 1 ? BusAddressList
                                            : MatrixChoices(column, bus ? bus->text() : QString(), devices_);
    const QString text = grid_->item(row, column) ? grid_->item(row, column)->text() : QString();
    combo_->clear();
    combo_->addItems(choices);
    int index = -1;
    // Selects the first choice equal to the cell text, ignoring case. For example, "ab" matches
    // "AB" at index 0.
    for (int i = 0; i < choices.size() && index < 0; ++i)
        if (choices[i].compare(text, Qt::CaseInsensitive) == 0)
            index = i;
    combo_->setCurrentIndex(index);
    // Cell text that matches no choice is shown as an empty edit field.
    combo_->setEditText(index >= 0 ? text : QString());
    // Placing is not an edit; only typing or choosing marks the cell for commit.
    comboTouched_ = false;
    combo_->setGeometry(grid_->visualRect(grid_->model()->index(row, column)));
    comboRow_ = row;
    comboColumn_ = column;
    combo_->show();
}

// A cell the user only passed through keeps its text.
void TBoilerMatrixForm::ComboLeft() {
    // Returns when no cell is placed or the user has not typed or chosen since placing.
    if (comboRow_ < 0 || !comboTouched_)
        return;
    // Cleared first, so a second trigger for the same edit (activated, then editingFinished)
    // writes nothing.
    comboTouched_ = false;
    QStringList choices;
    for (int i = 0; i < combo_->count(); ++i) choices << combo_->itemText(i);
    // MatrixChosen resolves the edit text against the listed choices; its result replaces the cell
    // text.
    grid_->item(comboRow_, comboColumn_)->setText(MatrixChosen(combo_->currentText(), choices));
}

bool TBoilerMatrixForm::eventFilter(QObject* watched, QEvent* event) {
    if (watched != grid_ || event->type() != QEvent::KeyPress)
        return QDialog::eventFilter(watched, event);
    auto* key = static_cast<QKeyEvent*>(event);
    QTableWidgetItem* cell = grid_->currentItem();
    // Returning false lets the grid handle the key itself when there is no current item or the
    // current cell is a row number.
    if (cell == nullptr || grid_->currentColumn() < 1)
        return false;
    if (key->matches(QKeySequence::Copy))
        Copystring = cell->text();
    else if (key->matches(QKeySequence::Paste))
        cell->setText(Copystring);
    else if (key->key() == Qt::Key_Delete)
        cell->setText(QString());
    else
        return false;
    // Reloads the drop-down with the cell's new text. Because PlaceCombo resets comboTouched_, any
    // uncommitted drop-down edit is dropped in favour of the key's change, and the key is
    // consumed.
    PlaceCombo(grid_->currentRow(), grid_->currentColumn());
    return true;
}

void TBoilerMatrixForm::DeleteRowClick() {
    const int row = grid_->currentRow();
    // The row >= 0 test ends the loop at once when no row is current. Column 0 keeps its number.
    for (int column = 1; row >= 0 && column <= kMatrixColumns; ++column) grid_->item(row, column)->setText({});
    PlaceCombo(grid_->currentRow(), grid_->currentColumn());
}

void TBoilerMatrixForm::ClearClick() {
    // A default-constructed grid empties every data cell.
    SetGridCells({});
    PlaceCombo(grid_->currentRow(), grid_->currentColumn());
}

bool TBoilerMatrixForm::Store(const QString& caller) {
    // Commits the drop-down first so its pending choice is part of what is stored.
    ComboLeft();
    const QString error = StoreMatrixGrid(GridCells(), matrix_);
    // On error the table's storing is reported and the save callback is not called.
    if (!error.isEmpty()) {
        ShowErrorModal(error);
        return false;
    }
    if (save_)
        save_(caller);
    return true;
}

bool TBoilerMatrixForm::Save1Click() { return Store(QStringLiteral("TBoilerMatrixForm.Save1Click")); }

void TBoilerMatrixForm::ButtonCloseClick() {
    // The dialog stays open when storing fails.
    if (Store(QStringLiteral("TBoilerMatrixForm.ButtonCloseClick")))
        accept();
}

void TBoilerMatrixForm::ExportClick() {
    const std::optional<QString> path = FileDialogs().SaveFile(
        {Lang("Msg_Save_File"), QStringLiteral("Txt (*.txt)|*.txt"), QStringLiteral("txt"), projectDir_});
    if (!path)
        return;
    // Commits a pending drop-down choice so the export matches what is on screen.
    ComboLeft();
    QSaveFile file(*path);
    // QSaveFile replaces the target only on commit. A failure at open, write or commit produces
    // the same single error message.
    if (!file.open(QIODevice::WriteOnly) || file.write(ExportMatrixText(GridCells()).toUtf8()) < 0 ||
        !file.commit())
        ShowErrorModal(QStringLiteral("Cannot write ") + *path);
}

void TBoilerMatrixForm::ImportClick() {
    const std::optional<QString> path = FileDialogs().OpenFile(
        {Lang("Msg_Read_File"), QStringLiteral("txt file (*.txt)|*.txt"), QStringLiteral("txt"), projectDir_});
    if (!path)
        return;
    QFile file(*path);
    if (!file.open(QIODevice::ReadOnly)) {
        ShowErrorModal(QStringLiteral("Cannot read ") + *path);
        return;
    }
    // Only the grid changes; the table itself is updated on the next Save. PlaceCombo discards any
    // pending drop-down edit.
    SetGridCells(ImportMatrixGrid(QString::fromUtf8(file.readAll())));
    PlaceCombo(grid_->currentRow(), grid_->currentColumn());
}

}  // namespace orvane

/*
 * Backs the device-list grid with a Qt table model, a cell delegate and a table view, all reading
 * from and writing through one TDeviceListEditorModel. The model serves text, marks, the editor's
 * edit permission (as an extra role) and a shaded background for the fixed columns. The delegate
 * reads that permission role to draw buttons and boxes greyed out, and it turns left-button
 * releases on check cells and cell buttons into signals. The view routes check clicks to the
 * model's ToggleMark and passes the button clicks on as its own signals. Reload must follow any
 * change of the editor's rows or level, because it resets the model and sets the selection and
 * edit triggers from CanEdit.
 */
#include "devices/DeviceListGridView.h"

#include <QApplication>
#include <QClipboard>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>
#include <array>

namespace orvane {

namespace {

using Editor = TDeviceListEditorModel;

constexpr int kListFileButtonWidth = 22;
// Placed right after kMarkRole, at Qt::UserRole + 2, so the two custom roles never collide; it
// carries the editor's CanEdit to the delegate, which has no other path to the editor.
constexpr int kEditableRole = TDeviceListGridModel::kMarkRole + 1;

// The text cells: the row's field behind each, nullptr for other columns.
QString TDeviceListRow::*TextCell(int column) {
    // These three columns are the only ones setData accepts and the only ones flags makes
    // editable.
    switch (column) {
        case Editor::colDeviceName:
            return &TDeviceListRow::DeviceName;
        case Editor::colChecksum:
            return &TDeviceListRow::Checksum;
        case Editor::colListFile:
            return &TDeviceListRow::ListFile;
        default:
            return nullptr;
    }
}

// The check cells: the row's mark and the editor's toggle behind each.
struct TCheckCell {
    int Column;
    bool TDeviceListRow::*Mark;
    bool (TDeviceListEditorModel::*Toggle)(int row);
};

// Adding an entry here is all a new check column needs: data, IsCheckColumn, ToggleMark and the
// delegate's painting and clicks all look cells up through CheckCell.
constexpr TCheckCell kCheckCells[] = {
    {Editor::colActive, &TDeviceListRow::Active, &Editor::ToggleActive},
    {Editor::colMemUnlock, &TDeviceListRow::MemUnlock, &Editor::ToggleMemUnlock},
    {Editor::colSetableDevAddr, &TDeviceListRow::SetableDevAddr, &Editor::ToggleSetableDevAddr},
};

const TCheckCell* CheckCell(int column) {
    for (const TCheckCell& cell : kCheckCells)
        if (cell.Column == column)
            return &cell;
    return nullptr;
}

// Fixed columns get the button-coloured background and are never selectable or editable, whatever
// the user level.
bool IsFixedColumn(int column) {
    return column == Editor::colBusAddress || column == Editor::colActive;
}

QStyle* StyleOf(const QStyleOptionViewItem& option) {
    return option.widget ? option.widget->style() : QApplication::style();
}

// Buttons and boxes of a read-only grid are drawn greyed out.
QPalette CellPalette(const QStyleOptionViewItem& option, bool enabled) {
    QPalette palette = option.palette;
    palette.setCurrentColorGroup(enabled ? QPalette::Active : QPalette::Disabled);
    return palette;
}

}  // namespace

// ---- the item model ----

int TDeviceListGridModel::rowCount(const QModelIndex& parent) const {
    // A flat table: only the invisible root has children, and it always has the editor's fixed row
    // count; empty rows are still shown.
    return parent.isValid() ? 0 : kDeviceListEditorRows;
}

int TDeviceListGridModel::columnCount(const QModelIndex& parent) const {
    // The column count comes from the header list, so headers and columns cannot drift apart.
    return parent.isValid() ? 0 : static_cast<int>(Editor::ColumnHeaders().size());
}

QVariant TDeviceListGridModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid())
        return {};
    const int column = index.column();
    const TDeviceListRow& row = editor_.Row(index.row());
    switch (role) {
        case Qt::DisplayRole:
        case Qt::EditRole:
            // The bus address is not stored in the row: row index n is shown as address n.
            if (column == Editor::colBusAddress)
                return QString::number(index.row());
            return TextCell(column) ? row.*TextCell(column) : QString();
        case kMarkRole:
            // Non-check columns give an invalid QVariant, which the delegate's toBool reads as
            // false.
            return CheckCell(column) ? QVariant(row.*CheckCell(column)->Mark) : QVariant();
        case kEditableRole:
            return editor_.CanEdit();
        case Qt::BackgroundRole:
            return IsFixedColumn(column) ? QVariant(QApplication::palette().button()) : QVariant();
        default:
            return {};
    }
}

QVariant TDeviceListGridModel::headerData(int section, Qt::Orientation orientation,
                                          int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    return Editor::ColumnHeaders().value(section);
}

Qt::ItemFlags TDeviceListGridModel::flags(const QModelIndex& index) const {
    // Returning only ItemIsEnabled keeps a read-only or fixed cell from becoming selected or
    // current, so it can never be edited.
    if (!index.isValid() || !editor_.CanEdit() || IsFixedColumn(index.column()))
        return Qt::ItemIsEnabled;
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (TextCell(index.column()))
        flags |= Qt::ItemIsEditable;
    return flags;
}

bool TDeviceListGridModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    // Only text cells take edits; the editor's SetText may still refuse, and then no dataChanged
    // is sent, so the view keeps the old text.
    if (role != Qt::EditRole || !index.isValid() || !TextCell(index.column()))
        return false;
    const auto column = static_cast<Editor::TColumn>(index.column());
    if (!editor_.SetText(index.row(), column, value.toString()))
        return false;
    emit dataChanged(index, index);
    return true;
}

bool TDeviceListGridModel::IsCheckColumn(int column) {
    return CheckCell(column) != nullptr;
}

bool TDeviceListGridModel::ToggleMark(int row, int column) {
    const TCheckCell* cell = CheckCell(column);
    // The toggle is called through the member pointer stored in kCheckCells for this column.
    if (!cell || !(editor_.*cell->Toggle)(row))
        return false;
    // The whole row is reported, not just the clicked cell, so any marks the toggle changed
    // elsewhere in the row are repainted too.
    RowChanged(row);  // marking "Setable Dev Addr" marks Active too
    return true;
}

void TDeviceListGridModel::RowsChanged() {
    // An empty reset makes every attached view re-read all rows and drop its current index and
    // selection.
    beginResetModel();
    endResetModel();
}

void TDeviceListGridModel::RowChanged(int row) {
    emit dataChanged(index(row, 0), index(row, columnCount() - 1));
}

// ---- the cells' painting and clicks ----

QRect TDeviceListCellDelegate::ButtonRect(int column, const QRect& cell) {
    // Example: a cell at x 100 with width 200 and height 24 has right() 299, so the "..." button
    // spans x 277 to 298 and is 22 high, one pixel inside the top and bottom edges.
    if (column == Editor::colListFile)
        return QRect(cell.right() - kListFileButtonWidth, cell.top() + 1, kListFileButtonWidth,
                     cell.height() - 2);
    if (column == Editor::colCmdFrame)
        return cell.adjusted(3, 1, -3, -1);
    // Every column without a button gets an empty rect, whose contains() is always false;
    // editorEvent relies on this.
    return {};
}

void TDeviceListCellDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                    const QModelIndex& index) const {
    QStyleOptionViewItem item(option);
    initStyleOption(&item, index);
    const bool editable = index.data(kEditableRole).toBool();
    if (!editable)
        item.state &= ~QStyle::State_HasFocus;  // nothing is current in a read-only grid
    const int column = index.column();
    const QRect button = ButtonRect(column, option.rect);
    QStyle* style = StyleOf(option);
    if (column == Editor::colListFile) {
        // The list-file cell's background is drawn over the full width first, so the area behind
        // the button is filled before the item rect is narrowed.
        style->drawPrimitive(QStyle::PE_PanelItemViewItem, &item, painter, item.widget);
        item.rect.setRight(button.left() - 1);  // the path ends before the button
    }
    style->drawControl(QStyle::CE_ItemViewItem, &item, painter, item.widget);
    if (TDeviceListGridModel::IsCheckColumn(column))
        PaintCheckBox(painter, item, index.data(TDeviceListGridModel::kMarkRole).toBool(),
                      editable);
    else if (column == Editor::colListFile)
        PaintButton(painter, item, QStringLiteral("..."), button, editable);
    else if (column == Editor::colCmdFrame)
        PaintButton(painter, item, QStringLiteral("Configure"), button, editable);
}

void TDeviceListCellDelegate::PaintButton(QPainter* painter, const QStyleOptionViewItem& option,
                                          const QString& text, const QRect& rect,
                                          bool enabled) const {
    QStyleOptionButton button;
    button.rect = rect;
    button.text = text;
    button.fontMetrics = option.fontMetrics;
    button.palette = CellPalette(option, enabled);
    button.state = QStyle::State_Raised;
    if (enabled)
        button.state |= QStyle::State_Enabled;
    StyleOf(option)->drawControl(QStyle::CE_PushButton, &button, painter, option.widget);
}

void TDeviceListCellDelegate::PaintCheckBox(QPainter* painter, const QStyleOptionViewItem& option,
                                            bool marked, bool enabled) const {
    QStyle* style = StyleOf(option);
    const int width = style->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, option.widget);
    const int height = style->pixelMetric(QStyle::PM_IndicatorHeight, nullptr, option.widget);
    QStyleOptionButton box;
    box.rect = QRect(0, 0, width, height);
    box.rect.moveCenter(option.rect.center());
    box.palette = CellPalette(option, enabled);
    box.state = marked ? QStyle::State_On : QStyle::State_Off;
    if (enabled)
        box.state |= QStyle::State_Enabled;
    style->drawPrimitive(QStyle::PE_IndicatorCheckBox, &box, painter, option.widget);
}

bool TDeviceListCellDelegate::editorEvent(QEvent* event, QAbstractItemModel* model,
                                          const QStyleOptionViewItem& option,
                                          const QModelIndex& index) {
    // Only releases are handled here, so presses and double-clicks still reach the base class and
    // open text editors as usual.
    if (event->type() != QEvent::MouseButtonRelease)
        return QStyledItemDelegate::editorEvent(event, model, option, index);
    const auto* mouse = static_cast<QMouseEvent*>(event);
    const int column = index.column();
    // A read-only grid ignores every click, and only the left button counts; returning false
    // leaves the event to the view.
    if (mouse->button() != Qt::LeftButton || !index.data(kEditableRole).toBool())
        return false;
    // A check cell reacts to a click anywhere in the cell, not only on the drawn box.
    if (TDeviceListGridModel::IsCheckColumn(column)) {
        emit CheckCellClicked(index.row(), column);
        return true;
    }
    // Past this test only list-file and command-frame cells remain, because all other columns have
    // an empty button rect, so the else branch below fires only for colCmdFrame.
    if (!ButtonRect(column, option.rect).contains(mouse->position().toPoint()))
        return false;
    if (column == Editor::colListFile)
        emit ListFileButtonClicked(index.row());
    else
        emit ConfigureButtonClicked(index.row());
    return true;
}

// ---- the view ----

TDeviceListGridView::TDeviceListGridView(TDeviceListEditorModel& editor, QWidget* parent)
    : QTableView(parent), editor_(editor), model_(new TDeviceListGridModel(editor, this)) {
    setObjectName(QStringLiteral("DeviceGrid"));
    setModel(model_);
    auto* delegate = new TDeviceListCellDelegate(this);
    setItemDelegate(delegate);
    // Check clicks go straight to the model, which toggles through the editor and repaints the
    // row; the two button signals are only forwarded to whoever owns the view.
    connect(delegate, &TDeviceListCellDelegate::CheckCellClicked, model_,
            &TDeviceListGridModel::ToggleMark);
    connect(delegate, &TDeviceListCellDelegate::ListFileButtonClicked, this,
            &TDeviceListGridView::ListFileButtonClicked);
    connect(delegate, &TDeviceListCellDelegate::ConfigureButtonClicked, this,
            &TDeviceListGridView::ConfigureButtonClicked);
    verticalHeader()->hide();
    // Rows are eight pixels taller than the font, leaving room for the drawn buttons.
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 8);
    horizontalHeader()->setSectionsClickable(false);
    horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    SetInitialColumnWidths();
}

int TDeviceListGridView::CurrentRow() const {
    // Returns -1 when nothing is current, as in a read-only grid where no cell can become current.
    return currentIndex().isValid() ? currentIndex().row() : -1;
}

void TDeviceListGridView::Reload() {
    model_->RowsChanged();
    const bool canEdit = editor_.CanEdit();
    // Read from CanEdit on every reload, so a change of user level takes effect only after Reload
    // is called.
    setSelectionMode(canEdit ? QAbstractItemView::SingleSelection : QAbstractItemView::NoSelection);
    setEditTriggers(canEdit
                        ? QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                              QAbstractItemView::AnyKeyPressed | QAbstractItemView::SelectedClicked
                        : QAbstractItemView::NoEditTriggers);
}

void TDeviceListGridView::keyPressEvent(QKeyEvent* event) {
    if (!editor_.CanEdit()) {
        if (event->key() == Qt::Key_Escape)
            event->ignore();  // the window still closes
        else
            event->accept();  // read-only: every other key is swallowed
        return;
    }
    if (event->matches(QKeySequence::Copy))
        CopyCurrentRow();
    else if (event->matches(QKeySequence::Paste))
        PasteIntoCurrentRow();
    else
        QTableView::keyPressEvent(event);
}

void TDeviceListGridView::resizeEvent(QResizeEvent* event) {
    QTableView::resizeEvent(event);
    FitListFileColumn();
}

void TDeviceListGridView::SetInitialColumnWidths() {
    // One minimum width per column in column order, so the model must have no more than these
    // eight columns; each column takes the larger of its minimum and its header's size hint, e.g.
    // a minimum of 80 against a hint of 60 gives 80.
    constexpr std::array<int, 8> kNarrowest{80, 56, 150, 76, 175, 92, 124, 92};
    for (int column = 0; column < model_->columnCount(); ++column)
        setColumnWidth(column, std::max(kNarrowest[static_cast<std::size_t>(column)],
                                        horizontalHeader()->sectionSizeHint(column)));
}

// The list-file column gets whatever width the editor's ListFileColumnWidth computes from the
// viewport width and the summed widths of all the other columns; it is recalculated on every
// resize.
void TDeviceListGridView::FitListFileColumn() {
    int others = 0;
    for (int column = 0; column < model_->columnCount(); ++column)
        if (column != Editor::colListFile)
            others += columnWidth(column);
    setColumnWidth(Editor::colListFile, Editor::ListFileColumnWidth(viewport()->width(), others));
}

void TDeviceListGridView::CopyCurrentRow() {
    if (CurrentRow() >= 0)
        QApplication::clipboard()->setText(editor_.CopyRow(CurrentRow()));
}

void TDeviceListGridView::PasteIntoCurrentRow() {
    const int row = CurrentRow();
    // The row is repainted only when the editor accepted the clipboard text.
    if (editor_.PasteRow(row, QApplication::clipboard()->text()))
        model_->RowChanged(row);
}

}  // namespace orvane

/*
 * Shows the watches as a read-only, single-selection table in a tool window. Refresh rebuilds the
 * rows together with two indexes, the row-to-element vector and the element-to-row hash, which
 * ElementAt and ShowRow use. ShowRow then rewrites only one row's state and value cells. Selection
 * changes and right clicks become OnChosen and OnMenu calls with the row's element, and closing
 * the window calls OnClosed.
 */
#include "ui/WatchesListForm.h"

#include <QCloseEvent>
#include <QHeaderView>
#include <QStyle>
#include <QTableWidget>
#include <QVBoxLayout>

namespace orvane {

namespace {

// The mark sets the icon in the id column. None gives an empty icon, which clears an icon left
// from an earlier refresh.
QIcon MarkIcon(const QStyle& style, TWatchRowMark mark) {
    switch (mark) {
        case TWatchRowMark::Outside:
            return style.standardIcon(QStyle::SP_MessageBoxWarning);
        case TWatchRowMark::Selected:
            return style.standardIcon(QStyle::SP_DialogApplyButton);
        case TWatchRowMark::SelectedOutside:
            return style.standardIcon(QStyle::SP_MessageBoxCritical);
        case TWatchRowMark::None:
            break;
    }
    return {};
}

}  // namespace

TWatchesListForm::TWatchesListForm(QWidget* parent) : QWidget(parent, Qt::Tool), list_(new QTableWidget(this)) {
    setObjectName(QStringLiteral("WatchesListForm"));
    setWindowTitle(QStringLiteral("Watches list"));
    list_->setObjectName(QStringLiteral("ListViewWatches"));
    list_->setColumnCount(static_cast<int>(kWatchesListColumns.size()));
    list_->setHorizontalHeaderLabels(kWatchesListColumns);
    list_->verticalHeader()->hide();
    list_->setSelectionBehavior(QAbstractItemView::SelectRows);
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    list_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list_->setContextMenuPolicy(Qt::CustomContextMenu);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(list_);
    resize(640, 600);
    connect(list_, &QTableWidget::itemSelectionChanged, this, &TWatchesListForm::RowChosen);
    connect(list_, &QWidget::customContextMenuRequested, this, [this](QPoint at) {
        // A right click below the last row is ignored. The clicked row is selected first, which
        // through RowChosen also reports it to OnChosen, and then the menu callback gets the
        // global position.
        const int row = list_->rowAt(at.y());
        if (row < 0)
            return;
        list_->selectRow(row);
        if (const TWatchModel* element = ElementAt(row); element && OnMenu)
            OnMenu(*element, list_->viewport()->mapToGlobal(at));
    });
}

void TWatchesListForm::Refresh(const std::vector<TWatchesListRow>& rows, int selectedRow) {
    // filling_ silences RowChosen while the table is cleared and re-selected, so a refresh never
    // calls OnChosen, not even for selectedRow.
    filling_ = true;
    elements_.clear();
    rowOf_.clear();
    list_->clearSelection();
    // Items of rows that remain are kept, and SetCell reuses them.
    list_->setRowCount(static_cast<int>(rows.size()));
    for (int row = 0; row < static_cast<int>(rows.size()); ++row) {
        const TWatchesListRow& source = rows[static_cast<std::size_t>(row)];
        elements_.push_back(source.Element);
        rowOf_.insert(source.Element, row);
        for (int column = 0; column < source.Cells.size(); ++column) SetCell(row, column, source.Cells[column]);
        // Each row's cells must reach the kListId column, because the icon is set on that item.
        list_->item(row, kListId)->setIcon(MarkIcon(*style(), source.Mark));
    }
    list_->resizeColumnsToContents();
    // A selectedRow of -1, or one out of range, leaves no row selected.
    if (selectedRow >= 0 && selectedRow < list_->rowCount()) {
        list_->selectRow(selectedRow);
        list_->scrollToItem(list_->item(selectedRow, kListId));
    }
    filling_ = false;
}

const TWatchModel* TWatchesListForm::ElementAt(int row) const {
    // Any row outside the vector, including -1, gives nullptr.
    return row >= 0 && row < static_cast<int>(elements_.size()) ? elements_[static_cast<std::size_t>(row)] : nullptr;
}

void TWatchesListForm::ShowRow(const TWatchModel& element, const QString& value, const QString& status) {
    // While the window is hidden, cycle updates are dropped, and an element without a row is
    // ignored.
    if (!isVisible())
        return;
    const auto found = rowOf_.constFind(&element);
    if (found == rowOf_.constEnd())
        return;
    SetCell(*found, kListState, status);
    SetCell(*found, kListValue, value);
}

void TWatchesListForm::SetCell(int row, int column, const QString& text) {
    QTableWidgetItem* item = list_->item(row, column);
    // A missing item is created. An existing one is written only when its text differs, so an
    // unchanged cell is left untouched on each cycle.
    if (item == nullptr) {
        list_->setItem(row, column, new QTableWidgetItem(text));
    } else if (item->text() != text) {
        item->setText(text);
    }
}

void TWatchesListForm::RowChosen() {
    if (filling_)
        return;
    const QList<QTableWidgetItem*> items = list_->selectedItems();
    // With single selection, the first selected item's row identifies the element.
    const TWatchModel* element = items.isEmpty() ? nullptr : ElementAt(items.first()->row());
    if (element != nullptr && OnChosen)
        OnChosen(*element);
}

void TWatchesListForm::closeEvent(QCloseEvent* event) {
    // OnClosed runs after the base close handling.
    QWidget::closeEvent(event);
    if (OnClosed)
        OnClosed();
}

}  // namespace orvane

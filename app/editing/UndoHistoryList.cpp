/*
 * Shows undo or redo groups as a drop-down list. As the mouse moves, it highlights every row from
 * the top down to the one under the pointer, and on a left release it reports how many groups that
 * row stands for. Draw refills the rows and resets the hover memory. Mouse moves call Mark only
 * when the hovered row changes. The release hides the list before handing the count to RowClicked.
 */
#include "editing/UndoHistoryList.h"

#include <QMouseEvent>

namespace orvane {

TUndoHistoryList::TUndoHistoryList(QWidget* parent) : QListWidget(parent) {
    setMouseTracking(true);
    setFixedWidth(kWidth);
    setSelectionMode(QAbstractItemView::NoSelection);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setStyleSheet(QStringLiteral("QListWidget { background: white; } QListWidget::item { padding-left: 30px; }"));
    QFont rowFont = font();
    rowFont.setPixelSize(15);
    setFont(rowFont);
    hide();
}

void TUndoHistoryList::Draw(const QStringList& rows) {
    clear();
    addItems(rows);
    OldMenuIndex = -1;
    if (rows.isEmpty()) {
        hide();
        return;
    }
    // An empty row hint falls back to the font height; 12 rows of 20 px give min(12, 8) × 20 + 5 =
    // 165 px.
    const int rowHeight = sizeHintForRow(0) > 0 ? sizeHintForRow(0) : fontMetrics().height();
    setFixedHeight(static_cast<int>(std::min<qsizetype>(rows.size(), kVisibleRows)) * rowHeight + 5);
}

void TUndoHistoryList::Mark(int lastRow) {
    for (int i = 0; i < count(); ++i)
        item(i)->setBackground(i <= lastRow ? palette().highlight() : QBrush(Qt::white));
}

void TUndoHistoryList::mouseMoveEvent(QMouseEvent* event) {
    const QListWidgetItem* under = itemAt(event->position().toPoint());
    // Off any row the index is -1, so Mark then clears every highlight.
    const int index = under != nullptr ? row(under) : -1;
    if (index == OldMenuIndex)
        return;
    OldMenuIndex = index;
    clearSelection();
    Mark(index);
}

void TUndoHistoryList::mouseReleaseEvent(QMouseEvent* event) {
    const QListWidgetItem* under = itemAt(event->position().toPoint());
    if (under == nullptr || event->button() != Qt::LeftButton)
        return;
    const int groups = row(under) + 1;
    hide();
    if (RowClicked)
        RowClicked(groups);
}

}  // namespace orvane

// The drop-down history under the Undo or Redo tool button: one row per group, newest
// first; the rows a click would take back are marked as the mouse moves, and a click on
// row i takes i + 1 groups.
#pragma once

#include <QListWidget>
#include <functional>

namespace orvane {

class TUndoHistoryList : public QListWidget {
public:
    static constexpr int kWidth = 177;
    static constexpr int kVisibleRows = 8;

    explicit TUndoHistoryList(QWidget* parent);
    // New rows; an empty list hides itself, otherwise the height fits up to eight rows.
    void Draw(const QStringList& rows);
    std::function<void(int groups)> RowClicked;
    int OldMenuIndex = -1;  // the row under the mouse at its last move

protected:
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void Mark(int lastRow);
};

}  // namespace orvane

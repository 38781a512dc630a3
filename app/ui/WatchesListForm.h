// The watches list window: the project's active watches in rows (the core's
// TWatchesListRow), their state and value from each run of the update cycle. Choosing a
// row hands its element to the main window, which selects it on the screen; a right
// click asks for the element's pop-up menu as well. The window only shows and forwards.
#pragma once

#include "mainwindow/WatchesList.h"
#include "polling/PollingHost.h"

#include <QHash>
#include <QWidget>
#include <functional>

class QTableWidget;

namespace orvane {

class TWatchesListForm : public QWidget, public TWatchesListSink {
    Q_OBJECT
public:
    explicit TWatchesListForm(QWidget* parent);

    // The rows anew; `selectedRow` (or -1) is selected and scrolled into view.
    void Refresh(const std::vector<TWatchesListRow>& rows, int selectedRow);
    QTableWidget& List() { return *list_; }
    // The element of a row, or nullptr.
    const TWatchModel* ElementAt(int row) const;

    // TWatchesListSink: the cycle's state and value of one watch (while shown).
    void ShowRow(const TWatchModel& element, const QString& value, const QString& status) override;

    std::function<void(const TWatchModel&)> OnChosen;
    std::function<void(const TWatchModel&, QPoint globalPos)> OnMenu;
    std::function<void()> OnClosed;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void RowChosen();
    void SetCell(int row, int column, const QString& text);

    QTableWidget* list_;
    std::vector<const TWatchModel*> elements_;
    QHash<const TWatchModel*, int> rowOf_;
    bool filling_ = false;
};

}  // namespace orvane

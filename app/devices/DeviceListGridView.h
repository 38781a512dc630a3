// The grid of the device-list editor: one row per bus address over the editor's model,
// check cells toggled by a click, the list file's "..." button and the "Configure"
// button drawn in their cells, Ctrl+C/Ctrl+V of whole rows, and the list-file column
// taking the width the others leave. Below level 4 nothing can be selected and every
// key is swallowed.
#pragma once

#include "devices/DeviceListEditor.h"

#include <QAbstractTableModel>
#include <QStyledItemDelegate>
#include <QTableView>

namespace orvane {

// The editor's rows as an item model; edits go through the editor's model, which
// refuses them below level 4.
class TDeviceListGridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    static constexpr int kMarkRole = Qt::UserRole + 1;  // true for a marked check cell

    explicit TDeviceListGridModel(TDeviceListEditorModel& editor, QObject* parent = nullptr)
        : QAbstractTableModel(parent), editor_(editor) {}

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;

    static bool IsCheckColumn(int column);
    // A click into a check cell toggles its mark.
    bool ToggleMark(int row, int column);
    // After the editor's model changed rows behind the grid's back.
    void RowsChanged();
    void RowChanged(int row);

private:
    TDeviceListEditorModel& editor_;
};

// Draws the check boxes and the cell buttons and reports clicks on them.
class TDeviceListCellDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // Where a cell's button is drawn; empty for cells without one.
    static QRect ButtonRect(int column, const QRect& cell);

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override;

signals:
    void CheckCellClicked(int row, int column);
    void ListFileButtonClicked(int row);
    void ConfigureButtonClicked(int row);

private:
    void PaintButton(QPainter* painter, const QStyleOptionViewItem& option, const QString& text,
                     const QRect& rect, bool enabled) const;
    void PaintCheckBox(QPainter* painter, const QStyleOptionViewItem& option, bool marked,
                       bool enabled) const;
};

class TDeviceListGridView : public QTableView {
    Q_OBJECT
public:
    explicit TDeviceListGridView(TDeviceListEditorModel& editor, QWidget* parent = nullptr);

    TDeviceListGridModel& GridModel() { return *model_; }
    int CurrentRow() const;
    // Takes the editor's state: fills the rows, and below level 4 allows no selection.
    void Reload();

signals:
    void ListFileButtonClicked(int row);
    void ConfigureButtonClicked(int row);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void SetInitialColumnWidths();
    void FitListFileColumn();
    void CopyCurrentRow();
    void PasteIntoCurrentRow();

    TDeviceListEditorModel& editor_;
    TDeviceListGridModel* model_;
};

}  // namespace orvane

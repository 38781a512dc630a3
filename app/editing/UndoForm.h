// The undo window: both lists of the undo manager, by group and record by record, for
// looking into what undo and redo will do.
#pragma once

#include "editing/Undo.h"

#include <QWidget>
#include <array>

class QLabel;
class QListWidget;

namespace orvane {

class TFormUndo : public QWidget {
public:
    explicit TFormUndo(QWidget* parent = nullptr);
    // While visible, after every change of the lists.
    void Refill(const TUndo& undo);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QWidget* PanelLegend_;
    std::array<QLabel*, 4> labels_{};
    std::array<QListWidget*, 4> lists_{};  // ListBoxUndo, ListBoxUndoRecords, ListBoxRedo, ListBoxRedoRecords
};

}  // namespace orvane

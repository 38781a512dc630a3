/*
 * Builds a top-level window with four lists side by side, undo groups, undo records, redo groups
 * and redo records, under a strip of bold captions, and refills them from a TUndo on request.
 */
#include "editing/UndoForm.h"

#include <QLabel>
#include <QListWidget>
#include <QScreen>

namespace orvane {
namespace {

// Height of the caption strip; the lists start right below it.
constexpr int kLegendHeight = 33;

void Fill(QListWidget& list, const QStringList& rows) {
    list.clear();
    list.addItems(rows);
}

}  // namespace

TFormUndo::TFormUndo(QWidget* parent) : QWidget(parent, Qt::Window) {
    setObjectName(QStringLiteral("FormUndo"));
    setWindowTitle(QStringLiteral("Undo"));
    PanelLegend_ = new QWidget(this);
    PanelLegend_->setObjectName(QStringLiteral("PanelLegend"));
    const char* labelNames[] = {"LabelUndo", "LabelUndoRecords", "LabelRedo", "LabelRedoRecords"};
    const char* captions[] = {"Undo", "Records", "Redo", "Records"};
    const char* listNames[] = {"ListBoxUndo", "ListBoxUndoRecords", "ListBoxRedo", "ListBoxRedoRecords"};
    QFont bold = font();
    bold.setBold(true);
    bold.setPixelSize(19);
    for (std::size_t i = 0; i < 4; ++i) {
        labels_[i] = new QLabel(QString::fromLatin1(captions[i]), PanelLegend_);
        labels_[i]->setObjectName(QString::fromLatin1(labelNames[i]));
        labels_[i]->setFont(bold);
        lists_[i] = new QListWidget(this);
        lists_[i]->setObjectName(QString::fromLatin1(listNames[i]));
    }
    // Without a screen a 1024 by 768 area is assumed; on a 1080-pixel-high screen the window goes
    // to y = 700, its 300-pixel height ending 80 pixels above the bottom.
    const QRect screen = this->screen() != nullptr ? this->screen()->geometry() : QRect(0, 0, 1024, 768);
    setGeometry(5, screen.height() - 300 - 80, 600, 300);
}

void TFormUndo::Refill(const TUndo& undo) {
    // A hidden window skips the refill, so its lists keep their earlier rows until Refill runs
    // while it is shown.
    if (!isVisible())
        return;
    Fill(*lists_[0], GroupRows(undo.UndoList()));
    Fill(*lists_[1], RecordRows(undo.UndoList()));
    Fill(*lists_[2], GroupRows(undo.RedoList()));
    Fill(*lists_[3], RecordRows(undo.RedoList()));
}

// A quarter of the width for each list from 2 pixels on; the labels centred over them.
void TFormUndo::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    PanelLegend_->setGeometry(0, 0, width(), kLegendHeight);
    // Example: at width 600 each list is 148 wide at x = 2, 152, 302 and 452, and the captions
    // centre on x = 75, 225, 375 and 525.
    const int quarter = width() / 4;
    for (int i = 0; i < 4; ++i) {
        lists_[static_cast<std::size_t>(i)]->setGeometry(2 + i * quarter, kLegendHeight, quarter - 2,
                                                         height() - kLegendHeight);
        QLabel& label = *labels_[static_cast<std::size_t>(i)];
        label.adjustSize();
        label.move(width() * (2 * i + 1) / 8 - label.width() / 2, (kLegendHeight - label.height()) / 2);
    }
}

}  // namespace orvane

/*
 * Shows an error-log file as a read-only two-column grid. The constructor builds the grid and
 * hooks the wheel filter. LoadLog reads the rows through LoadErrorLogRows and fills one item per
 * cell, and FitColumns then sizes the columns and the window from those texts. ShowLogModal runs
 * the load, centres the dialog and enters the modal loop.
 */
#include "maintenance/ErrorLogForm.h"

#include "lang/TranslateForm.h"
#include "maintenance/ErrorLogFile.h"

#include <QFile>
#include <QApplication>
#include <QHeaderView>
#include <QScreen>
#include <QScrollBar>
#include <QTableWidget>
#include <QVBoxLayout>
#include <QWheelEvent>

namespace orvane {

namespace {

constexpr int kBorder = 10;
constexpr int kTextMargin = 10;

}  // namespace

TErrorLog::TErrorLog(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("ErrorLog"));
    setWindowTitle(QStringLiteral("Error log"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(kBorder, kBorder, kBorder, kBorder);
    grid_ = new QTableWidget(0, 2, this);
    grid_->setObjectName(QStringLiteral("StringGridLog"));
    grid_->setHorizontalHeaderLabels({QStringLiteral("TimeStamp(UTC)"), QStringLiteral("Error Number")});
    grid_->verticalHeader()->hide();
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Per-item scrolling makes the scroll bar's value count rows, which the wheel filter relies
    // on.
    grid_->setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    grid_->horizontalHeader()->setStretchLastSection(true);
    grid_->horizontalHeader()->setStyleSheet(QStringLiteral(
        "QHeaderView::section { background-color: rgb(224,228,232); color: rgb(98,121,139);"
        " font-weight: bold; padding-left: 5px; }"));
    grid_->setStyleSheet(QStringLiteral("QTableWidget { background: white; color: black; }"));
    layout->addWidget(grid_);
    // Wheel events of a table arrive at its viewport, so the filter is installed there and not on
    // the table.
    grid_->viewport()->installEventFilter(this);
    TranslateForm(*this);
}

bool TErrorLog::eventFilter(QObject* watched, QEvent* event) {
    if (watched != grid_->viewport() || event->type() != QEvent::Wheel)
        return QDialog::eventFilter(watched, event);
    QScrollBar* bar = grid_->verticalScrollBar();
    // One notch is 120 units of angle delta. A delta of 240 (two notches up) lowers the value by
    // two rows, and the event is consumed so the default scrolling does not add to it.
    bar->setValue(bar->value() - static_cast<QWheelEvent*>(event)->angleDelta().y() / 120);
    return true;
}

void TErrorLog::LoadLog(const QString& fileName, bool doDeleteFile) {
    // The rows are read in full before the file is removed, so deleting it cannot cut the load
    // short.
    const std::vector<TErrorLogRow> rows = LoadErrorLogRows(fileName);
    if (doDeleteFile)
        QFile::remove(fileName);
    grid_->setRowCount(int(rows.size()));
    for (int row = 0; row < int(rows.size()); ++row) {
        auto* time = new QTableWidgetItem(rows[std::size_t(row)].TimeStamp);
        auto* error = new QTableWidgetItem(rows[std::size_t(row)].ErrorNumber);
        time->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        error->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        grid_->setItem(row, 0, time);
        grid_->setItem(row, 1, error);
    }
    // Must run after every cell has its item, because FitColumns reads the text of each one.
    FitColumns();
}

void TErrorLog::FitColumns() {
    const QFontMetrics metrics(grid_->font());
    QFont bold = grid_->font();
    bold.setBold(true);
    const QFontMetrics header(bold);
    int total = 0;
    for (int column = 0; column < 2; ++column) {
        // The header is measured in bold, since the style sheet draws it bold. The second column
        // gets 15 pixels of margin, the first 10.
        int width = header.horizontalAdvance(grid_->horizontalHeaderItem(column)->text()) +
                    (column == 1 ? 15 : kTextMargin);
        for (int row = 0; row < grid_->rowCount(); ++row)
            width = std::max(width, metrics.horizontalAdvance(grid_->item(row, column)->text()) +
                                        kTextMargin + 5);
        grid_->setColumnWidth(column, width);
        total += width;
    }
    const int scroll = grid_->verticalScrollBar()->sizeHint().width();
    // Room for both columns, the vertical scroll bar, the layout border on each side and the
    // grid's frame on each side.
    setMinimumWidth(total + scroll + 2 * kBorder + 2 * grid_->frameWidth());
    // The window takes its minimum width and keeps its height, but no less than 400.
    resize(minimumWidth(), std::max(height(), 400));
}

void TErrorLog::ShowLogModal(const QString& fileName, bool doDeleteFile) {
    LoadLog(fileName, doDeleteFile);
    // Centred on the screen of the window that opened it.
    QWidget* active = QApplication::activeWindow();
    // Falls back to the primary screen when no window is active. If there is no screen at all, the
    // dialog keeps its position.
    QScreen* screen = active != nullptr ? active->screen() : QGuiApplication::primaryScreen();
    if (screen != nullptr)
        move(screen->availableGeometry().center() - rect().center());
    exec();
}

}  // namespace orvane

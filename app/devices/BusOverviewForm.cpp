/*
 * Shows the bus overview as a read-only table. Refresh rebuilds it through BuildBusOverview, fills
 * the rows, fits the columns and sizes the widget to its contents. The one-second timer runs only
 * while the widget is visible: Refresh restarts it only then, and hideEvent stops it. A mouse
 * press on the table or its header closes the widget.
 */
#include "devices/BusOverviewForm.h"

#include <QHeaderView>
#include <QMouseEvent>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace orvane {

namespace {

constexpr int kListFileColumn = 3;

QTableWidgetItem* MakeItem(const QString& text, const TBusOverviewRow& row) {
    auto* item = new QTableWidgetItem(text);
    if (row.Italic) {
        QFont italic = item->font();
        italic.setItalic(true);
        item->setFont(italic);
    }
    if (row.Red)
        item->setBackground(QColor(Qt::red));
    return item;
}

}  // namespace

TBusOverviewForm::TBusOverviewForm(TDeviceListHost& host, TBusOverviewSource& source,
                                   QWidget* parent)
    : QWidget(parent),
      host_(host),
      source_(source),
      list_(new QTableWidget(this)),
      timer_(new QTimer(this)) {
    setObjectName(QStringLiteral("BusOverviewForm"));
    setWindowTitle(QStringLiteral("Device List"));
    list_->setObjectName(QStringLiteral("OverviewList"));
    list_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list_->setSelectionMode(QAbstractItemView::NoSelection);
    list_->setFocusPolicy(Qt::NoFocus);
    list_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list_->verticalHeader()->hide();
    // Row height is the font height plus 4 pixels, which FitHeight adds up.
    list_->verticalHeader()->setDefaultSectionSize(list_->fontMetrics().height() + 4);
    list_->horizontalHeader()->setSectionsClickable(false);
    list_->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    list_->viewport()->installEventFilter(this);
    list_->horizontalHeader()->installEventFilter(this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(list_);

    timer_->setObjectName(QStringLiteral("RefreshTimer"));
    timer_->setInterval(kRefreshIntervalMs);
    connect(timer_, &QTimer::timeout, this, &TBusOverviewForm::Refresh);
}

TBusOverviewForm* TBusOverviewForm::CreateWindow(TDeviceListHost& host, TBusOverviewSource& source,
                                                 QWidget* parent) {
    auto* form = new TBusOverviewForm(host, source, parent);
    form->setWindowFlags(Qt::Tool | Qt::FramelessWindowHint);
    return form;
}

void TBusOverviewForm::ToggleAt(const QPoint& bottomLeft) {
    if (isVisible()) {
        hide();
        return;
    }
    Refresh();
    // Uses the height from the Refresh just before, so the window's lower edge lands on
    // `bottomLeft`.
    move(bottomLeft - QPoint(0, height()));
    show();
}

void TBusOverviewForm::Refresh() {
    // Stopped first, so a hidden form stops polling. The Refresh called from ToggleAt before
    // show() leaves the timer off; the Refresh in showEvent starts it.
    timer_->stop();
    const TBusOverview overview = BuildBusOverview(host_.DeviceList(), source_);
    FillRows(overview);
    FitColumns(overview.ShowListFileColumn);
    FitHeight();
    if (isVisible())
        timer_->start();
}

void TBusOverviewForm::FillRows(const TBusOverview& overview) {
    const QStringList headers = BusOverviewHeaders(overview.ShowListFileColumn);
    list_->clear();
    list_->setColumnCount(static_cast<int>(headers.size()));
    list_->setHorizontalHeaderLabels(headers);
    list_->setRowCount(static_cast<int>(overview.Rows.size()));
    for (int r = 0; r < list_->rowCount(); ++r) {
        const TBusOverviewRow& row = overview.Rows[static_cast<std::size_t>(r)];
        // Holds four texts; only as many as the header count, three or four, are used.
        const QString texts[] = {row.BusAddress, row.DeviceName, row.Checksum, row.ListFile};
        for (int column = 0; column < list_->columnCount(); ++column)
            list_->setItem(r, column, MakeItem(texts[column], row));
    }
}

void TBusOverviewForm::FitColumns(bool showListFileColumn) {
    list_->resizeColumnsToContents();
    // The paths are for the project's designer only.
    if (showListFileColumn && !host_.EditorMode())
        list_->setColumnWidth(kListFileColumn, 0);
}

void TBusOverviewForm::FitHeight() {
    // For example, a 2-pixel frame, a 20-pixel header and three rows of 18 give a height of 4 + 20
    // + 54 = 78.
    const int frame = 2 * list_->frameWidth();
    int height = list_->horizontalHeader()->sizeHint().height() + frame;
    for (int r = 0; r < list_->rowCount(); ++r) height += list_->rowHeight(r);
    int width = frame;
    for (int column = 0; column < list_->columnCount(); ++column)
        width += list_->columnWidth(column);
    setFixedHeight(height);
    setMinimumWidth(width);
    // Embedded, only the height is fixed and the minimum width set; as a window it is also resized
    // to fit.
    if (isWindow())
        resize(width, height);
}

void TBusOverviewForm::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    Refresh();
}

void TBusOverviewForm::hideEvent(QHideEvent* event) {
    timer_->stop();
    QWidget::hideEvent(event);
}

bool TBusOverviewForm::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonPress) {
        // The table viewport and the header are the only filtered objects; closing hides the
        // widget, and hideEvent then stops the timer.
        close();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

}  // namespace orvane

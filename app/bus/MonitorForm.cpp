/*
 * Builds the communication monitor and drives it from two timers. The drain timer runs only while
 * the window is visible: it takes the session's captured batch into the model and scrolls to the
 * newest row. The statistics timer starts in the constructor and feeds the caption, the status
 * panels and the statistics window from a counter sample. Showing the window switches the
 * session's capture on and adds a version row to an empty model; hiding switches it off and
 * empties the model, the memo and the pause. The grid views the model through the filter proxy, so
 * a grid row is mapped to a model row before it is dumped.
 */
#include "bus/MonitorForm.h"

#include "bus/BusSession.h"
#include "bus/MMPInfoForm.h"
#include "bus/MonitorRecording.h"
#include "lang/LanguageText.h"
#include "lang/TranslateForm.h"
#include "platform/FileDialogs.h"
#include "platform/MessageBoxes.h"

#include <QAction>
#include <QCheckBox>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QRegularExpressionValidator>
#include <QScrollBar>
#include <QSplitter>
#include <QStatusBar>
#include <QTableView>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace orvane {

namespace {

constexpr int kStatisticsGap = 10;
constexpr int kRowPadding = 4;
constexpr int kGridPointSize = 8;  // the columns' fixed widths fit its texts
constexpr int kFilterEditWidth = 40;

}  // namespace

TMonitorForm::TMonitorForm(TBusSession& session, QWidget* parent)
    : QMainWindow(parent),
      session_(session),
      model_(session.Clock()),
      filter_(model_),
      drainTimer_(new QTimer(this)),
      statisticsTimer_(new QTimer(this)) {
    setObjectName(QStringLiteral("MonitorForm"));
    setWindowTitle(QStringLiteral("Communication monitor"));
    grid_ = new QTableView;
    grid_->setObjectName(QStringLiteral("StringGrid1"));
    grid_->setModel(&filter_);
    grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid_->setSelectionMode(QAbstractItemView::SingleSelection);
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->setWordWrap(false);
    grid_->setTextElideMode(Qt::ElideNone);
    QFont small = grid_->font();
    small.setPointSize(kGridPointSize);
    grid_->setFont(small);
    small.setBold(true);
    grid_->horizontalHeader()->setFont(small);
    grid_->verticalHeader()->hide();
    grid_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // Every row gets one fixed height: the 8-point font's line height plus 4 pixels.
    grid_->verticalHeader()->setDefaultSectionSize(grid_->fontMetrics().height() + kRowPadding);
    grid_->horizontalHeader()->setHighlightSections(false);
    // Column widths come from the model's table, which is sized for the 8-point texts.
    for (int column = 0; column < TMonitorModel::kColumns; ++column)
        grid_->setColumnWidth(column, TMonitorModel::kColumnWidths[static_cast<std::size_t>(column)]);
    // Any change of the current row, whether from a click or from ScrollToLast, redraws the dump
    // below the grid.
    connect(grid_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) { ShowRowDump(current.row()); });

    autoscroll_ = new QCheckBox(QStringLiteral("Autoscroll"));
    autoscroll_->setObjectName(QStringLiteral("CheckBoxAutoscroll"));
    // Autoscroll is on by default, so new rows are followed from the first drain.
    autoscroll_->setChecked(true);
    memo_ = new QPlainTextEdit;
    memo_->setObjectName(QStringLiteral("Memo1"));
    memo_->setReadOnly(true);
    memo_->setLineWrapMode(QPlainTextEdit::NoWrap);
    memo_->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));

    auto* splitter = new QSplitter(Qt::Vertical);
    splitter->addWidget(grid_);
    splitter->addWidget(memo_);
    splitter->setStretchFactor(0, 3);
    splitter->setStretchFactor(1, 1);
    auto* central = new QWidget;
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(2, 2, 2, 2);
    // BuildFilterBar creates pause_, so it must run before BuildMenus adds that action to the Log
    // menu.
    layout->addWidget(BuildFilterBar());
    layout->addWidget(splitter);
    setCentralWidget(central);
    BuildMenus();
    BuildStatusBar();
    resize(780, 520);
    TranslateForm(*this);

    connect(drainTimer_, &QTimer::timeout, this, &TMonitorForm::Drain);
    connect(statisticsTimer_, &QTimer::timeout, this, &TMonitorForm::StatisticsStep);
    // Only the interval is set here; showEvent starts the drain timer and hideEvent stops it.
    drainTimer_->setInterval(kDrainIntervalMs);
    // Statistics start now and keep running whether the window is shown or hidden.
    statisticsTimer_->start(TMonitorStatistics::kStepMs);
}

TMonitorForm::~TMonitorForm() {
    // Stops the session's callbacks from copying rows into the buffer once the window is gone.
    session_.SetMonitorListening(false);
}

void TMonitorForm::BuildMenus() {
    QMenu* bus = menuBar()->addMenu(QStringLiteral("Bus"));
    bus->addAction(QStringLiteral("Init"), this, &TMonitorForm::Init);
    QMenu* log = menuBar()->addMenu(QStringLiteral("Log"));
    QAction* save = log->addAction(QStringLiteral("Save as..."), QKeySequence::Save, this,
                                   &TMonitorForm::SaveAs);
    save->setObjectName(QStringLiteral("ActionSaveAs"));
    save->setToolTip(QStringLiteral("Saves every captured row, whatever the filter shows, as a recording"));
    // pause_ is the same checkable action as the filter bar's button, so the menu item and the
    // button toggle together.
    log->addAction(pause_);
    log->addAction(QStringLiteral("Clear lines"), this, &TMonitorForm::ClearLines);
    log->addAction(QStringLiteral("Reset counters"), this, &TMonitorForm::ResetCounters);
    log->addAction(QStringLiteral("Show Statistics"), this, &TMonitorForm::ShowStatistics);
    QMenu* debug = menuBar()->addMenu(QStringLiteral("Debug"));
    // The Debug entries call the library directly, with no confirmation and no update of the grid.
    debug->addAction(QStringLiteral("ksCacheRequestClear"), this,
                     [this] { session_.Library().ksCacheRequestClear(); });
    debug->addAction(QStringLiteral("ksCacheMaskClear"), this,
                     [this] { session_.Library().ksCacheMaskClear(); });
    debug->addAction(QStringLiteral("Pass Token"), this,
                     [this] { session_.Library().phcPassToken(); });
}

QWidget* TMonitorForm::BuildFilterBar() {
    auto* bar = new QWidget;
    auto* layout = new QHBoxLayout(bar);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(autoscroll_);
    pause_ = new QAction(QStringLiteral("Pause"), this);
    pause_->setObjectName(QStringLiteral("ActionPause"));
    pause_->setCheckable(true);
    pause_->setShortcut(QKeySequence(Qt::Key_Pause));
    pause_->setToolTip(QStringLiteral("Stops the grid; frames are still captured and show on resuming"));
    connect(pause_, &QAction::toggled, this, &TMonitorForm::SetPaused);
    auto* pauseButton = new QToolButton;
    pauseButton->setDefaultAction(pause_);
    layout->addWidget(pauseButton);
    station_ = AddFilterEdit(*layout, QStringLiteral("Station"), QStringLiteral("Station:"));
    station_->setToolTip(QStringLiteral("Only frames from or to this address (hex)"));
    object_ = AddFilterEdit(*layout, QStringLiteral("Object"), QStringLiteral("Object:"));
    object_->setToolTip(QStringLiteral("Only frames of this object code (hex)"));
    layout->addStretch();
    return bar;
}

QLineEdit* TMonitorForm::AddFilterEdit(QLayout& bar, const QString& name, const QString& caption) {
    auto* label = new QLabel(caption);
    label->setObjectName(QStringLiteral("Label") + name);
    auto* edit = new QLineEdit;
    edit->setObjectName(QStringLiteral("Edit") + name);
    // Accepts at most two hex digits, so ParseMonitorFilterByte only sees an empty or well-formed
    // text; an empty edit means no filter.
    edit->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9A-Fa-f]{0,2}")), edit));
    edit->setFixedWidth(kFilterEditWidth);
    label->setBuddy(edit);
    bar.addWidget(label);
    bar.addWidget(edit);
    // Each keystroke in either edit re-applies both filters.
    connect(edit, &QLineEdit::textChanged, this, &TMonitorForm::ApplyFilter);
    return edit;
}

void TMonitorForm::ApplyFilter() {
    filter_.SetFilter(ParseMonitorFilterByte(station_->text()), ParseMonitorFilterByte(object_->text()));
    // After re-filtering, the current grid row may stand for a different model row or none, so the
    // memo is redrawn for it.
    ShowRowDump(grid_->currentIndex().row());
}

void TMonitorForm::SetPaused(bool paused) {
    filter_.SetPaused(paused);
    // Resuming reveals the rows captured during the pause; ScrollToLast jumps to the newest if
    // autoscroll is on.
    if (!paused)
        ScrollToLast();
}

void TMonitorForm::BuildStatusBar() {
    // Each panel is named StatusPanel plus its index, and StatisticsStep fills it from the view's
    // panel of the same index.
    for (std::size_t i = 0; i < panels_.size(); ++i) {
        panels_[i] = new QLabel;
        panels_[i]->setObjectName(QStringLiteral("StatusPanel%1").arg(i));
        statusBar()->addWidget(panels_[i]);
    }
}

void TMonitorForm::showEvent(QShowEvent* event) {
    // The own address is read on every show, so a changed address applies the next time the
    // monitor opens.
    model_.SetOwnAddress(session_.Comm().mmpMYA);
    RefreshObjectNames();
    // Only an empty model gets the version row, and hiding always empties the model, so each show
    // starts with one.
    if (model_.rowCount() == 0)
        model_.AddVersionRow(session_.Library().phcVersion());
    // Capture starts before the drain timer, so the first drain already finds rows.
    session_.SetMonitorListening(true);
    drainTimer_->start();
    QMainWindow::showEvent(event);
}

void TMonitorForm::hideEvent(QHideEvent* event) {
    session_.SetMonitorListening(false);
    drainTimer_->stop();
    // Hiding drops every captured row; after reopening, the grid and "Save as" start from nothing.
    model_.Clear();
    memo_->clear();
    pause_->setChecked(false);  // shown again, the monitor runs
    QMainWindow::hideEvent(event);
}

void TMonitorForm::RefreshObjectNames() {
    // Compares the session state's generation with the one last fetched, so every object
    // description is requested from the library again only after it changes.
    const std::uint64_t generation = session_.State().Generation;
    if (generation == namesGeneration_)
        return;
    namesGeneration_ = generation;
    model_.SetObjectNames(ObjectNameTable(session_.Library()));
}

void TMonitorForm::Drain() {
    RefreshObjectNames();
    // Take swaps the pending rows into batch_, which is reused on every tick so its vectors keep
    // their capacity.
    session_.State().Monitor.Take(batch_);
    // Scrolls only when rows were added and the grid is not paused, since new rows stay hidden
    // while paused.
    if (model_.Append(batch_) > 0 && !filter_.Paused())
        ScrollToLast();
}

void TMonitorForm::ScrollToLast() {
    // Does nothing when autoscroll is off or the filter currently shows no row.
    if (!autoscroll_->isChecked() || filter_.rowCount() == 0)
        return;
    // Making the last grid row current also fires the currentRowChanged connection, so its dump is
    // shown.
    grid_->setCurrentIndex(filter_.index(filter_.rowCount() - 1, 0));
    grid_->scrollToBottom();
}

TStatisticsSample TMonitorForm::Sample() {
    TStatisticsSample sample;
    TBusLibrary& library = session_.Library();
    library.phcStatistics(&sample.Counters);
    sample.Generation = session_.State().Generation;
    sample.Connected = session_.Comm().Connected;
    sample.Baudrate = session_.Comm().Baudrate;
    // Any protocol other than point-to-point counts as the bus protocol.
    sample.BusProtocol = session_.Comm().CommunicationProtocol != kPointToPointProtocol;
    sample.QueueLength = library.phcItemsInQueue();
    return sample;
}

void TMonitorForm::StatisticsStep() {
    const TStatisticsView view = statistics_.Step(Sample());
    setWindowTitle(view.Caption);
    // The statistics window is optional; without one, only the caption, panels and tooltip are
    // updated.
    if (info_ != nullptr)
        info_->setCurrentSpeed(view.Speeds);
    for (std::size_t i = 0; i < panels_.size(); ++i) panels_[i]->setText(view.Panels[i]);
    statusBar()->setToolTip(view.Hint);
}

void TMonitorForm::Init() {
    session_.Library().phcTxBusInit();
}

void TMonitorForm::ClearLines() {
    model_.Clear();
    memo_->clear();
}

void TMonitorForm::ResetCounters() {
    // The library's counters are cleared first, so the sample handed to the statistics is taken
    // after the clear.
    session_.Library().phcStatisticsClear();
    statistics_.ResetCounters(Sample());
}

void TMonitorForm::ShowStatistics() {
    // Does nothing until SetStatisticsWindow has supplied a window.
    if (info_ == nullptr)
        return;
    const QRect frame = frameGeometry();
    // Maximized, the monitor leaves no room beside it, so the statistics window goes inside its
    // bottom-right corner, e.g. right edge 800 and width 300 give x = 500; otherwise it sits 10
    // pixels right of the monitor, aligned with its top.
    if (isMaximized())
        info_->move(frame.right() - info_->frameGeometry().width(),
                    frame.bottom() - info_->frameGeometry().height());
    else
        info_->move(frame.right() + kStatisticsGap, frame.top());
    info_->show();
    info_->raise();
}

void TMonitorForm::ShowRowDump(int row) {
    memo_->clear();
    // A row of -1 (nothing current) or one past the filter's end leaves the memo empty.
    if (row < 0 || row >= filter_.rowCount())
        return;
    // Grid rows are proxy rows, so the index is mapped to the model; with a filter or pause, grid
    // row 0 may be model row 7.
    AddDump(model_.Dump(filter_.mapToSource(filter_.index(row, 0)).row()));
}

void TMonitorForm::SaveAs() {
    const std::optional<QString> path = FileDialogs().SaveFile(
        {GetLanguageText(QStringLiteral("Msg_Save_Monitor_Recording")),
         QStringLiteral("Recording (*.trace)|*.trace|All files (*.*)|*.*"), QStringLiteral("trace"), {}});
    // A cancelled dialog returns nothing and saves nothing.
    if (!path)
        return;
    QString error;
    // Writes from model_, with the current baud rate, so rows hidden by the filter or pause are
    // included; on failure the path and the error text are shown.
    if (!SaveMonitorRecording(*path, model_, session_.Comm().Baudrate, &error))
        ShowErrorModal(GetLanguageText(QStringLiteral("Msg_Error_Save_Recording")) + QStringLiteral(" ") +
                       *path + QStringLiteral(": ") + error);
}

void TMonitorForm::dumpHex(int width, int length, const std::uint8_t* data) {
    AddDump(hexDump(width, length, data));
}

void TMonitorForm::AddDump(QString dump) {
    memo_->moveCursor(QTextCursor::End);
    // The cursor moves to the end first, so the dump is appended; hexDump's CRLF line ends become
    // single newlines.
    memo_->insertPlainText(dump.replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
}

void ShowStatisticsBelowToolBar(TMMPInfo& info, const QWidget& mainWindow, int toolBarBottom) {
    const QRect frame = mainWindow.frameGeometry();
    // mapToGlobal turns the tool bar's bottom into a screen y; the x puts the statistics window's
    // right edge on the main window's right frame edge.
    const QPoint below = mainWindow.mapToGlobal(QPoint(0, toolBarBottom));
    info.move(frame.right() - info.frameGeometry().width(), below.y());
    info.show();
    info.raise();
}

}  // namespace orvane

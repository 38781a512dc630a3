/*
 * Builds the chart window around a TChartData and a TChartPlot. The lists on the left tick series
 * on and off and choose colours, and the status row shows the mouse read-out, dropped points and
 * the update interval. A single-shot timer redraws and then re-arms itself with an interval
 * derived from the time span. Other actions only set redrawRequested_ and leave drawing to the
 * next tick. Log files load on a worker thread that a GUI timer polls, and the result reaches the
 * chart only in LoadFinished.
 */
#include "logging/ChartForm.h"

#include "lang/LanguageText.h"
#include "lang/TranslateForm.h"
#include "logging/ChartColors.h"
#include "logging/ChartFileLoad.h"
#include "logging/ChartGeometry.h"
#include "platform/DebugTrace.h"
#include "platform/FileDialogs.h"
#include "platform/MessageBoxes.h"
#include "platform/NumberFormat.h"

#include <QDir>
#include <QCloseEvent>
#include <QColorDialog>
#include <QDragEnterEvent>
#include <QFile>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMenuBar>
#include <QMimeData>
#include <QProgressDialog>
#include <QSplitter>
#include <QToolBar>
#include <QVBoxLayout>
#include <atomic>
#include <thread>

namespace orvane {

namespace {

constexpr double kZoomIn = 1.1;
constexpr double kZoomOut = 0.9;
// Progress is kept as an integer out of 1000, so a share of 0.25 shows as 250 in the dialog.
constexpr int kProgressSteps = 1000;
constexpr int kLoadPollMs = 50;

QString Text(const char* key) {
    return GetLanguageText(QString::fromLatin1(key));
}

QString TimeText(double seconds) {
    return DateTimeToText(QDateTime::fromMSecsSinceEpoch(static_cast<qint64>(seconds * 1000)));
}

bool IsCsvName(const QString& name) {
    return name.endsWith(QStringLiteral(".csv"), Qt::CaseInsensitive);
}

// A colour value as the project stores it: blue, green, red from the high byte down.
QColor FromStoredColor(int value) {
    // Example: 0x123456 gives red 0x56, green 0x34, blue 0x12. ToStoredColor packs the bytes back
    // the same way.
    return QColor(value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF);
}

int ToStoredColor(const QColor& color) {
    return color.red() | (color.green() << 8) | (color.blue() << 16);
}

Qt::PenStyle PenStyleOf(int stored) {
    static constexpr Qt::PenStyle kStyles[] = {Qt::SolidLine, Qt::DashLine, Qt::DotLine, Qt::DashDotLine,
                                              Qt::DashDotDotLine};
    // Out-of-range values clamp, e.g. 7 gives DashDotDotLine and -1 SolidLine.
    return kStyles[std::clamp(stored, 0, 4)];
}

int StoredPenStyle(Qt::PenStyle style) {
    switch (style) {
        case Qt::DashLine: return 1;
        case Qt::DotLine: return 2;
        case Qt::DashDotLine: return 3;
        case Qt::DashDotDotLine: return 4;
        // Any other style, such as NoPen, is stored as 0 and reloads as a solid line.
        default: return 0;
    }
}

}  // namespace

// Shared through a shared_ptr by the window, the worker and the cancel handler. While the worker
// runs, both threads touch only the atomics. Loaded is read only after Done is seen and the worker
// is joined.
struct TChartForm::TLoadState {
    QString FileName;
    std::atomic<bool> Cancel = false;
    std::atomic<bool> Done = false;
    std::atomic<int> Progress = 0;
    TLoadedLog Loaded;
    std::thread Worker;
    QTimer Poll;
};

TChartForm::TChartForm(TChartData& data, TChartFormHooks hooks, QWidget* parent)
    : QWidget(parent), data_(data), hooks_(std::move(hooks)) {
    // The object names set here and below are the keys TranslateForm looks up, so renaming one
    // drops its translated texts.
    setObjectName(QStringLiteral("ChartForm"));
    setWindowTitle(Text("Msg_Chart_Caption"));
    setAcceptDrops(true);
    auto* layout = new QVBoxLayout(this);
    BuildMenu(layout);
    BuildToolBar(layout);
    auto* splitter = new QSplitter(this);
    auto* lists = new QWidget(splitter);
    auto* listLayout = new QVBoxLayout(lists);
    listLayout->setContentsMargins(0, 0, 0, 0);
    valueList_ = new QListWidget(lists);
    valueList_->setObjectName(QStringLiteral("ListValues"));
    flagList_ = new QListWidget(lists);
    flagList_->setObjectName(QStringLiteral("ListFlags"));
    // Stretch 3 to 1 gives the value list three quarters of the height.
    listLayout->addWidget(valueList_, 3);
    listLayout->addWidget(flagList_, 1);
    plot_ = new TChartPlot(data_, splitter);
    splitter->addWidget(lists);
    splitter->addWidget(plot_);
    splitter->setStretchFactor(1, 1);
    splitter->setSizes({200, 800});
    layout->addWidget(splitter, 1);
    layout->addWidget(BuildCursorPanel());
    auto* status = new QHBoxLayout;
    statusPanel1_ = new QLabel(this);
    statusPanel1_->setObjectName(QStringLiteral("StatusPanel1"));
    statusPanel2_ = new QLabel(this);
    statusPanel2_->setObjectName(QStringLiteral("StatusPanel2"));
    intervalLabel_ = new QLabel(this);
    intervalLabel_->setObjectName(QStringLiteral("LabelUpdateInterval"));
    readOut_ = new QLabel(this);
    readOut_->setObjectName(QStringLiteral("LabelReadOut"));
    status->addWidget(readOut_);
    status->addWidget(statusPanel1_, 1);
    status->addWidget(statusPanel2_, 2);
    status->addWidget(intervalLabel_);
    layout->addLayout(status);
    for (QListWidget* list : {valueList_, flagList_}) {
        // itemChanged also fires when items are filled; FillList blocks it so that filling never
        // counts as a user tick.
        connect(list, &QListWidget::itemChanged, this, &TChartForm::SeriesTicked);
        connect(list, &QListWidget::itemDoubleClicked, this,
                [this](QListWidgetItem* item) { ChooseSeriesColor(item->text()); });
    }
    connect(plot_, &TChartPlot::Zoomed, this, &TChartForm::Zoomed);
    connect(plot_, &TChartPlot::CursorsChanged, this, [this] {
        RefreshCursorPanel();
        MarkChanged();
    });
    connect(plot_, &TChartPlot::MouseAt, this, [this](double time, double left, double right) {
        readOut_->setText(TimeText(time) + QStringLiteral("   ") + FloatToFixedText(left, 2) + QStringLiteral("   ") +
                          FloatToFixedText(right, 2));
    });
    updateTimer_.setSingleShot(true);
    connect(&updateTimer_, &QTimer::timeout, this, &TChartForm::ChartUpdateTimerTimer);
    // A zero delay runs the first tick once the event loop starts. After that,
    // ChartUpdateTimerTimer re-arms the timer itself.
    updateTimer_.start(0);
    resize(1000, 600);
    // Called last, after every named child exists, because it only replaces texts of components
    // already there.
    TranslateForm(*this);
}

TChartForm::~TChartForm() {
    if (loadState_) {
        // Cancel lets the reader stop early. The join is needed because destroying a joinable
        // std::thread terminates the program.
        loadState_->Cancel = true;
        if (loadState_->Worker.joinable())
            loadState_->Worker.join();
    }
}

void TChartForm::BuildToolBar(QVBoxLayout* layout) {
    auto* bar = new QToolBar(this);
    bar->setObjectName(QStringLiteral("ToolBar"));
    // Each action gets an object name so findChild and the language file can find it; the texts
    // here are the built-in ones.
    const auto add = [&](const char* name, const QString& text, auto slot) {
        QAction* action = bar->addAction(text, this, slot);
        action->setObjectName(QString::fromLatin1(name));
        return action;
    };
    add("ButtonRun", QStringLiteral("Run"), [this] { SetRunning(true); });
    add("ButtonPause", QStringLiteral("Pause"), [this] { SetRunning(false); });
    add("ButtonZoomIn", QStringLiteral("Zoom in (CTRL +)"), [this] { ZoomIn(); });
    add("ButtonZoomOut", QStringLiteral("Zoom out (CTRL -)"), [this] { ZoomOut(); });
    add("ButtonResetZoom", QStringLiteral("Reset zoom"), [this] { ResetZoom(); });
    add("ButtonUndoZoom", QStringLiteral("Undo zoom"), [this] { UndoZoom(); });
    add("ButtonOpenLog", QStringLiteral("Open log file"), [this] { OpenLogfileClick(); });
    add("ButtonClear", QStringLiteral("Clear chart"), [this] { ClearChart(true); });
    add("ButtonCursors", QStringLiteral("Show"), [this] { ShowCursorPanel(!cursorPanel_->isVisible()); });
    add("ButtonCursorsToScreen", QStringLiteral("Bring cursors to screen"), [this] { plot_->BringCursorsToScreen(); });
    add("ButtonScreenshot", QStringLiteral("Create Screenshot"), [this] { ScreenshotChart(); });
    add("ButtonPrint", QStringLiteral("Print"), [this] { Print1Click(); });
    add("ButtonStartLogging", QStringLiteral("Start logging"), [this] { hooks_.StartLogging(); });
    add("ButtonStopLogging", QStringLiteral("Stop logging"), [this] { hooks_.StopLogging(); });
    add("ButtonLogComments", QStringLiteral("Log comments"), [this] { hooks_.EditLogComments(); });
    QAction* grid = add("ButtonGrid", QStringLiteral("Grid"), [this](bool on) {
        // Both grid actions pass both states to SetGrid, each reading the other action's current
        // check state.
        SetGrid(on, findChild<QAction*>(QStringLiteral("ButtonGridAxis"))->isChecked());
    });
    grid->setCheckable(true);
    // The grid starts on, matching a plot that draws its grid by default only if SetGrid is not
    // called; the check state is what later toggles read.
    grid->setChecked(true);
    QAction* gridAxis = add("ButtonGridAxis", QStringLiteral("Grid on right axis"), [this, grid](bool right) {
        SetGrid(grid->isChecked(), right);
    });
    gridAxis->setCheckable(true);
    QAction* crossHair = add("ButtonCrossHair", QStringLiteral("View CrossHair"), [this](bool on) { SetCrossHair(on); });
    crossHair->setCheckable(true);
    add("ButtonSaveSettings", QStringLiteral("Save settings"),
        [this] { SaveChart2Project(QStringLiteral("TChartForm.SaveChartPosProject")); });
    layout->addWidget(bar);
}

void TChartForm::BuildMenu(QVBoxLayout* layout) {
    auto* bar = new QMenuBar(this);
    QMenu* menu = bar->addMenu(QStringLiteral("Chart"));
    menu->setObjectName(QStringLiteral("MenuChart"));
    QAction* fast = menu->addAction(QStringLiteral("Fast graphic update"));
    fast->setObjectName(QStringLiteral("FastGraphicUpdate"));
    fast->setCheckable(true);
    connect(fast, &QAction::triggered, this, [this](bool on) { hooks_.SetFastGraphicUpdate(on); });
    // The update cycle switches it off when the window state changes: the tick follows.
    connect(menu, &QMenu::aboutToShow, this, [this, fast] { fast->setChecked(hooks_.FastGraphicUpdateOn()); });
    menu->addAction(QStringLiteral("Bring to screen"), this, [this] { plot_->BringCursorsToScreen(); });
    layout->setMenuBar(bar);
}

QWidget* TChartForm::BuildCursorPanel() {
    cursorPanel_ = new QWidget(this);
    cursorPanel_->setObjectName(QStringLiteral("CursorPanel"));
    auto* layout = new QHBoxLayout(cursorPanel_);
    cursorValues_ = new QLabel(cursorPanel_);
    cursorValues_->setObjectName(QStringLiteral("LabelCursorValues"));
    // The cursor read-out is rebuilt at run time, so the language file must never replace it.
    MarkRuntimeText(*cursorValues_);
    layout->addWidget(cursorValues_);
    cursorPanel_->hide();
    return cursorPanel_;
}

void TChartForm::FillSelectionBox(const QList<QPair<QString, bool>>& series) {
    // Rebuilds every series from scratch, which drops all points and ticks. Colours come back
    // through the Colors list. Data first, then the lists read from it, then the plot graphs.
    data_.RemoveAll();
    for (const auto& [title, flag] : series)
        data_.CreateSerie(title, flag);
    FillList(*valueList_, false);
    FillList(*flagList_, true);
    plot_->RebuildGraphs(settings_.Chart1LineWidth, settings_.Chart2LineWidth);
    redrawRequested_ = true;
}

void TChartForm::FillList(QListWidget& list, bool flags) {
    // Without the blocker, each item added and ticked would call SeriesTicked and mark the chart
    // changed.
    const QSignalBlocker quiet(&list);
    list.clear();
    for (const auto& series : data_.Series()) {
        if (series->Flag != flags)
            continue;
        auto* item = new QListWidgetItem(series->Title, &list);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(series->Ticked ? Qt::Checked : Qt::Unchecked);
        item->setForeground(series->Color);
    }
}

void TChartForm::SeriesTicked(QListWidgetItem* item) {
    // The item text is the series title, so the lookup finds the series that FillList made the
    // item for.
    if (TChartSeries* series = data_.Find(item->text())) {
        series->Ticked = item->checkState() == Qt::Checked;
        MarkChanged();
        plot_->Redraw();
    }
}

void TChartForm::LiveModeStarted() {
    // Leaving external log mode clears the file's points before live points arrive.
    data_.SetExternalLogMode(false);
    SetRunning(true);
}

void TChartForm::ClearChart(bool ask) {
    if (ask && !ConfirmYesNo(Text("Msg_Clear_Chart")))
        return;
    data_.ClearChart();
    redrawRequested_ = true;
}

void TChartForm::SetRunning(bool running) {
    running_ = running;
    // Running re-applies the stored axis ranges. Zoom buttons are disabled because each running
    // tick resets the time range anyway.
    if (running)
        ApplyAxisSettings();
    for (const char* name : {"ButtonZoomIn", "ButtonZoomOut"}) {
        if (auto* action = findChild<QAction*>(QString::fromLatin1(name)))
            action->setEnabled(!running);
    }
    redrawRequested_ = true;
}

void TChartForm::ApplyAxisSettings() {
    const TChartSettings& s = settings_;
    // A range whose minimum is not below its maximum falls back to 0..100, e.g. 50..50 or 80..20.
    s.ChartYMinLeft < s.ChartYMaxLeft ? plot_->SetLeftRange(s.ChartYMinLeft, s.ChartYMaxLeft) : plot_->SetLeftRange(0, 100);
    s.ChartYMinRight < s.ChartYMaxRight ? plot_->SetRightRange(s.ChartYMinRight, s.ChartYMaxRight)
                                        : plot_->SetRightRange(0, 100);
}

void TChartForm::ChartUpdateTimerTimer() {
    try {
        if (running_) {
            double from = 0, to = 0;
            if (plot_->DataTimeRange(from, to)) {
                // ChartXMul picks seconds, minutes or hours. ChartXTime 5 with ChartXMul 1 shows
                // the last 300 seconds when ChartXLimit is set.
                static constexpr int kUnitSeconds[] = {1, 60, 3600};
                const double limit = settings_.ChartXTime * kUnitSeconds[std::clamp(settings_.ChartXMul, 0, 2)];
                if (settings_.ChartXLimit && limit > 0)
                    from = to - limit;
                // A single point gives from equal to to; the +1 keeps the range at least one
                // second wide.
                plot_->SetTimeRange(from, std::max(to, from + 1));
            }
        }
        if (running_ || redrawRequested_)
            plot_->Redraw();
        redrawRequested_ = false;
        const QCPRange range = plot_->TimeAxis()->range();
        const double now = static_cast<double>(QDateTime::currentMSecsSinceEpoch()) / 1000.0;
        // Without a time limit during live logging, the span is the time since the first live
        // point. Otherwise it is the visible range.
        const double span = settings_.ChartXLimit || data_.ExternalLogMode() || data_.StartTime == 0
                                ? range.size()
                                : now - data_.StartTime;
        updateInterval_ = ChartUpdateInterval(span, plot_->width());
        intervalLabel_->setText(ChartUpdateIntervalLabel(updateInterval_));
        const std::size_t evicted = data_.Evicted();
        // Empty text while nothing was evicted clears an earlier message.
        statusPanel1_->setText(evicted ? QStringLiteral("%1 points dropped by the store limit").arg(evicted) : QString());
    } catch (const std::exception& error) {
        // The error is only traced. The re-arm below is outside the try, so the timer keeps
        // running after a failure.
        DebugTrace(QStringLiteral("Error in TChartForm.ChartUpdateTimerTimer ") + QString::fromUtf8(error.what()));
    }
    // The interval is in seconds, e.g. 0.5 re-arms after 500 ms.
    updateTimer_.start(static_cast<int>(updateInterval_ * 1000));
}

void TChartForm::ZoomIn() {
    // The view is pushed before zooming so UndoZoom can return to it.
    zoomHistory_ << plot_->View();
    plot_->ZoomTime(kZoomIn);
    plot_->Redraw();
}

void TChartForm::ZoomOut() {
    zoomHistory_ << plot_->View();
    plot_->ZoomTime(kZoomOut);
    plot_->Redraw();
}

// The rubber band or the wheel: a live chart stops following the newest points, or the
// next redraw would take the zoom back.
void TChartForm::Zoomed(const TChartView& before) {
    zoomHistory_ << before;
    if (running_)
        SetRunning(false);
    plot_->Redraw();
}

void TChartForm::UndoZoom() {
    if (zoomHistory_.isEmpty())
        return;
    // Views come back last-in first-out, one step per call; an empty history does nothing.
    plot_->SetView(zoomHistory_.takeLast());
    plot_->Redraw();
}

void TChartForm::SetGrid(bool on, bool rightAxis) {
    plot_->SetGrid(on, rightAxis);
}

void TChartForm::ChooseSeriesColor(const QString& title) {
    TChartSeries* series = data_.Find(title);
    if (series == nullptr)
        return;
    const std::optional<QColor> chosen =
        hooks_.ChooseColor ? hooks_.ChooseColor(series->Color) : std::optional<QColor>(QColorDialog::getColor(series->Color, this));
    if (!chosen || !chosen->isValid())
        return;
    if (IsDarkChartColor(*chosen) &&
        !ConfirmYesNo(QStringLiteral("The selected dark color might be difficult to view in the chart.\r\n"
                                     "Are you sure that you want to use this color?")))
        return;
    // The colour is stored under the title, so a series with this title gets it again whenever it
    // is recreated.
    data_.Colors = WithChartColor(data_.Colors, title, *chosen);
    series->Color = *chosen;
    // The lists are refilled to show the new text colour, and the graphs are rebuilt to draw with
    // it.
    FillList(*valueList_, false);
    FillList(*flagList_, true);
    plot_->RebuildGraphs(settings_.Chart1LineWidth, settings_.Chart2LineWidth);
    plot_->Redraw();
    MarkChanged();
}

void TChartForm::ResetZoom() {
    // History is cleared, then the view fits all data and the stored axis ranges come back.
    zoomHistory_.clear();
    double from = 0, to = 0;
    if (plot_->DataTimeRange(from, to))
        plot_->SetTimeRange(from, std::max(to, from + 1));
    ApplyAxisSettings();
    plot_->Redraw();
}

void TChartForm::ShowCursorPanel(bool show) {
    cursorPanel_->setVisible(show);
    if (auto* action = findChild<QAction*>(QStringLiteral("ButtonCursors")))
        action->setText(show ? QStringLiteral("Hide") : QStringLiteral("Show"));
    for (TChartCursorLine& cursor : plot_->Cursors())
        cursor.Visible = show;
    plot_->UpdateCursors();
    RefreshCursorPanel();
}

void TChartForm::SetCrossHair(bool on) {
    settings_.ChartCrossHair = on;
    if (auto* action = findChild<QAction*>(QStringLiteral("ButtonCrossHair")))
        action->setChecked(on);
    plot_->SetCrossHairEnabled(on);
}

void TChartForm::RefreshLoggingIcons(bool loggingOrScheduled) {
    if (auto* start = findChild<QAction*>(QStringLiteral("ButtonStartLogging")))
        start->setEnabled(!loggingOrScheduled);
    if (auto* stop = findChild<QAction*>(QStringLiteral("ButtonStopLogging")))
        stop->setEnabled(loggingOrScheduled);
}

void TChartForm::RefreshCursorPanel() {
    const auto& c = plot_->Cursors();
    const QCPRange left = plot_->ValueRect()->axis(QCPAxis::atLeft)->range();
    const QCPRange right = plot_->ValueRect()->axis(QCPAxis::atRight)->range();
    const auto toRight = [&](double v) { return LeftToRightAxis(v, left.lower, left.upper, right.lower, right.upper); };
    // Cursors 0 and 1 are times and 2 and 3 are left-axis values. Cursors 4 and 5 are converted
    // from left-axis to right-axis values using both current ranges.
    const double r1 = toRight(c[4].Position), r2 = toRight(c[5].Position);
    const auto number = [](double v) { return FloatToFixedText(v, 1); };
    cursorValues_->setText(
        QStringLiteral("X1 %1   X2 %2   Delta X %3   Y left %4 / %5 (%6)   Y right %7 / %8 (%9)")
            .arg(TimeText(c[0].Position), TimeText(c[1].Position), DeltaXText(c[1].Position - c[0].Position),
                 number(c[2].Position), number(c[3].Position), number(std::fabs(c[3].Position - c[2].Position)),
                 number(r1), number(r2), number(std::fabs(r2 - r1))));
}

void TChartForm::MarkChanged() {
    // The caption gets " *" once. Later calls do nothing until saving or loading settings clears
    // changed_.
    if (changed_)
        return;
    changed_ = true;
    setWindowTitle(Text("Msg_Chart_Caption") + QStringLiteral(" *"));
}

void TChartForm::keyPressEvent(QKeyEvent* event) {
    const bool ctrl = event->modifiers() & Qt::ControlModifier;
    const int key = event->key();
    if (ctrl && (key == Qt::Key_I || key == Qt::Key_Plus)) {
        ZoomIn();
    } else if (ctrl && (key == Qt::Key_O || key == Qt::Key_Minus)) {
        ZoomOut();
    } else {
        QWidget::keyPressEvent(event);
    }
}

void TChartForm::dragEnterEvent(QDragEnterEvent* event) {
    // Any URL drag is accepted here; the file name is checked in LoadExternalCSV.
    if (event->mimeData()->hasUrls())
        event->acceptProposedAction();
}

void TChartForm::dropEvent(QDropEvent* event) {
    FilesDropped(*event->mimeData());
}

void TChartForm::FilesDropped(const QMimeData& mime) {
    const QList<QUrl> urls = mime.urls();
    // Only the first dropped file is loaded.
    if (!urls.isEmpty())
        LoadExternalCSV(urls.front().toLocalFile());
}

void TChartForm::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // A resize only requests a redraw, which the next timer tick performs.
    redrawRequested_ = true;
}

void TChartForm::closeEvent(QCloseEvent* event) {
    // The question appears only when something changed; either answer lets the window close.
    if (changed_ && ConfirmYesNo(Text("Msg_Chart_Changed")))
        SaveChart2Project(QStringLiteral("TChartForm.SaveChart2Project"));
    QWidget::closeEvent(event);
}

void TChartForm::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() != QEvent::WindowStateChange)
        return;
    // The update cycle reads this through Maximised() after the hook runs.
    data_.WindowMaximised = isMaximized();
    hooks_.WindowStateChanged();
}

void TChartForm::SaveChart2Project(const QString& reason) {
    // Works on a copy so that SaveSettings keeps the cursor fields the plot does not hold.
    TChartSettings settings = settings_;
    SaveSettings(settings);
    hooks_.SaveChartSettings(settings, reason);
    changed_ = false;
    setWindowTitle(Text("Msg_Chart_Caption"));
}

void TChartForm::OpenLogfileClick() {
    TFileDialogRequest request;
    request.Title = Text("Msg_Open_Log");
    request.Filter = QStringLiteral("Log files (*.Csv)|*.Csv|All files (*.*)|*.*");
    request.DefaultExt = QStringLiteral("csv");
    if (const auto chosen = FileDialogs().OpenFile(request))
        LoadExternalCSV(*chosen);
}

bool TChartForm::LoadExternalCSV(const QString& fileName) {
    // The name is checked before anything else, and a running load refuses a second one.
    if (!IsCsvName(fileName)) {
        MessageBoxes().ShowMessage(QStringLiteral("Allowed only the CSV files"), mtError, mbOK);
        return false;
    }
    if (Loading())
        return false;
    if (hooks_.LoggingOn() && !ConfirmYesNo(QStringLiteral("Logging will be stopped, continue?")))
        return false;
    if (data_.HasPoints() && !ConfirmYesNo(Text("Msg_Clear_Chart_Sure")))
        return false;
    // Running and communication stop before reading, so no live point mixes with file points.
    SetRunning(false);
    hooks_.StopCommunication();
    auto state = std::make_shared<TLoadState>();
    state->FileName = fileName;
    progress_ = new QProgressDialog(Text("Msg_Init_Logfile"), Text("Msg_Cancel"), 0, kProgressSteps, this);
    progress_->setObjectName(QStringLiteral("LoadProgress"));
    progress_->setWindowModality(Qt::WindowModal);
    progress_->setMinimumDuration(0);
    connect(progress_, &QProgressDialog::canceled, this, [state] { state->Cancel = true; });
    const std::size_t limit = data_.StoreLimit();
    // The worker gets the limit by value and never touches data_. An unreadable file gives empty
    // bytes for the reader.
    state->Worker = std::thread([state, limit] {
        QFile file(state->FileName);
        const QByteArray bytes = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
        TLogReadControl control;
        control.Cancel = &state->Cancel;
        // Stores share times 1000, e.g. 0.5 becomes 500, which the poll copies into the dialog.
        control.Progress = [&state](double share) { state->Progress = static_cast<int>(share * kProgressSteps); };
        state->Loaded = LoadLogPoints(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())),
                                      limit, control);
        // Set last, after Loaded is written, so the poll never sees a half-filled result.
        state->Done = true;
    });
    connect(&state->Poll, &QTimer::timeout, this, [this] {
        // The poll runs on the GUI thread, so the dialog and LoadFinished are only touched there.
        if (progress_)
            progress_->setValue(loadState_->Progress);
        if (loadState_->Done)
            LoadFinished();
    });
    state->Poll.start(kLoadPollMs);
    loadState_ = std::move(state);
    return true;
}

void TChartForm::LoadFinished() {
    // loadState_ is emptied so Loading() turns false. The local copy keeps Poll and Worker alive
    // until this function returns.
    std::shared_ptr<TLoadState> state = std::move(loadState_);
    state->Poll.stop();
    // Done is the worker's last step, so the join waits only for the thread to finish returning.
    state->Worker.join();
    if (progress_)
        progress_->deleteLater();
    // Problems are copied before Loaded is moved into the chart.
    const QStringList problems = state->Loaded.Result.Problems;
    const qint64 problemCount = state->Loaded.Result.ProblemCount;
    ShowLoadedLog(data_, std::move(state->Loaded));
    FillList(*valueList_, false);
    FillList(*flagList_, true);
    plot_->RebuildGraphs(settings_.Chart1LineWidth, settings_.Chart2LineWidth);
    statusPanel2_->setText(QStringLiteral("Opened logfile: ") + state->FileName);
    if (problemCount > 0) {
        QStringList lines{Text("Msg_Error_Read_LogFile")};
        lines << problems;
        // With 3 problem lines kept and a count of 40, a last line reads "... 40 lines in all".
        if (problemCount > problems.size())
            lines << QStringLiteral("... %1 lines in all").arg(problemCount);
        hooks_.ShowReadProblems(lines);
    }
    // Fits the view to the loaded data and clears any zoom history.
    ResetZoom();
}

void ToggleChartWindow(QWidget& chart) {
    // A visible, unminimised window hides; a hidden or minimised one is restored, raised and
    // activated.
    if (chart.isVisible() && !chart.isMinimized()) {
        chart.hide();
        return;
    }
    chart.showNormal();
    chart.raise();
    chart.activateWindow();
}

void TChartForm::LoadSettings(const TChartSettings& settings) {
    settings_ = settings;
    // Line widths are held to 1..10, e.g. 0 becomes 1 and 25 becomes 10.
    settings_.Chart1LineWidth = std::clamp(settings.Chart1LineWidth, 1, 10);
    settings_.Chart2LineWidth = std::clamp(settings.Chart2LineWidth, 1, 10);
    auto& cursors = plot_->Cursors();
    for (std::size_t i = 0; i < cursors.size(); ++i) {
        // Cursor values come from the argument, with width and style clamped, not from the stored
        // copy.
        const TChartCursor& stored = settings.Cursors[i];
        cursors[i].Visible = stored.Visible;
        cursors[i].Pen = QPen(FromStoredColor(stored.PenColor), std::clamp(stored.PenWidth, 1, 10),
                              PenStyleOf(stored.PenStyle));
    }
    // An empty colour list keeps the current one.
    if (!settings.ChartColors.isEmpty())
        data_.Colors = settings.ChartColors;
    SetCrossHair(settings.ChartCrossHair);
    plot_->UpdateCursors();
    plot_->RebuildGraphs(settings_.Chart1LineWidth, settings_.Chart2LineWidth);
    ApplyAxisSettings();
    // Loading clears the changed mark that SetCrossHair and the rebuild may leave behind.
    changed_ = false;
    setWindowTitle(Text("Msg_Chart_Caption"));
}

void TChartForm::SaveSettings(TChartSettings& settings) const {
    // Cursor fields the plot does not hold are taken from the caller's settings.
    const std::array<TChartCursor, 6> before = settings.Cursors;
    settings = settings_;
    const auto& cursors = plot_->Cursors();
    for (std::size_t i = 0; i < cursors.size(); ++i) {
        settings.Cursors[i] = before[i];
        settings.Cursors[i].Visible = cursors[i].Visible;
        settings.Cursors[i].PenColor = ToStoredColor(cursors[i].Pen.color());
        settings.Cursors[i].PenWidth = cursors[i].Pen.width();
        settings.Cursors[i].PenStyle = StoredPenStyle(cursors[i].Pen.style());
    }
    settings.ChartColors = data_.Colors;
    // 2 maximised, 1 minimised, 0 normal.
    settings.ChartState = isMaximized() ? 2 : isMinimized() ? 1 : 0;
    // A maximised window keeps the last stored position and size.
    if (!isMaximized()) {
        settings.ChartLeft = x(), settings.ChartTop = y();
        settings.ChartWidth = width(), settings.ChartHeight = height();
    }
}

}  // namespace orvane

/*
 * Builds the window's widgets, forwards its buttons to the TMemoryReadout engine, and redraws from
 * the engine's display each time the engine calls Changed. ShowJob starts a job: it gives the
 * engine a fresh bus, copies the job in and lays the window out by the job's kind. A log job
 * starts reading at once; a dump waits for "1 Start reading". When a log job ends, the engine's
 * Finished result goes to RawWritten or CsvWritten, chosen by the job's output, while "3 Write to
 * file" calls WriteRaw directly. Closing the window hands the bus back through the engine's Closed
 * and then tells the owner through OnClosed.
 */
#include "maintenance/MemoryReadoutForm.h"

#include "lang/TranslateForm.h"

#include "bus/BusSession.h"
#include "lang/LanguageText.h"
#include "maintenance/SessionFlashBus.h"
#include "platform/FileDialogs.h"
#include "platform/MessageBoxes.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QGridLayout>
#include <QGroupBox>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace orvane {

namespace {

QString Lang(const char* key) { return GetLanguageText(QString::fromLatin1(key)); }

QPushButton* Button(const QString& caption, const char* name, QWidget* parent) {
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(QLatin1String(name));
    return button;
}

QLabel* Label(const char* name, QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setObjectName(QLatin1String(name));
    return label;
}

}  // namespace

// The header declares nvscan_, waiter_ and pacing_ before readout_, so each is built before
// anything that takes a reference to it. Reordering those members would hand the engine an
// unconstructed object.
TFormMemoryReadoutGui::TFormMemoryReadoutGui(TBusSession& session, QString libraryDir,
                                             QWidget* parent)
    : QWidget(parent, Qt::Window),
      session_(session),
      libraryDir_(std::move(libraryDir)),
      waiter_(session.Clock()),
      pacing_(session.Clock(), waiter_),
      readout_(nvscan_, pacing_, QtTimerFactory()) {
    setObjectName(QStringLiteral("FormMemoryReadoutGui"));
    setWindowTitle(QStringLiteral("Read Device Memory"));
    auto* layout = new QVBoxLayout(this);
    description_ = Label("LabelDescription", this);
    description_->setWordWrap(true);
    layout->addWidget(description_);
    BuildConfiguration();
    layout->addWidget(configuration_);
    BuildProgress();
    cancelClose_ = Button(QStringLiteral("Close"), "ButtonCancelClose", this);
    layout->addWidget(cancelClose_, 0, Qt::AlignRight);
    connect(cancelClose_, &QPushButton::clicked, this, [this] { ButtonCancelCloseClick(); });
    // Returns nullopt when the box is cancelled, which the engine's ButtonStartClick takes as the
    // end of the start dialog.
    AskNumber = [this](const QString& caption, const QString& prompt, const QString& preset) {
        bool ok = false;
        const QString text = QInputDialog::getText(this, caption, prompt, QLineEdit::Normal, preset, &ok);
        return ok ? std::optional<QString>(text) : std::nullopt;
    };
    readout_.Changed = [this] { ShowDisplay(); };
    readout_.Finished = [this](const TReadoutResult& result) { LogJobEnded(result); };
    // These labels get their text at run time from the engine's display, and they are marked
    // before TranslateForm walks the form.
    for (QLabel* shown : {description_, device_, address_, size_, status_, estimate_})
        MarkRuntimeText(*shown);
    TranslateForm(*this);
    resize(460, 320);
}

void TFormMemoryReadoutGui::BuildConfiguration() {
    configuration_ = new QGroupBox(QStringLiteral("Configuration"), this);
    configuration_->setObjectName(QStringLiteral("GroupConfiguration"));
    auto* grid = new QGridLayout(configuration_);
    auto* outputLabel = new QLabel(QStringLiteral("Output File:"), configuration_);
    outputLabel->setObjectName(QStringLiteral("LabelOutputFile"));
    grid->addWidget(outputLabel, 0, 0);
    outputFile_ = new QLineEdit(configuration_);
    outputFile_->setObjectName(QStringLiteral("EditOutputFile"));
    grid->addWidget(outputFile_, 0, 1, 1, 2);
    auto* browse = Button(QStringLiteral("2 Browse"), "ButtonBrowse", configuration_);
    grid->addWidget(browse, 0, 3);
    device_ = Label("LabelDevice", configuration_);
    address_ = Label("LabelAddress", configuration_);
    size_ = Label("LabelSize", configuration_);
    grid->addWidget(device_, 1, 0);
    grid->addWidget(address_, 1, 1);
    grid->addWidget(size_, 1, 2);
    start_ = Button(QStringLiteral("1 Start reading"), "ButtonStart", configuration_);
    write_ = Button(QStringLiteral("3 Write to file"), "ButtonWrite", configuration_);
    grid->addWidget(start_, 2, 0);
    grid->addWidget(write_, 2, 3);
    connect(browse, &QPushButton::clicked, this, [this] { ButtonBrowseClick(); });
    connect(start_, &QPushButton::clicked, this, [this] { ButtonStartClick(); });
    connect(write_, &QPushButton::clicked, this, [this] { ButtonwriteClick(); });
}

void TFormMemoryReadoutGui::BuildProgress() {
    auto* group = new QGroupBox(QStringLiteral("Progress"), this);
    group->setObjectName(QStringLiteral("GroupProgress"));
    auto* column = new QVBoxLayout(group);
    progress_ = new QProgressBar(group);
    progress_->setObjectName(QStringLiteral("ProgressBar"));
    status_ = Label("LabelStatus", group);
    estimate_ = Label("LabelEstimate", group);
    column->addWidget(progress_);
    column->addWidget(status_);
    column->addWidget(estimate_);
    // Adds the group through layout(), so this must run after the constructor has installed the
    // QVBoxLayout. The group lands between the configuration group and the Cancel/Close button.
    static_cast<QVBoxLayout*>(layout())->addWidget(group);
}

void TFormMemoryReadoutGui::ShowDisplay() {
    const TReadoutDisplay& display = readout_.Display();
    status_->setText(display.Status);
    estimate_->setText(display.Estimate);
    device_->setText(display.DeviceLabel);
    address_->setText(display.AddressLabel);
    size_->setText(display.SizeLabel);
    // QProgressBar shows a busy indicator when its range is 0..0, so a maximum of 0 becomes 1. It
    // also ignores values outside the range, so the position is capped to keep the bar full rather
    // than stale.
    progress_->setMaximum(std::max(display.Maximum, 1));
    progress_->setValue(std::min(display.Position, progress_->maximum()));
    cancelClose_->setText(display.Running ? QStringLiteral("Cancel") : QStringLiteral("Close"));
    // Both buttons stay disabled while a job runs, so neither a second start nor a raw write can
    // start over it.
    start_->setEnabled(!display.Running);
    write_->setEnabled(!display.Running);
}

void TFormMemoryReadoutGui::Front() {
    show();
    raise();
    activateWindow();
}

// Sets the flash geometry on the current job and reloads the parser library on every call,
// returning whether it loaded. ShowJob later assigns a whole job, which replaces these three
// fields.
bool TFormMemoryReadoutGui::setDevFlashSize(int device, int flashSize, int sectorSize) {
    TReadoutJob& job = readout_.Job();
    job.Device = device;
    job.FlashSize = flashSize;
    job.SectorSize = sectorSize;
    return nvscan_.load(libraryDir_);
}

void TFormMemoryReadoutGui::ApplySetup() {
    configuration_->setVisible(readout_.Job().Kind == TReadoutKind::Dump);
    outputFile_->setText(readout_.Job().OutputFile);
    readout_.SetRangeLabels();
    ShowDisplay();
}

void TFormMemoryReadoutGui::ShowJob(const TReadoutJob& job, const QString& description) {
    // Each job gets its own bus for as long as the window is on screen; closeEvent hands it back
    // through the engine's Closed.
    readout_.Begin(std::make_unique<TSessionFlashBus>(session_));
    readout_.Job() = job;
    description_->setText(description);
    ApplySetup();
    if (job.Kind == TReadoutKind::Dump)
        session_.ClearBusRequests(false, false);
    Front();
    // Lets the window paint before a log job queues its requests; from requestArea on, the
    // engine's one-second timer drives the job.
    QApplication::processEvents();
    if (job.Kind == TReadoutKind::Log)
        readout_.requestArea();
}

void TFormMemoryReadoutGui::Alert() {
    if (QWidget* active = QApplication::activeWindow())
        QApplication::alert(active);
}

void TFormMemoryReadoutGui::LogJobEnded(const TReadoutResult& result) {
    if (readout_.Job().Output == TReadoutOutput::Raw)
        RawWritten(result);
    else
        CsvWritten(result);
}

void TFormMemoryReadoutGui::CsvWritten(const TReadoutResult& result) {
    // Failed and Cancelled both land here: the engine's status text is shown modally and the
    // window stays open.
    if (result.End != TReadoutEnd::Complete && result.End != TReadoutEnd::Incomplete) {
        ShowErrorModal(readout_.Display().Status);
        return;
    }
    // Copied before close(), because close() runs closeEvent and the engine's Closed; the steps
    // below read only this copy.
    const TReadoutJob job = readout_.Job();
    close();
    Alert();
    if (result.End == TReadoutEnd::Incomplete)
        MessageBoxes().ShowMessageModal(QStringLiteral("The file is incomplete: %1 records could not be read and were left out.")
                                            .arg(result.RecordsLeftOut),
                                        mtWarning, mbOK);
    if (!job.ErrorLogJob) {
        MessageBoxes().ShowMessage(QStringLiteral("Retrieved data successfully"), mtInformation, mbOK);
        return;
    }
    // With SkipDialog the viewer opens without asking, and the same flag tells the viewer to
    // delete the file after loading it.
    if (job.SkipDialog || ConfirmYesNo(QStringLiteral("Retrieved data successfully.\r\nDo you want to open it?")))
        if (ShowErrorLog)
            ShowErrorLog(job.OutputFile, job.SkipDialog);
}

void TFormMemoryReadoutGui::RawWritten(const TReadoutResult& result) {
    // A cancelled raw job reports nothing: the status already shows the cancel.
    if (result.End == TReadoutEnd::Cancelled)
        return;
    if (result.End != TReadoutEnd::Complete) {
        QString text = readout_.Display().Status;
        // For an incomplete dump, result.File names the ".partial" file, so the message points to
        // it only when that file exists.
        if (QFile::exists(result.File))
            text += QStringLiteral("\r\nThe bytes read so far are kept in ") + result.File;
        ShowErrorModal(text);
        return;
    }
    // On success the window stays open, unlike a finished CSV job; only the information box and
    // the taskbar alert are shown.
    MessageBoxes().ShowMessage(
        QStringLiteral("Retreived data succesfully.\r\nClose the reading window to resume the updating of the project window."),
        mtInformation, mbOK);
    Alert();
}

void TFormMemoryReadoutGui::ButtonBrowseClick() {
    // The dialog opens at the path already typed, or at the home folder when the field is empty.
    const std::optional<QString> path = FileDialogs().SaveFile(
        {Lang("Save raw binary contents"), QStringLiteral("Parameter files (*.bin)|*.bin|All files (*.*)|*.*"),
         QStringLiteral("bin"),
         outputFile_->text().isEmpty() ? QDir::homePath() : outputFile_->text()});
    if (path)
        outputFile_->setText(*path);
}

void TFormMemoryReadoutGui::ButtonStartClick() { readout_.ButtonStartClick(AskNumber); }

void TFormMemoryReadoutGui::ButtonwriteClick() {
    if (readout_.Running())
        return;
    // The engine writes to the job's OutputFile, so the edited text has to be copied in before
    // WriteRaw.
    readout_.Job().OutputFile = outputFile_->text();
    RawWritten(readout_.WriteRaw());
    // Redraws afterwards because WriteRaw may change the engine's status without calling Changed.
    ShowDisplay();
}

// The button closes the window under either caption, "Cancel" or "Close"; closeEvent does the
// rest.
void TFormMemoryReadoutGui::ButtonCancelCloseClick() { close(); }

void TFormMemoryReadoutGui::closeEvent(QCloseEvent* event) {
    // The engine gets its bus back first, then the display is redrawn, then the owner is notified.
    // The close is always accepted.
    readout_.Closed();
    ShowDisplay();
    if (OnClosed)
        OnClosed();
    event->accept();
}

}  // namespace orvane

// "Read Device Memory": the window of a memory readout. It shows the job of its
// TMemoryReadout engine and forwards its buttons and its one-second timer; the end of a
// job (viewer, questions, the window alert) is decided here from the engine's result.
#pragma once

#include "bus/EventWaiter.h"
#include "maintenance/MemoryReadout.h"
#include "maintenance/ReadoutCommands.h"

#include <QWidget>

class QGroupBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;

namespace orvane {

class TBusSession;

class TFormMemoryReadoutGui : public QWidget, public TReadoutWindow {
    Q_OBJECT
public:
    // `libraryDir`: where libnvscan.so is looked for (the program's folder).
    TFormMemoryReadoutGui(TBusSession& session, QString libraryDir, QWidget* parent = nullptr);

    // TReadoutWindow
    bool JobRunning() override { return readout_.Running(); }
    void Front() override;
    void HideWindow() override { hide(); }
    bool setDevFlashSize(int device, int flashSize, int sectorSize) override;
    void ShowJob(const TReadoutJob& job, const QString& description) override;

    // The layout of the job's kind: the "Configuration" group for a dump only.
    void ApplySetup();
    TMemoryReadout& Readout() { return readout_; }
    TNvscanInterface& Nvscan() { return nvscan_; }

    // The input boxes of "1 Start reading" (tests script them).
    TAskNumber AskNumber;
    // The error-log viewer on a file, deleting it after loading when asked.
    std::function<void(const QString& file, bool deleteFile)> ShowErrorLog;
    // The window was closed: the project window may update again.
    std::function<void()> OnClosed;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void BuildConfiguration();
    void BuildProgress();
    void ShowDisplay();
    void LogJobEnded(const TReadoutResult& result);
    void RawWritten(const TReadoutResult& result);
    void CsvWritten(const TReadoutResult& result);
    void Alert();
    void ButtonBrowseClick();
    void ButtonStartClick();
    void ButtonwriteClick();
    void ButtonCancelCloseClick();

    TBusSession& session_;
    QString libraryDir_;
    TNvscanInterface nvscan_;
    TEventLoopWaiter waiter_;
    TOperationPacing pacing_;
    TMemoryReadout readout_;
    QLabel* description_;
    QGroupBox* configuration_;
    QLineEdit* outputFile_;
    QLabel* device_;
    QLabel* address_;
    QLabel* size_;
    QPushButton* write_;
    QPushButton* start_;
    QLabel* status_;
    QLabel* estimate_;
    QProgressBar* progress_;
    QPushButton* cancelClose_;
};

}  // namespace orvane

// "Test mode - Writing output bytes": drives a controller's outputs through test mode.
// The window shows and forwards; TTestModeController holds the rules.
#pragma once

#include "maintenance/TestModeController.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTimer;

namespace orvane {

class TTestModeForm : public QDialog {
    Q_OBJECT
public:
    TTestModeForm(TTestModeLink link, QWidget* parent = nullptr);

    // setupGui: the device and the tag, timer stopped, sequence number 170.
    void setupGui(int device, const TTestModeTag& tag, const QString& tagText);
    TTestModeController& Controller() { return controller_; }
    // The update cycle writes a watch marked as a test-mode output bit.
    void toggleBit(int p, bool state);
    bool isTestModeActive() const { return controller_.isTestModeActive(); }
    // The communication is about to stop: the timer ends and test mode is left first.
    void CommunicationStopping();
    // Every second: the link watch (a lost link stops the timer, its return reverts).
    void CheckLink();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void ShowSequence();
    void OutputsEdited();
    void TimerStopped();

    TTestModeController controller_;
    QSpinBox* device_;
    QSpinBox* byteCount_;
    QSpinBox* interval_;
    QSpinBox* sequence_;
    QLabel* sequenceLabel_;
    QLabel* tagLabel_;
    QLineEdit* outputs_;
    QPushButton* schedule_;
    QPushButton* timerOnly_;
    QTimer* timer_;
    QTimer* linkTimer_;
};

}  // namespace orvane

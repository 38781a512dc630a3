// The progress window of parameter-set reads and writes: a log of what happens, a bar and
// the Cancel button. It shows and forwards; the engines decide (OperationProgress.h).
#pragma once

#include "maintenance/OperationProgress.h"

#include <QDialog>

class QListWidget;
class QProgressBar;
class QPushButton;

namespace orvane {

class TOperationProgressForm : public QDialog, public TOperationProgress {
    Q_OBJECT
public:
    explicit TOperationProgressForm(QWidget* parent = nullptr);

    void Begin(const QString& cancelCaption) override;
    void AddLog(const QString& line) override;
    void SetRange(int maximum) override;
    void SetPosition(int position) override;
    bool CancelPressed() const override { return cancelPressed_; }
    void ForgetCancel() override { cancelPressed_ = false; }
    void Finish() override;

protected:
    void reject() override;  // Escape and the window's close button press Cancel

private:
    QListWidget* log_;
    QProgressBar* bar_;
    QPushButton* cancel_;
    bool cancelPressed_ = false;
};

}  // namespace orvane

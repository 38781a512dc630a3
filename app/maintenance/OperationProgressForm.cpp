/*
 * Shows a log list, a progress bar and a Cancel button for a long operation. Pressing the button,
 * Escape or the window's close button only sets a flag, which the engines poll through
 * CancelPressed. Begin clears the log, the bar and the flag and shows the dialog; Finish hides it.
 */
#include "maintenance/OperationProgressForm.h"

#include "lang/TranslateForm.h"

#include <QHBoxLayout>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace orvane {

TOperationProgressForm::TOperationProgressForm(QWidget* parent)
    : QDialog(parent), log_(new QListWidget(this)), bar_(new QProgressBar(this)),
      cancel_(new QPushButton(QStringLiteral("Cancel"), this)) {
    setObjectName(QStringLiteral("OperationProgressForm"));
    setWindowTitle(QStringLiteral("Progress"));
    log_->setObjectName(QStringLiteral("ProgressLog"));
    bar_->setObjectName(QStringLiteral("ProgressBar"));
    cancel_->setObjectName(QStringLiteral("CancelButton"));
    MarkRuntimeText(*cancel_);
    connect(cancel_, &QPushButton::clicked, this, [this] { cancelPressed_ = true; });
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cancel_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(log_);
    layout->addWidget(bar_);
    layout->addLayout(buttons);
    resize(460, 320);
    TranslateForm(*this);
}

void TOperationProgressForm::Begin(const QString& cancelCaption) {
    log_->clear();
    // The range 0..1 keeps the bar out of Qt's busy indicator, which a 0..0 range would show,
    // until SetRange arrives.
    bar_->setRange(0, 1);
    bar_->setValue(0);
    cancel_->setText(cancelCaption);
    cancelPressed_ = false;
    show();
}

void TOperationProgressForm::AddLog(const QString& line) {
    log_->addItem(line);
    log_->scrollToBottom();
}

// The maximum is at least 1 for the same reason: a range of 0..0 would make the bar busy.
void TOperationProgressForm::SetRange(int maximum) { bar_->setRange(0, std::max(1, maximum)); }

void TOperationProgressForm::SetPosition(int position) {
    // QProgressBar ignores values outside its range, so the position is clamped instead.
    bar_->setValue(std::clamp(position, bar_->minimum(), bar_->maximum()));
}

void TOperationProgressForm::Finish() { hide(); }

// Not calling QDialog::reject keeps the dialog open; only the flag is set, and the engine decides
// when to stop.
void TOperationProgressForm::reject() { cancelPressed_ = true; }

}  // namespace orvane

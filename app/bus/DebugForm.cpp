/*
 * Builds the log window as a top-level widget: a read-only, unwrapped text area above a
 * right-aligned row with Clear and Close. AddLine and AddLines append to the text area, Clear
 * empties it, and Text returns everything it shows.
 */
#include "bus/DebugForm.h"

#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace orvane {

// Qt::Window makes the form a window of its own even when it has a parent.
TDebugForm::TDebugForm(QWidget* parent) : QWidget(parent, Qt::Window) {
    setObjectName(QStringLiteral("DebugForm"));
    setWindowTitle(QStringLiteral("Log Form"));
    memo_ = new QPlainTextEdit(this);
    memo_->setObjectName(QStringLiteral("Memo1"));
    memo_->setReadOnly(true);
    memo_->setLineWrapMode(QPlainTextEdit::NoWrap);
    auto* clear = new QPushButton(QStringLiteral("Clear"), this);
    clear->setObjectName(QStringLiteral("ButtonClear"));
    auto* close = new QPushButton(QStringLiteral("Close"), this);
    close->setObjectName(QStringLiteral("ButtonClose"));
    connect(clear, &QPushButton::clicked, this, &TDebugForm::Clear);
    // Close only hides the form, so its text survives and shows again when the form is reopened.
    connect(close, &QPushButton::clicked, this, &QWidget::hide);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(clear);
    buttons->addWidget(close);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(memo_);
    layout->addLayout(buttons);
    resize(520, 360);
}

void TDebugForm::AddLine(const QString& line) {
    memo_->appendPlainText(line);
}

void TDebugForm::AddLines(const QStringList& lines) {
    // Each entry becomes its own paragraph, in list order, and an empty list adds nothing.
    for (const QString& line : lines) AddLine(line);
}

void TDebugForm::Clear() {
    memo_->clear();
}

QString TDebugForm::Text() const {
    return memo_->toPlainText();
}

}  // namespace orvane

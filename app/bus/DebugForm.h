// The log window ("Log Form"): a plain text list of the problems found while reading log
// files and projects, with "Clear" and "Close".
#pragma once

#include <QWidget>

class QPlainTextEdit;

namespace orvane {

class TDebugForm : public QWidget {
public:
    explicit TDebugForm(QWidget* parent = nullptr);

    void AddLine(const QString& line);
    void AddLines(const QStringList& lines);
    void Clear();
    QString Text() const;

private:
    QPlainTextEdit* memo_;
};

}  // namespace orvane

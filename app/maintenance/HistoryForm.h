// "HistoryForm": edits the project's history list and the level that may clear the
// history. The window shows and forwards; THistoryEditor holds the rules.
#pragma once

#include "maintenance/HistoryEditor.h"

#include <QDialog>
#include <functional>

class QComboBox;
class QLineEdit;
class QPlainTextEdit;

namespace orvane {

class THistoryForm : public QDialog {
    Q_OBJECT
public:
    // `save` writes the project settings once the list and level are stored.
    THistoryForm(THistorySettings& settings, std::function<void(const QString& caller)> save,
                 QWidget* parent = nullptr);

    THistoryEditor& Editor() { return editor_; }
    void SelectLine(int line);

private:
    QLineEdit* Field(const char* name);
    void ShowLines();
    void Apply(const QString& error);
    THistoryFields Fields() const;
    void ButtonSaveClick();

    THistorySettings& settings_;
    std::function<void(const QString&)> save_;
    THistoryEditor editor_;
    QPlainTextEdit* memo_;
    QPlainTextEdit* marker_;
    QLineEdit* address_;
    QLineEdit* count_;
    QLineEdit* value_;
    QComboBox* level_;
};

}  // namespace orvane

// The watch editor "Watch property editor": ten pages over TWatchFormState. The widgets
// only show the state and forward the user's changes; the rules are in WatchForm*.h of
// the core. A fresh dialog is made for every opening.
#pragma once

#include "watches/WatchFormActions.h"
#include "watches/WatchFormOk.h"

#include <QDialog>
#include <functional>
#include <memory>
#include <vector>

class QComboBox;
class QLabel;
class QLineEdit;
class QListView;
class QStringListModel;
class QPlainTextEdit;
class QTabWidget;
class QWidget;

namespace orvane {

struct TWatchFormEnvironment {
    TWatchFormContext Context;
    const TWatchList* Active = nullptr;
    const TWatchList* Passive = nullptr;
    QString ProjectDir;
    TColor ScreenBackground = kColorWhite;
    TValueDescriptionList* DefaultList = nullptr;  // "Default" empties it
    TWatchFormHost* Host = nullptr;
};

class TWatchFormBuilder;

class TWatchForm : public QDialog {
    Q_OBJECT
public:
    TWatchForm(const TSetData& work, const TWatchFormEnvironment& environment, QWidget* parent);
    ~TWatchForm() override;

    const TWatchFormState& State() const { return state_; }
    const TWatchFormOk& Outcome() const { return outcome_; }
    QTabWidget& Pages() { return *pages_; }
    void ShowPage(TWatchFormPage page);

    // A formula preset of the output (or input) field's pop-up menu.
    void ChoosePreset(bool output, int index);
    void OkClick();
    void DefaultClick();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    friend class TWatchFormBuilder;
    void Open(const TSetData& work);
    void Refresh();  // every control from the state
    void ApplyTypeConfig();
    void ApplyEnables();
    void RefillLabels();
    void PickLine(int row, bool always);
    void ReferenceTyped(const QString& text);
    void ReferenceDone();
    void PageSwitched();
    void FocusField(const QString& objectName);

    std::unique_ptr<TWatchFormBuilder> builder_;  // the controls' handlers refer to it
    TWatchFormEnvironment env_;
    TSetData work_;
    TWatchFormState state_;
    TWatchFormOk outcome_;
    TWatchTypeConfig config_;
    QTabWidget* pages_ = nullptr;
    std::vector<QWidget*> pageWidgets_;
    std::vector<std::function<void()>> loaders_;
    QListView* labels_ = nullptr;  // a plain view: list files hold tens of thousands of labels
    QStringListModel* labelModel_ = nullptr;
    int LabelRow() const;
    void SelectLabelRow(int row);
    QStringList labelLines_;
    bool sorted_ = false;
    bool refreshing_ = false;
};

}  // namespace orvane

// The value input dialog: one non-modal window, reused for every entry, over the core's
// TValueInput (app/watches/ValueInput.h). It shows the value in the watch's format with
// the limits, or the watch's descriptions to pick from; OK hands the raw value to the
// callback (the main window's pending write), a refused value beeps and stays.
#pragma once

#include "watches/ValueInput.h"

#include <QDialog>
#include <functional>

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QWidget;

namespace orvane {

class TInputForm : public QDialog {
public:
    using TCodecSource = std::function<TCodecContext()>;
    using TAccepted = std::function<void(TWatchModel& element, const QString& rawValue)>;

    TInputForm(TCodecSource codec, TAccepted accepted, QWidget* parent = nullptr);

    // Cancels an entry in progress and opens the window for `element`, not modal.
    void StartEntry(TWatchModel& element, const TDisplayUnits& units);
    // Closes without a value (editing became forbidden, a new project).
    void CancelEntry();
    // The element is deleted: an entry for it ends without a value.
    void ElementRemoved(const TWatchModel& element);
    TWatchModel* Element() const { return input_.Element(); }

    // Set by "Ok", "Cancel" and Enter.
    bool buttonWasClicked = false;

    const TValueInput& Input() const { return input_; }

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    // Esc, the window frame and Cancel: no value.
    void reject() override;

private:
    void ShowInput();
    void FormatChosen(int format);
    void OkClick();
    void CancelClick();
    void TakeFields();

    TValueInput input_;
    TCodecSource codec_;
    TAccepted accepted_;
    QWidget* defaultPanel_;
    QComboBox* formatBox_;
    QLineEdit* valueEdit_;
    QLabel* minLimit_;
    QLabel* maxLimit_;
    QWidget* descriptionPanel_;
    QListWidget* descriptions_;
    QPushButton* ok_;
    QPushButton* cancel_;
};

}  // namespace orvane

// The message box as a real window: QMessageBox with the program's buttons and results.
// Only one box shows at a time; a modal showing while one is on screen is dropped with
// mrBoxBusy, so a timer's message never piles boxes on the technician.
#pragma once

#include "platform/MessageBoxes.h"

class QWidget;

namespace orvane {

class TWidgetMessageBoxes : public TMessageBoxes {
public:
    explicit TWidgetMessageBoxes(QWidget* parent = nullptr) : parent_(parent) {}

    void ShowMessage(const QString& text, int dlgType, int buttons) override;
    int ShowMessageModal(const QString& text, int dlgType, int buttons) override;
    int ShowMessageCustom(const QString& text, int dlgType, int buttons, const QString& captions) override;

    void SetParent(QWidget* parent) { parent_ = parent; }
    bool IsShowing() const { return showing_; }

private:
    QWidget* parent_;
    bool showing_ = false;
};

// Splits "First,Second,Third#" into up to three captions.
QStringList SplitButtonCaptions(const QString& captions);

}  // namespace orvane

// The message box for code that holds a box object of its own: forwards to one
// TMessageForm made on first use (the program's box is the one InstallMessageForm makes).
#pragma once

#include "platform/MessageBoxLayout.h"
#include "platform/MessageBoxes.h"

#include <QPointer>

class QWidget;

namespace orvane {

class TMessageForm;

class TWidgetMessageBoxes : public TMessageBoxes {
public:
    explicit TWidgetMessageBoxes(QWidget* parent = nullptr) : parent_(parent) {}
    ~TWidgetMessageBoxes() override;

    void ShowMessage(const QString& text, int dlgType, int buttons) override;
    int ShowMessageModal(const QString& text, int dlgType, int buttons) override;
    int ShowMessageCustom(const QString& text, int dlgType, int buttons, const QString& captions) override;
    void ShowMessageClosingAfter(const QString& text, int dlgType, int buttons, int milliseconds) override;

    void SetParent(QWidget* parent);
    bool IsShowing() const;

private:
    TMessageForm& Form();

    QWidget* parent_;
    QPointer<TMessageForm> form_;
};

}  // namespace orvane

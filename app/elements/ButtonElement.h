// The button kinds ("ram button", "e2prom button", "flag button", "clear history button",
// "read error log button"): a push button whose click the host carries out. In the
// editor the button's presses and moves work the element.
#pragma once

#include "elements/VisualElement.h"

class QLabel;
class QPushButton;

namespace orvane {

class TKSButton : public TKSVisualElement {
public:
    TKSButton(TWatchModel& model, TVisualElementHost& host, QWidget* parent);

    void ProcessNewSettings() override;
    QPushButton* Button() const { return button_; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Clicked();
    QPushButton* button_;
    QLabel* testLabel_;  // hidden: measures the caption
};

}  // namespace orvane

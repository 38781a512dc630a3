// The static text (an auto-sized caption) and the text box (a word-wrapping label on its
// own background).
#pragma once

#include "elements/VisualElement.h"

class QLabel;

namespace orvane {

class TKSText : public TKSVisualElement {
public:
    TKSText(TWatchModel& model, TVisualElementHost& host, QWidget* parent);
    void ProcessNewSettings() override;
    QLabel* Label1() const { return label_; }

private:
    QLabel* label_;
};

class TKSTextBox : public TKSVisualElement {
public:
    TKSTextBox(TWatchModel& model, TVisualElementHost& host, QWidget* parent);
    void ProcessNewSettings() override;
    // A new text box sized to its text.
    void SetInitialSize();
    QLabel* Label1() const { return label_; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QLabel* label_;
    bool skip_myOnResize_ = false;
};

}  // namespace orvane

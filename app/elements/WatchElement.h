// The value watch ("ram value", "e2prom value", "flag", "rom checksum"): its caption and
// value as one label, coloured by its settings and its value descriptions.
#pragma once

#include "elements/ValueLabel.h"
#include "elements/VisualElement.h"

namespace orvane {

class TKSWatch : public TKSVisualElement {
public:
    TKSWatch(TWatchModel& model, TVisualElementHost& host, QWidget* parent);

    void ProcessNewSettings() override;
    // Relabels, shrinks and regrows only when the text or background changed (or forced);
    // the element moves and resizes only when its size changed.
    void UpdateValue(bool forced) override;
    void StartValueEntry() override;

    TValueLabel* Label1() const { return label_; }
    TColor OrginalFontColor() const { return originalFontColor_; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    TValueLabel* label_;
    TColor originalFontColor_ = kColorBlack;
    QString shownValue_;  // the value text last shown
    std::optional<TColor> shownBackground_;
    TValueWatchCaption caption_;
};

// The checks of a value entry with their messages; true opens the input dialog.
bool StartValueEntryChecked(TVisualElementHost& host, TWatchModel& model);

}  // namespace orvane

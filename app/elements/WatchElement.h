// The value watch ("ram value", "e2prom value", "flag", "rom checksum"): its caption and
// value as one label, coloured by its settings and its value descriptions.
#pragma once

#include "elements/ValueLabel.h"
#include "elements/VisualElement.h"

#include <optional>
#include <utility>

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
    void changeEvent(QEvent* event) override;

private:
    // The label's colours, set only when they differ from the last ones set (or forced).
    void ShowColors(const TValueWatchText& shown, bool forced);

    TValueLabel* label_;
    TColor originalFontColor_ = kColorBlack;
    QString shownValue_;  // the value text last shown
    std::optional<TColor> shownBackground_;
    // The colours last set on the label; none after the element's palette changed.
    std::optional<std::pair<TColor, std::optional<TColor>>> labelColors_;
    TValueWatchCaption caption_;
};

// The checks of a value entry with their messages; true opens the input dialog.
bool StartValueEntryChecked(TVisualElementHost& host, TWatchModel& model);

}  // namespace orvane

// The gauge element: the first number of its value as a percentage in a TMyGauge.
#pragma once

#include "elements/MyGauge.h"
#include "elements/VisualElement.h"

namespace orvane {

class TKSGauge : public TKSVisualElement {
public:
    TKSGauge(TWatchModel& model, TVisualElementHost& host, QWidget* parent);

    void ProcessNewSettings() override;
    // A value that is not one number ("--", a time stamp) leaves the gauge as it was.
    void UpdateValue(bool forced) override;
    void StartValueEntry() override;

    TMyGauge* Gauge1() const { return gauge_; }


private:
    TMyGauge* gauge_;
    QString shownValue_;
};

}  // namespace orvane

/*
 * Drives a TMyGauge that fills the element, using the watch's record and value. ProcessNewSettings
 * sets the colour, kind, text and font, and greys the gauge to 0 when the model is disabled or
 * locked. UpdateValue sets the progress from the value's percentage. shownValue_ holds the last
 * value passed on, so a repeated value does nothing until a settings change clears it.
 */
#include "elements/GaugeElement.h"

#include "elements/ElementDrawing.h"
#include "elements/WatchElement.h"

namespace orvane {

TKSGauge::TKSGauge(TWatchModel& model, TVisualElementHost& host, QWidget* parent)
    : TKSVisualElement(model, host, parent), gauge_(new TMyGauge(this)) {
    gauge_->setObjectName(QStringLiteral("Gauge1"));
    AddFillingControl(*gauge_, 2);
}

void TKSGauge::ProcessNewSettings() {
    const TSetData& record = Record();
    gauge_->ForeColor = ElementColor(record.Font.Color, *this);
    gauge_->Kind = GaugeKindOf(record.Pen);
    gauge_->ShowText = record.DisplayLBF;
    gauge_->setFont(DrawnFont(record.Font));
    if (Model().Enabled && !record.Locked) {
        // Precision 1 selects the one-pixel border; any other precision draws up to the edge.
        gauge_->SingleBorder = record.Precision == 1;
        gauge_->BackColor = Qt::white;
    } else {
        gauge_->SingleBorder = true;
        gauge_->SetProgress(0);
        gauge_->ShowText = true;
        gauge_->BackColor = QColor(0x80, 0x80, 0x80);
    }
    // A gauge greyed to 0 takes its value again at the next update, changed or not.
    shownValue_.clear();
    gauge_->update();
    ReDraw();
}

void TKSGauge::UpdateValue(bool forced) {
    (void)forced;
    const QString& value = Model().ActualValue;
    if (value.isEmpty() || value == shownValue_)
        return;
    shownValue_ = value;
    if (Record().Locked)
        return;
    if (const std::optional<int> percent = GaugePercent(value))
        gauge_->SetProgress(*percent);
}

void TKSGauge::StartValueEntry() {
    StartValueEntryChecked(Host(), Model());
}

}  // namespace orvane

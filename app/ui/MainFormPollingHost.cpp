#include "ui/MainFormPollingHost.h"

#include "maintenance/ClockSync.h"
#include "platform/MessageBoxes.h"
#include "ui/MainElementHost.h"
#include "ui/MainForm.h"
#include "ui/MainFormWindows.h"

#include <QLabel>

namespace orvane {

int TMainFormPollingHost::UserLevel() {
    return form_.Life().User.UserLevel;
}

bool TMainFormPollingHost::EditorMode() {
    return form_.Life().User.EditorMode;
}

TDisplayUnits TMainFormPollingHost::Units() {
    const TIniSettings& settings = form_.Life().Settings;
    return {settings.TemperatureSetting, settings.PressureSetting, settings.FlowSetting};
}

bool TMainFormPollingHost::CheckAllDevices() {
    return form_.Program().CheckAllDevices();
}

void TMainFormPollingHost::DevicesDiscoveredOrLost() {
    form_.DevicesDiscoveredOrLost();
}

void TMainFormPollingHost::StopCommunication() {
    form_.Session().StopCommunication();
}

void TMainFormPollingHost::SetUpdateTimerEnabled(bool enabled) {
    form_.SetUpdateTimerEnabled(enabled);
}

void TMainFormPollingHost::ShowInformation(const QString& text, int autoCloseMs) {
    if (autoCloseMs > 0)
        MessageBoxes().ShowMessageClosingAfter(text, mtInformation, mbOK, autoCloseMs);
    else
        MessageBoxes().ShowMessage(text, mtInformation, mbOK);
}

void TMainFormPollingHost::CancelInputDialog(TWatchModel& element) {
    TInputForm& input = form_.Elements().InputForm();
    if (input.Element() == &element)
        input.CancelEntry();
}

// The controllers' clocks follow the PC's UTC clock, one field per cycle, while values
// may be entered, the last read went well and no other write waits.
std::optional<TPollingHost::TClockValue> TMainFormPollingHost::RunClockSync() {
    const TInputState input = form_.Elements().InputState();
    if (!input.CommunicationRunning || !input.InputEnabled || input.EchoProtocol ||
        !form_.Session().Comm().IndicateReadOk || form_.Elements().ValuePending())
        return std::nullopt;
    const auto write = PendingClockWrite(form_.ActiveElements(), QDateTime::currentDateTimeUtc());
    if (!write)
        return std::nullopt;
    return TClockValue{write->Element, write->NewValue};
}

bool TMainFormPollingHost::TestModeActive() {
    return form_.Windows().TestModeActive();
}

void TMainFormPollingHost::SetTestModeOutputBit(int bit, bool on) {
    form_.Windows().ToggleTestModeBit(bit, on);
}

void TMainFormPollingHost::UpdateValue(TWatchModel& element) {
    if (sink_ != nullptr) {
        sink_->UpdateValue(element);
        return;
    }
    // A placeholder shows its name and the value text.
    if (auto* label = qobject_cast<QLabel*>(form_.Screen().WidgetOf(element))) {
        const TSetData& record = element.DataRecord;
        const QString name = record.Description.isEmpty() ? record.Reference : record.Description;
        label->setText(name + QLatin1Char('\n') + element.ActualValue);
    }
}

void TMainFormPollingHost::ProcessNewSettings(TWatchModel& element) {
    if (sink_ != nullptr)
        sink_->ProcessNewSettings(element);
}

void TMainFormPollingHost::ShowState(TWatchModel& element) {
    if (sink_ != nullptr) {
        sink_->ShowState(element);
        return;
    }
    if (QWidget* widget = form_.Screen().WidgetOf(element))
        widget->setVisible(element.Visible);
}

}  // namespace orvane

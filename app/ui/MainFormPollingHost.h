// The main window as the update cycle sees it, and the relay through which the cycle's
// element updates reach the screen. The element kinds plug their sink in with
// SetElementSink; until then a placeholder element shows its value text.
#pragma once

#include "polling/PollingHost.h"

namespace orvane {

class TMainForm;

class TMainFormPollingHost : public TPollingHost, public TElementSink {
public:
    explicit TMainFormPollingHost(TMainForm& form) : form_(form) {}

    void SetElementSink(TElementSink* sink) { sink_ = sink; }

    // TPollingHost
    int UserLevel() override;
    bool EditorMode() override;
    TDisplayUnits Units() override;
    bool CheckAllDevices() override;
    void DevicesDiscoveredOrLost() override;
    void StopCommunication() override;
    void SetUpdateTimerEnabled(bool enabled) override;
    void ShowInformation(const QString& text, int autoCloseMs) override;
    void CancelInputDialog(TWatchModel& element) override;
    std::optional<TClockValue> RunClockSync() override;
    bool TestModeActive() override;
    void SetTestModeOutputBit(int bit, bool on) override;
    bool PlanMatrixRequests() override;
    void MatrixValueWritten(const TWatchModel& element, const QByteArray& bytes) override;

    // TElementSink
    void UpdateValue(TWatchModel& element) override;
    void ProcessNewSettings(TWatchModel& element) override;
    void ShowState(TWatchModel& element) override;

private:
    TMainForm& form_;
    TElementSink* sink_ = nullptr;
};

}  // namespace orvane

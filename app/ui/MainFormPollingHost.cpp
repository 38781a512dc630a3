/*
 * Serves the update cycle the main window's state and actions, each method forwarding to the
 * form's settings, user, program, session, element host or windows. Clock sync and the boiler
 * matrix add their own conditions before anything is written to a device. As element sink it
 * relays each update to the sink set with SetElementSink, and without one shows a placeholder
 * label's text and its widget's visibility. The matrix write path reads a selection byte from the
 * session cache and may request it and wait for it.
 */
#include "ui/MainFormPollingHost.h"

#include "lang/LanguageText.h"
#include "maintenance/BoilerMatrix.h"
#include "maintenance/ClockSync.h"
#include "platform/MessageBoxes.h"
#include "ui/MainElementHost.h"
#include "ui/MainForm.h"
#include "ui/MainFormWindows.h"
#include "watches/WatchLocation.h"

#include <QLabel>

namespace orvane {

namespace {

// The longest wait for a selection byte requested from a device, in milliseconds.
constexpr TMonotonicMs kMatrixSelectionLimitMs = 2'000;

}  // namespace

int TMainFormPollingHost::UserLevel() {
    return form_.Life().User.UserLevel;
}

bool TMainFormPollingHost::EditorMode() {
    return form_.Life().User.EditorMode;
}

TDisplayUnits TMainFormPollingHost::Units() {
    const TIniSettings& settings = form_.Life().Settings;
    // The order is temperature, pressure, flow, as TDisplayUnits is built by braces.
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
    // A positive time closes the box by itself; zero or less waits for OK.
    if (autoCloseMs > 0)
        MessageBoxes().ShowMessageClosingAfter(text, mtInformation, mbOK, autoCloseMs);
    else
        MessageBoxes().ShowMessage(text, mtInformation, mbOK);
}

void TMainFormPollingHost::CancelInputDialog(TWatchModel& element) {
    TInputForm& input = form_.Elements().InputForm();
    // Only an input form open for this very element is cancelled.
    if (input.Element() == &element)
        input.CancelEntry();
}

// The controllers' clocks follow the PC's UTC clock, one field per cycle, while values
// may be entered, the last read went well and no other write waits.
std::optional<TPollingHost::TClockValue> TMainFormPollingHost::RunClockSync() {
    const TInputState input = form_.Elements().InputState();
    // Nothing is written unless communication runs, input is enabled, the echo protocol is off,
    // the last read succeeded and no entered value waits.
    if (!input.CommunicationRunning || !input.InputEnabled || input.EchoProtocol ||
        !form_.Session().Comm().IndicateReadOk || form_.Elements().ValuePending())
        return std::nullopt;
    // PendingClockWrite gives at most one element and value per call.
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

// The boiler matrix's selection bytes are kept fresh with the watches.
bool TMainFormPollingHost::PlanMatrixRequests() {
    TBusLibrary& library = form_.Session().Library();
    // Each planned request asks the cache for one byte; the first refused request stops the loop
    // and returns false, leaving the rest unrequested, and an empty plan returns true.
    for (const TMatrixRequest& request : orvane::PlanMatrixRequests(form_.Projects().Host().MatrixList(),
                                                                    form_.Session().Data().DeviceList)) {
        if (library.ksCacheRequest(std::uint32_t(request.MemoryType), std::uint32_t(request.Device),
                                   request.Address, 1) == 0)
            return false;
    }
    return true;
}

// The boiler matrix: the other byte of a coupled pair gets the written value while the
// selection byte (asked for once, with a time limit) has the listed value.
void TMainFormPollingHost::MatrixValueWritten(const TWatchModel& element, const QByteArray& bytes) {
    // Only the first written byte is checked; an empty write changes nothing.
    if (bytes.isEmpty())
        return;
    TBusSession& session = form_.Session();
    // The byte is read from the cache; if it is not there, it is requested and waited for up to
    // kMatrixSelectionLimitMs, and a timeout gives an empty optional.
    const TSelectionReader readSelection = [&session](int type, int device, std::uint32_t address) {
        std::uint8_t byte = 0;
        const auto fresh = [&] { return session.Cache().ksCacheRead(type, device, int(address), 1, &byte) != 0; };
        if (!fresh()) {
            session.Library().ksCacheRequest(std::uint32_t(type), std::uint32_t(device), address, 1);
            if (!session.Waiter().WaitUntil(fresh, kMatrixSelectionLimitMs))
                return std::optional<std::uint8_t>();
        }
        return std::optional<std::uint8_t>(byte);
    };
    const TWatchLocation location = GetWatchLocation(element.DataRecord, form_.Elements().Addressing());
    const TMatrixCheck check =
        CheckMatrix(form_.Projects().Host().MatrixList(), session.Data().DeviceList, location.MemoryType,
                    int(location.DeviceAddress), element.DataRecord.Reference, std::uint8_t(bytes[0]), readSelection);
    // The error and the write are checked apart, so a planned write still goes out after the
    // message.
    if (check.SelectionUnreadable)
        ShowErrorModal(GetLanguageText(QStringLiteral("Msg_Matrix_Error")));
    if (check.Write)
        session.Library().ksCacheWrite(std::uint32_t(check.Write->MemoryType), std::uint32_t(check.Write->Device),
                                       check.Write->Address, 1, &check.Write->Value);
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
    // Without a sink new settings are dropped.
    if (sink_ != nullptr)
        sink_->ProcessNewSettings(element);
}

void TMainFormPollingHost::ShowState(TWatchModel& element) {
    if (sink_ != nullptr) {
        sink_->ShowState(element);
        return;
    }
    // Without a sink only the widget's visibility follows the element.
    if (QWidget* widget = form_.Screen().WidgetOf(element))
        widget->setVisible(element.Visible);
}

}  // namespace orvane

// "Command Frame": sends any device command to any listed device. The device field is an
// editable drop-down of the devices in the global device list; the result line says what
// was queued (rules in DeviceCommands.h).
#pragma once

#include "maintenance/DeviceCommands.h"

#include <QDialog>

class QComboBox;
class QLabel;

namespace orvane {

class TCommandFrameForm : public QDialog {
    Q_OBJECT
public:
    // `send` queues a command to a device (the session's sendCommandFrame).
    TCommandFrameForm(std::function<bool(int device, std::uint8_t code)> send,
                      QWidget* parent = nullptr);

    // Fills the device list (bus addresses with a name) and shows the window.
    void ShowFor(const std::function<bool(int busAddress)>& listed);

private:
    void DeviceEdited(const QString& text);
    void ScheduleClick();

    std::function<bool(int, std::uint8_t)> send_;
    TCommandFrameDevices devices_;
    QComboBox* device_;
    QComboBox* command_;
    QLabel* result_;
};

// SendCommandFrame1Click: refusals (the point-to-point protocol is not allowed), then the
// window for the listed devices of the session.
void SendCommandFrame1Click(TCommandFrameForm& form, TBusSession& session,
                            const TGlobalDeviceList& globalDevices);

}  // namespace orvane

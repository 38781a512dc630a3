// The window "Configure Command Frame Support": which command frames one device
// understands. An ordinary window beside the device-list editor; "OK" stores the boxes
// into the device table.
#pragma once

#include "devices/CommandFrames.h"
#include "devices/DeviceListHost.h"

#include <QWidget>
#include <array>

class QCheckBox;

namespace orvane {

class TCommandFramesForm : public QWidget {
    Q_OBJECT
public:
    TCommandFramesForm(TDeviceListHost& host, int busAddress, QWidget* parent = nullptr);

    // Opens the window for one device; it deletes itself when closed.
    static TCommandFramesForm* ShowFor(TDeviceListHost& host, int busAddress,
                                       QWidget* parent = nullptr);

private:
    void OkClick();

    TCommandFrameDialogModel model_;
    std::array<QCheckBox*, kCommandFrameCount> boxes_{};
};

}  // namespace orvane

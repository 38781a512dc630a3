// The command frames a device understands: eight flags of the device table, the text of
// the key "SupportedCmdFrames" both ways, and the dialog that edits them.
#pragma once

#include "devices/DeviceRecord.h"
#include "devices/GlobalDeviceList.h"

#include <QString>
#include <QStringList>
#include <array>

namespace orvane {

inline constexpr int kCommandFrameCount = 8;

struct TCommandFrame {
    bool TDeviceRecord::*Flag;
    QStringList Tokens;  // any one sets the flag; all are written
    QString Caption;     // the dialog's check box
};

// In table order: reset lockout, go to idle, firmware update, master disable, test mode,
// clear history, restore default, reboot.
const std::array<TCommandFrame, kCommandFrameCount>& CommandFrames();

// Clears the eight flags, then sets each flag whose token occurs in the text (letter
// case counts: "0x0f" sets nothing).
void ReadSupportedCmdFrames(const QString& text, TDeviceRecord& device);

// "0x0F;0x10;..." for the flags that are set, in table order; test mode writes
// "0x40;0x41;". No flag gives the empty text.
QString SupportedCmdFramesText(const TDeviceRecord& device);

// The dialog "Configure Command Frame Support" for one device.
class TCommandFrameDialogModel {
public:
    // Opening marks the global list changed (its next save writes the flags).
    TCommandFrameDialogModel(TDeviceRecord& device, int busAddress, TGlobalDeviceList& global);

    QString Title() const;
    QString Text() const;
    static QString Caption(int box) {
        return CommandFrames()[static_cast<std::size_t>(box)].Caption;
    }

    bool Checked(int box) const { return checked_.at(static_cast<std::size_t>(box)); }
    void SetChecked(int box, bool checked) { checked_.at(static_cast<std::size_t>(box)) = checked; }

    // "OK": the eight boxes into the device's flags. "Cancel" stores nothing.
    void Ok();

private:
    TDeviceRecord& device_;
    int busAddress_;
    std::array<bool, kCommandFrameCount> checked_{};
};

}  // namespace orvane

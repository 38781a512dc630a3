/*
 * Keeps one fixed table of eight command frames, tying each device flag to its tokens and its
 * dialog caption. Reading the "SupportedCmdFrames" text, writing it back and the dialog model all
 * walk this table in the same order, so box n is always table entry n. The dialog model copies the
 * flags into its own boxes when it is built, and writes them back only in Ok.
 */
#include "devices/CommandFrames.h"

namespace orvane {

const std::array<TCommandFrame, kCommandFrameCount>& CommandFrames() {
    // Built once on the first call and shared by every caller; test mode is the only entry with
    // two tokens.
    static const std::array<TCommandFrame, kCommandFrameCount> frames{{
        {&TDeviceRecord::CMDFrameSupport_ResetLockout, {"0x0F"}, "0x0F - Reset Lockout"},
        {&TDeviceRecord::CMDFrameSupport_GoToIdle, {"0x10"}, "0x10 - Go to idle"},
        {&TDeviceRecord::CMDFrameSupport_FWUpdateEnable, {"0x20"}, "0x20 - Firmware Update Enable"},
        {&TDeviceRecord::CMDFrameSupport_MasterDisable, {"0x30"}, "0x30 - Master Disable"},
        {&TDeviceRecord::CMDFrameSupport_TestMode, {"0x40", "0x41"}, "0x40 - Test Mode"},
        {&TDeviceRecord::CMDFrameSupport_ClearHistory, {"0x50"}, "0x50 - Clear History"},
        {&TDeviceRecord::CMDFrameSupport_RestoreDefault, {"0x6A"}, "0x6A - Restore Default"},
        {&TDeviceRecord::CMDFrameSupport_Reboot, {"0xF0"}, "0xF0 - Reboot Device"},
    }};
    return frames;
}

void ReadSupportedCmdFrames(const QString& text, TDeviceRecord& device) {
    for (const TCommandFrame& frame : CommandFrames()) {
        bool supported = false;
        for (const QString& token : frame.Tokens)
            supported = supported || text.contains(token, Qt::CaseSensitive);
        // Every flag is assigned, so one whose tokens are all absent is cleared.
        device.*frame.Flag = supported;
    }
}

QString SupportedCmdFramesText(const TDeviceRecord& device) {
    QString text;
    for (const TCommandFrame& frame : CommandFrames()) {
        if (device.*frame.Flag)
            for (const QString& token : frame.Tokens) text += token + QLatin1Char(';');
    }
    return text;
}

TCommandFrameDialogModel::TCommandFrameDialogModel(TDeviceRecord& device, int busAddress,
                                                   TGlobalDeviceList& global)
    : device_(device), busAddress_(busAddress) {
    // Set on construction, so opening the dialog marks the list changed even when it is left
    // without OK.
    global.GlobalDeviceListChanged = true;
    for (std::size_t box = 0; box < checked_.size(); ++box)
        checked_[box] = device.*CommandFrames()[box].Flag;
}

QString TCommandFrameDialogModel::Title() const {
    return QStringLiteral("Configure Command Frame Support for Device ") +
           QString::number(busAddress_);
}

QString TCommandFrameDialogModel::Text() const {
    return QStringLiteral("Please select which command frame types device ") +
           QString::number(busAddress_) +
           QStringLiteral(
               " supports. More information about the command frame can be found "
               "in the RL-bus specification.");
}

void TCommandFrameDialogModel::Ok() {
    // Boxes map to flags by table index, the same mapping the constructor read them with.
    for (std::size_t box = 0; box < checked_.size(); ++box)
        device_.*CommandFrames()[box].Flag = checked_[box];
}

}  // namespace orvane

/*
 * Drives test mode on one device through a TTestModeLink: enabling it, repeating the output frame,
 * and sending 0x41 to disable it on every way out. enabled_ tracks an enable that was queued,
 * revertPending_ a disable still owed, and revertQueued_ a disable waiting in the queue. Each
 * queued frame starts the answer watch in Queued; LinkUp checks it, and CheckLink turns it into
 * one LinkLost or LinkBack per change.
 */
#include "maintenance/TestModeController.h"

#include "devices/SymbolLookup.h"
#include "lang/LanguageText.h"
#include "platform/MessageBoxes.h"

namespace orvane {

namespace {

constexpr int kXram = 2;

bool TagOf(const TDeviceTable& devices, int bus, std::uint32_t& address) {
    return GetAddressFromListFile(devices, QString::fromLatin1(kTestModeTag), bus, kXram, address) ==
           TSymbolLookup::Found;
}

}  // namespace

TTestModeTag ResolveTestModeTag(const TDeviceTable& devices, const TGlobalDeviceList& global, int target) {
    TTestModeTag tag;
    // The target's own list file wins; only after that are listed devices tried in ascending
    // order.
    if (target >= 0 && target < kDeviceCount && TagOf(devices, target, tag.Address)) {
        tag.Found = true;
        tag.Device = target;
        return tag;
    }
    for (int bus = 0; bus < kDeviceCount; ++bus) {
        if (global.Listed(bus) && TagOf(devices, bus, tag.Address)) {
            tag.Found = true;
            tag.Device = bus;
            return tag;
        }
    }
    return tag;
}

QString TestModeTagText(const TTestModeTag& tag, int target, const TDeviceTable& devices) {
    if (!tag.Found)
        return QStringLiteral("Could not find RLTAG_TestModeInputData tag!");
    // Only the low 16 bits are shown, as four uppercase hex digits: 0x200 gives "0x0200".
    QString text = QStringLiteral("0x%1 - RLTAG_TestModeInputData")
                       .arg(QStringLiteral("%1").arg(tag.Address & 0xFFFF, 4, 16, QLatin1Char('0')).toUpper());
    if (tag.Device != target)
        text += QStringLiteral(" (from %1: %2)").arg(tag.Device).arg(devices[tag.Device].DeviceName);
    return text;
}

bool TTestModeController::EnableTestMode(int sequenceNumber) {
    if (sequenceNumber < 1 || sequenceNumber > 255) {
        ShowErrorModal(GetLanguageText(QStringLiteral("Msg_Error_TestMode_Sequence")));
        return false;
    }
    // When the command cannot be queued, nothing changes.
    if (!SendCommand(kTestModeEnable))
        return false;
    enabled_ = true;
    sequenceNumber_ = static_cast<std::uint8_t>(sequenceNumber);
    return true;
}

bool TTestModeController::StartRepeating() {
    if (!Tag.Found)
        return false;
    // Repeating and enabled are set even when this first frame fails to queue.
    repeating_ = true;
    enabled_ = true;  // the frames keep test mode on: its end must be sent
    return SendOutputFrame();
}

void TTestModeController::RepeatTimerTimer() {
    if (!repeating_)
        return;
    SendOutputFrame();
    SendCommand(kTestModeEnable);
}

bool TTestModeController::SendOutputFrame() {
    const QByteArray data = OutputFrameData(Tag.Address, sequenceNumber_, Outputs.Bytes());
    // The sequence number advances after the frame is built, whether or not the frame was queued.
    sequenceNumber_ = NextSequenceNumber(sequenceNumber_);
    return Queued(link_.SendOutputFrame(Device, data), false);
}

bool TTestModeController::SendCommand(std::uint8_t command) {
    return Queued(link_.SendCommand(Device, command), command == kTestModeDisable);
}

bool TTestModeController::Queued(bool queued, bool revert) {
    if (!queued)
        return false;
    // Only a queued 0x41 sets revertQueued_, and it stays set until a drain succeeds.
    revertQueued_ = revertQueued_ || revert;
    // The watch starts at the first unanswered frame; later frames do not move sentAt_.
    if (!awaiting_ && link_.Now) {
        awaiting_ = true;
        sentAt_ = link_.Now();
    }
    return true;
}

void TTestModeController::DisableTestMode() {
    repeating_ = false;
    if (enabled_ && SendCommand(kTestModeDisable))
        enabled_ = false;
    // When the 0x41 could not be queued, revertPending_ keeps it owed for LinkBack or
    // CommunicationStopping.
    revertPending_ = enabled_;
    sequenceNumber_ = kFirstSequenceNumber;
}

void TTestModeController::LinkLost() {
    repeating_ = false;
    revertPending_ = revertPending_ || enabled_;
}

void TTestModeController::LinkBack() {
    if (revertPending_ && SendCommand(kTestModeDisable)) {
        revertPending_ = false;
        enabled_ = false;
    }
}

bool TTestModeController::LinkUp() {
    if (link_.Connected && !link_.Connected()) {
        awaiting_ = false;  // a new connection starts afresh
        return false;
    }
    if (!awaiting_ || !link_.LastAnswer || !link_.Now)
        return true;
    // Any frame from the device at or after sentAt_ counts as an answer.
    if (link_.LastAnswer(Device) >= sentAt_) {
        awaiting_ = false;
        return true;
    }
    // With sentAt_ at 20000, the link is up through 25000 and lost from 25001.
    return link_.Now() - sentAt_ <= kTestModeNoAnswerMs;
}

void TTestModeController::CheckLink() {
    const bool up = LinkUp();
    // Only changes are acted on, so LinkLost and LinkBack each run once per loss and return.
    if (!up && !lost_) {
        lost_ = true;
        LinkLost();
    } else if (up && lost_) {
        lost_ = false;
        LinkBack();
    }
}

void TTestModeController::CommunicationStopping() {
    if (stopping_)
        return;  // a stop asked for while the revert is waited out
    stopping_ = true;
    repeating_ = false;
    sequenceNumber_ = kFirstSequenceNumber;
    if ((enabled_ || revertPending_) && SendCommand(kTestModeDisable)) {
        enabled_ = false;
        revertPending_ = false;
    }
    revertPending_ = revertPending_ || enabled_;
    // Waits only when a 0x41 was actually queued.
    if (revertQueued_ && link_.Drain) {
        if (link_.Drain())
            revertQueued_ = false;
        else
            revertPending_ = true;  // it may never leave: again on the link's return
    }
    stopping_ = false;
}

}  // namespace orvane

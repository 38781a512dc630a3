// The test-mode window in the main window: opened from Advanced for the selected device, its
// frames through the session, and the update cycle's test-mode output-bit watches.
#include "ui/MainFormWindows.h"

#include "maintenance/TestModeForm.h"
#include "ui/MainForm.h"

namespace orvane {

namespace {

constexpr std::uint32_t kWriteXram = 0x13;
constexpr std::uint32_t kFrontOfQueue = 1;

TTestModeLink SessionLink(TBusSession& session) {
    return {[&session](int device, std::uint8_t command) {
                return session.Comm().sendCommandFrame(device, command, nullptr, 0);
            },
            [&session](int device, const QByteArray& data) {
                if (device < 1 || device > 255)
                    return false;
                return session.Library().phcScheduleFrame(
                           0, kFrontOfQueue, std::uint32_t(device), session.Comm().mmpMYA, kWriteXram,
                           std::uint32_t(data.size()),
                           reinterpret_cast<const std::uint8_t*>(data.constData())) != 0;
            }};
}

}  // namespace

void TMainFormWindows::TestmodeOutputBytes() {
    TBusSession& session = form_.Session();
    if (testMode_ == nullptr)
        testMode_ = new TTestModeForm(SessionLink(session), &form_);
    const int target = session.Comm().SetDeviceAddr;
    const TDeviceTable& devices = session.Data().DeviceList;
    const TTestModeTag tag = ResolveTestModeTag(devices, form_.Program().Devices().GlobalDeviceList(), target);
    testMode_->setupGui(target, tag, TestModeTagText(tag, target, devices));
    testMode_->show();
    testMode_->raise();
    testMode_->activateWindow();
}

bool TMainFormWindows::TestModeActive() const {
    return testMode_ != nullptr && testMode_->isTestModeActive();
}

void TMainFormWindows::ToggleTestModeBit(int bit, bool on) {
    if (testMode_ != nullptr)
        testMode_->toggleBit(bit, on);
}

}  // namespace orvane

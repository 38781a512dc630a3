// The test-mode window in the main window: opened from Advanced for the selected device, its
// frames through the session, test mode left before the communication stops, and the
// update cycle's test-mode output-bit watches.
#include "ui/MainFormWindows.h"

#include "maintenance/SessionTestModeLink.h"
#include "maintenance/TestModeForm.h"
#include "ui/MainForm.h"

#include <QPointer>

namespace orvane {

void TMainFormWindows::TestmodeOutputBytes() {
    TBusSession& session = form_.Session();
    if (testMode_ == nullptr) {
        testMode_ = new TTestModeForm(SessionTestModeLink(session), &form_);
        session.SetStoppingHook([window = QPointer<TTestModeForm>(testMode_)] {
            if (window)
                window->CommunicationStopping();
        });
    }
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

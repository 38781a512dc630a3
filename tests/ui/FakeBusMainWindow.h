// The main window over the fake bus library on virtual time (manual clock and timers):
// the stage of the window tests that need no real bus. `prepare` runs before the window
// is made, with the data folder and the fake bus ready to be filled.
#pragma once

#include "UiApplication.h"
#include "bus/SessionFixture.h"

#include "ui/MainForm.h"

#include <QTemporaryDir>
#include <functional>
#include <memory>

namespace orvane::testing {

struct TFakeBusMainWindow {
    explicit TFakeBusMainWindow(const std::function<void(TFakeBusMainWindow&)>& prepare = {}) {
        UiApplication();
        if (prepare)
            prepare(*this);
        TSessionSeams seams{&clock, timers.Factory(), std::make_unique<TVirtualWaiter>(clock)};
        form = std::make_unique<TMainForm>(
            TMainFormOptions{{QString(), data.path()}, std::make_unique<TFakeLibrarySource>(bus), std::move(seams)});
    }
    ~TFakeBusMainWindow() { form.reset(); }
    TFakeBusMainWindow(const TFakeBusMainWindow&) = delete;
    TFakeBusMainWindow& operator=(const TFakeBusMainWindow&) = delete;

    // A level-4 user in editor mode.
    void EditAsLevel4() {
        form->Life().User = TCurrentUser{QStringLiteral("Editor"), 4, true};
        form->UpdateEditorMode();
    }

    TTraceRecorder trace;
    QTemporaryDir data;
    TFakeBus bus;
    TManualClock clock;
    TManualTimers timers;
    std::unique_ptr<TMainForm> form;
};

}  // namespace orvane::testing

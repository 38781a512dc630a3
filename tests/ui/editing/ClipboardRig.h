// The main window offscreen (or on the display asked for) over the fake bus library, in
// editor mode, with helpers to add and select watches: the stage of the clipboard tests.
#pragma once

#include "UiApplication.h"
#include "bus/SessionFixture.h"
#include "devices/DeviceTestHost.h"

#include "elements/VisualElement.h"
#include "ui/MainElementHost.h"
#include "ui/MainForm.h"

#include <QTemporaryDir>

namespace orvane::testing {

struct TClipboardRig {
    TClipboardRig() {
        UiApplication();
        TSessionSeams seams{&clock, timers.Factory(), std::make_unique<TVirtualWaiter>(clock)};
        form = std::make_unique<TMainForm>(
            TMainFormOptions{{QString(), data.path()}, std::make_unique<TFakeLibrarySource>(bus), std::move(seams)});
        form->Life().User = TCurrentUser{QStringLiteral("Editor"), 4, true};
        form->UpdateEditorMode();
    }
    ~TClipboardRig() { form.reset(); }

    TWatchModel& Add(const QString& type, const QString& reference, int left) {
        TSetData record;
        record.WatchType = type;
        record.Reference = reference;
        record.Left = left;
        record.Top = 10;
        return *form->Projects().Elements().CreateObject(record, -1);
    }
    TKSVisualElement& Widget(const TWatchModel& model) { return *form->Elements().Widgets().Find(model); }
    void Select(std::initializer_list<TWatchModel*> models) {
        DeselectAllElements(form->Elements());
        for (TWatchModel* model : models) {
            form->Elements().SelectedElements().append(&Widget(*model));
            Widget(*model).SetBorder(true);
        }
        form->UpdateCommands();
    }
    TWatchList Selected() {
        TWatchList models;
        for (TKSVisualElement* element : form->Elements().SelectedElements()) models.append(&element->Model());
        return models;
    }

    TTraceRecorder trace;
    QTemporaryDir data;
    TFakeBus bus;
    TManualClock clock;
    TManualTimers timers;
    std::unique_ptr<TMainForm> form;
};

}  // namespace orvane::testing

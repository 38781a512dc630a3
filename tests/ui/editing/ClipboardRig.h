// The main window offscreen (or on the display asked for) over the fake bus library, in
// editor mode, with helpers to add and select watches: the stage of the clipboard tests.
#pragma once

#include "FakeBusMainWindow.h"
#include "devices/DeviceTestHost.h"

#include "elements/VisualElement.h"
#include "ui/MainElementHost.h"
#include "ui/MainForm.h"

namespace orvane::testing {

struct TClipboardRig : TFakeBusMainWindow {
    TClipboardRig() { EditAsLevel4(); }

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
};

}  // namespace orvane::testing

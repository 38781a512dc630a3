// The main window's side of the watch editor: "Add object" and "Edit Object" prepare the
// work record, open a fresh editor and, after it, enable the watch's device and repaint.
// "Ok" creates or updates the element through the project's element operations.
#pragma once

#include "watches/WatchFormOk.h"

namespace orvane {

class TMainForm;
class TVisualElementHost;

class TMainWatchEditor : public TWatchFormHost {
public:
    TMainWatchEditor(TMainForm& form, TVisualElementHost& host) : form_(form), host_(host) {}

    // "Add object": with Shift the work record keeps its fields but loses the copied
    // watch's hiding settings, otherwise it starts from the default watch.
    void AddObject(bool shift);
    // "Edit Object" on the element.
    void EditObject(TWatchModel& element);

    int LastUndoGroup() override;
    TWatchModel* EditedElement() override { return edited_; }
    TWatchModel* CreateObject(const TSetData& record, int undoGroup) override;
    bool UpdateObject(TWatchModel& element, const TSetData& record, int undoGroup,
                      const QString& changed, const TSetData& oldRecord) override;
    TValueDescriptionLists& SharedLists() override;
    std::optional<QSize> ImageSize(const QString& fileName) override;
    void SetInitialSize(TWatchModel& textBox) override;

private:
    // Opens the editor; the element "Ok" created or changed, else nothing.
    TWatchModel* Run(bool existing);
    void Resolve(TWatchModel* saved);
    void EnableDevice(std::uint32_t busAddress);

    TMainForm& form_;
    TVisualElementHost& host_;
    TWatchModel* edited_ = nullptr;
    TValueDescriptionList defaultList_;
};

}  // namespace orvane

// "Ok" and "Default" of the watch editor: check, read the form, then create or update
// the element as one undo group. The program's side is reached through TWatchFormHost.
#pragma once

#include "watches/WatchFormChecks.h"
#include "watches/WatchFormState.h"

#include <QSize>
#include <optional>

namespace orvane {

class TWatchFormHost {
public:
    virtual ~TWatchFormHost() = default;
    virtual int LastUndoGroup() = 0;
    // The element being edited; nothing for a new one.
    virtual TWatchModel* EditedElement() = 0;
    virtual TWatchModel* CreateObject(const TSetData& record, int undoGroup) = 0;
    virtual bool UpdateObject(TWatchModel& element, const TSetData& record, int undoGroup,
                              const QString& changed, const TSetData& oldRecord) = 0;
    virtual TValueDescriptionLists& SharedLists() = 0;
    // The natural size of a picture in the project folder; nothing when there is none.
    virtual std::optional<QSize> ImageSize(const QString& fileName) {
        (void)fileName;
        return std::nullopt;
    }
    virtual void SetInitialSize(TWatchModel& textBox) { (void)textBox; }
    virtual void RefreshDeviceAddresses() {}
};

enum class TWatchFormOutcome {
    Saved,
    Unchanged,
    CheckFailed,
    ReadFailed,
    EditFailed,
    CreateFailed
};

struct TWatchFormOk {
    TWatchFormOutcome Outcome = TWatchFormOutcome::Saved;
    std::optional<TCheckFailure> Failure;  // the check or the field that failed
    TWatchModel* Element = nullptr;        // the created or updated element
    bool Closes() const {
        return Outcome == TWatchFormOutcome::Saved || Outcome == TWatchFormOutcome::Unchanged;
    }
};

// Steps 1-7 of "Ok" with `work` the work record the editor opened on.
TWatchFormOk OkWatchForm(const TWatchFormState& state, const TSetData& work, TWatchFormHost& host);

// "Default": the default watch, keeping the record's WatchID and, for an existing
// element, its type (an element cannot change its kind).
void DefaultWatchForm(TSetData& work, bool existingElement, TColor screenBackground,
                      TValueDescriptionList& defaultList);

}  // namespace orvane

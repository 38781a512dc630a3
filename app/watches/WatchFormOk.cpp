/*
 * Carries out the editor's Ok and Default actions. OkWatchForm runs the form checks and reads the
 * form into a copy of the work record. It then either updates the edited element, when
 * CompareRecord reports changes, or creates a new one, all under one new undo group. Finally it
 * copies the page's value list into the shared list and refreshes device addresses through the
 * host.
 */
#include "watches/WatchFormOk.h"

#include "watches/WatchElements.h"
#include "watches/WatchTypes.h"

namespace orvane {

namespace {

// A shared list takes the page's lines and name only once the watch is saved.
void UpdateSharedList(const TSetData& record, TValueDescriptionLists& lists) {
    // An ID of -1 means the record uses no shared list.
    if (record.ValueDescriptionId == -1)
        return;
    bool found = false;
    const auto list = lists.GetGeneralValueDescriptionListFromID(record.ValueDescriptionId, found);
    if (!found)
        return;
    // The ID is saved and put back so the shared list keeps its own ID after taking the record's
    // lines and name.
    const int id = list->ID;
    list->Assign(*record.GeneralValueDescriptionList);
    list->ID = id;
}

TWatchFormOk Create(TSetData& record, int group, TWatchFormHost& host) {
    if (record.WatchType == WatchType::Image)
        if (const auto size = host.ImageSize(record.Description)) {
            record.Width = size->width() + 10;
            record.Height = size->height() + 10;
        }
    TWatchModel* created = host.CreateObject(record, group);
    // A null from the host ends with CreateFailed and no element.
    if (created == nullptr)
        return {TWatchFormOutcome::CreateFailed, std::nullopt, nullptr};
    if (record.WatchType == WatchType::TextBox)
        host.SetInitialSize(*created);
    return {TWatchFormOutcome::Saved, std::nullopt, created};
}

}  // namespace

TWatchFormOk OkWatchForm(const TWatchFormState& state, const TSetData& work, TWatchFormHost& host) {
    if (auto failure = CheckWatchForm(state))
        return {TWatchFormOutcome::CheckFailed, failure, nullptr};
    TSetData record = work;
    TWatchModel* element = state.ExistingElement ? host.EditedElement() : nullptr;
    // The old record is taken before ReadWatchForm, so CompareRecord compares against the element
    // as it was.
    TSetData oldRecord;
    if (element != nullptr)
        GetRecord(*element, oldRecord);
    if (const TReadResult read = ReadWatchForm(state, record); !read.Ok)
        return {TWatchFormOutcome::ReadFailed, TCheckFailure{{}, read.Page, read.Field}, nullptr};
    // Every change made by this Ok goes into one undo group, numbered after the last one.
    const int group = host.LastUndoGroup() + 1;
    TWatchFormOk result{TWatchFormOutcome::Unchanged, std::nullopt, element};
    if (element != nullptr) {
        const QString changed = CompareRecord(oldRecord, record);
        // No change leaves the outcome Unchanged, but the shared list and device addresses are
        // still updated below.
        if (!changed.isEmpty()) {
            if (!host.UpdateObject(*element, record, group, changed, oldRecord))
                return {TWatchFormOutcome::EditFailed, std::nullopt, element};
            result.Outcome = TWatchFormOutcome::Saved;
        }
    } else {
        result = Create(record, group, host);
        // Only a failed creation returns here.
        if (!result.Closes())
            return result;
    }
    UpdateSharedList(record, host.SharedLists());
    host.RefreshDeviceAddresses();
    return result;
}

void DefaultWatchForm(TSetData& work, bool existingElement, TColor screenBackground,
                      TValueDescriptionList& defaultList) {
    // WatchID and the type are saved before SetDefaultWatch and put back afterwards; the type is
    // restored only for an existing element.
    const int watchId = work.WatchID;
    const QString watchType = work.WatchType;
    SetDefaultWatch(work, screenBackground, defaultList);
    work.WatchID = watchId;
    if (existingElement)
        work.WatchType = watchType;
}

}  // namespace orvane

/*
 * Owns the watch elements and keeps a pointer to each one in the active or passive list, chosen by
 * watch type. Creating, changing and deleting an element each record undo, unless the group is -1,
 * and notify the host. The order of these steps keeps an element alive while the host and the undo
 * store can still see it. SetRecord and GetRecord copy records in and out while the element's
 * runtime fields stay as they were. A shared value description list is linked only when a record
 * is copied in.
 */
#include "watches/WatchElements.h"

#include "lang/LanguageText.h"
#include "watches/ValueDecoder.h"
#include "watches/WatchTypes.h"

#include <algorithm>

namespace orvane {

void SetRecord(TWatchModel& element, const TSetData& record, const TValueDescriptionLists& shared,
               TScrollPosition scroll) {
    TSetData& own = element.DataRecord;
    TSetData incoming = record;
    // An element still at 0,0 has not been placed yet, so the incoming position becomes its
    // original position.
    if (own.Left == 0 && own.Top == 0) {
        incoming.OriginalLeft = incoming.Left;
        incoming.OriginalTop = incoming.Top;
    }
    // A changed position is rebuilt from the original minus the scroll: OriginalLeft 300 with
    // scroll.X 100 gives Left 200.
    if (own.Left != incoming.Left)
        incoming.Left = incoming.OriginalLeft - scroll.X;
    if (own.Top != incoming.Top)
        incoming.Top = incoming.OriginalTop - scroll.Y;
    // These runtime fields come from the element, not from the incoming record.
    incoming.Found = own.Found;
    incoming.rawValue = own.rawValue;
    incoming.CopiedForRelatedReference = own.CopiedForRelatedReference;
    incoming.UnitParentID = own.UnitParentID;
    incoming.UnitID = own.UnitID;
    bool found = false;
    TValueDescriptionListPtr list =
        shared.GetGeneralValueDescriptionListFromID(incoming.ValueDescriptionId, found);
    // When no shared list has that ID, the incoming record's own list is kept.
    if (found)
        incoming.GeneralValueDescriptionList = TDescriptionListLink::Shared(list);
    own = std::move(incoming);
}

void GetRecord(const TWatchModel& element, TSetData& record) {
    TSetData out = element.DataRecord;
    // The caller's runtime fields stay as they were in `record`.
    out.Found = record.Found;
    out.rawValue = record.rawValue;
    out.CopiedForRelatedReference = record.CopiedForRelatedReference;
    out.UnitParentID = record.UnitParentID;
    out.UnitID = record.UnitID;
    // The record's own copy of the lines, never a link that an edit would change for all.
    out.GeneralValueDescriptionList =
        TDescriptionListLink::Own(*element.DataRecord.GeneralValueDescriptionList);
    record = std::move(out);
}

QString PlaceholderValue(const TSetData& record) {
    QString one;
    switch (record.Format) {
        case 0:
            one = QStringLiteral(" 00");
            break;
        case 1:
            one = QStringLiteral(" 00000000");
            break;
        case 4:
            one = QStringLiteral(" ");
            break;
        default:
            one = QStringLiteral(" 0");
            break;
    }
    // An array read as a number shows one placeholder, except for a RomChecksum watch. For
    // example, Hex with ArrayLength 3 gives " 00 00 00".
    const bool once = record.InterpretArrAsNr && record.WatchType != WatchType::RomChecksum;
    const int count = once ? 1 : std::clamp(record.ArrayLength, 1, kRawBufferSize);
    return one.repeated(count);
}

// The host may be gone already: the lists only lose what is freed here.
TWatchElements::~TWatchElements() {
    for (const auto& element : owned_) {
        active_.removeAll(element.get());
        passive_.removeAll(element.get());
    }
}

void TWatchElements::Record(int group, const char* descriptionKey, TWatchModel& element,
                            const QString& changed, const TSetData& record) {
    // Group -1 means the change is not recorded for undo.
    if (group != -1)
        undo_.AddUndoRecord(group, GetLanguageText(QLatin1String(descriptionKey)), element,
                            changed, record);
}

int TWatchElements::ListIndexOf(const TWatchModel& element) const {
    // The lists hold non-const pointers, so the key is cast for the lookup. The result is -1 when
    // the element is in neither list.
    auto* key = const_cast<TWatchModel*>(&element);
    const int active = static_cast<int>(active_.indexOf(key));
    return active >= 0 ? active : static_cast<int>(passive_.indexOf(key));
}

TWatchModel* TWatchElements::CreateObject(const TSetData& record, int undoGroup, int listIndex) {
    const TElementKind kind = ElementKindOf(record.WatchType);
    if (kind == TElementKind::None)
        return nullptr;
    auto element = std::make_unique<TWatchModel>();
    element->AddressLoaded = false;
    SetRecord(*element, record, shared_, host_.Scroll());
    if (kind == TElementKind::ValueWatch)
        element->ActualValue = PlaceholderValue(element->DataRecord);
    if (element->DataRecord.WatchID == -1)
        element->DataRecord.WatchID = GenerateWatchID();
    TWatchModel& created = *element;
    TWatchList& list = IsActiveWatchType(record.WatchType) ? active_ : passive_;
    // An index outside 0..size appends the element.
    if (listIndex < 0 || listIndex > list.size())
        list.append(&created);
    else
        list.insert(listIndex, &created);
    // The element is listed and owned before the host is told about it.
    owned_.push_back(std::move(element));
    host_.ElementCreated(created);
    Record(undoGroup, "Msg_Undo_Create_Object", created, QStringLiteral("Created"),
           created.DataRecord);
    host_.MarkModified();
    return &created;
}

bool TWatchElements::UpdateObject(TWatchModel& element, const TSetData& newRecord, int undoGroup,
                                  const QString& changedFields, const TSetData& oldRecord) {
    // Undo records the old record before the new one is applied.
    Record(undoGroup, "Msg_Undo_Change_Objects", element, changedFields, oldRecord);
    // Computed before SetRecord, which overwrites the Description this compares.
    const bool imageFileChanged = newRecord.WatchType == WatchType::Image &&
                                  newRecord.Description != element.DataRecord.Description;
    SetRecord(element, newRecord, shared_, host_.Scroll());
    if (ElementKindOf(element.DataRecord.WatchType) == TElementKind::ValueWatch)
        element.ActualValue = PlaceholderValue(element.DataRecord);
    host_.ElementChanged(element, imageFileChanged);
    host_.MarkModified();
    host_.RebuildRequests();
    return true;
}

bool TWatchElements::DeleteObject(TWatchModel& element, int undoGroup) {
    TWatchList* list = active_.lastIndexOf(&element) >= 0    ? &active_
                       : passive_.lastIndexOf(&element) >= 0 ? &passive_
                                                             : nullptr;
    const auto owner = std::find_if(owned_.begin(), owned_.end(),
                                    [&](const auto& owned) { return owned.get() == &element; });
    // An element that is in neither list, or is not owned here, is left alone.
    if (list == nullptr || owner == owned_.end())
        return false;
    Record(undoGroup, "Msg_Undo_Delete_Objects", element, QStringLiteral("Deleted"),
           element.DataRecord);
    host_.ElementDeleting(element);
    list->removeAt(list->lastIndexOf(&element));
    undo_.ElementDeleted(element);
    // Freed only after the host and the undo store have been told, so both can still read the
    // element.
    owned_.erase(owner);
    host_.RefreshLoggingSelection();
    return true;
}

void TWatchElements::Clear() {
    // Every element is announced to the host and the undo store before any of them is freed.
    for (const auto& element : owned_) {
        host_.ElementDeleting(*element);
        undo_.ElementDeleted(*element);
    }
    active_.clear();
    passive_.clear();
    owned_.clear();
    undo_.ElementsCleared();
}

}  // namespace orvane

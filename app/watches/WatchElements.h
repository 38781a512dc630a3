// The main window's elements as models: creating an element from a record, applying an
// edited record, deleting, and copying records in and out of an element. The screen
// draws each model through its own widget; the operations tell the screen through
// TElementHost and record undo entries through TUndoSink (undo group -1 records nothing).
#pragma once

#include "watches/SetData.h"
#include "watches/WatchModel.h"

#include <QString>
#include <memory>
#include <vector>

namespace orvane {

class TUndoSink {
public:
    virtual ~TUndoSink() = default;
    // One undo record in `group` for `element`: the description text, the changed fields
    // (or the detail "Created" / "Deleted") and the record to restore.
    virtual void AddUndoRecord(int group, const QString& description, TWatchModel& element,
                               const QString& changed, const TSetData& record) = 0;
    // The element is freed now (deleted, with or without undo, or the project cleared).
    virtual void ElementDeleted(TWatchModel& element) { (void)element; }
    // Every element went without undo (a new or opened project).
    virtual void ElementsCleared() {}
};

struct TScrollPosition {
    int X = 0;
    int Y = 0;
};

// What the operations need from the screen around the elements.
class TElementHost {
public:
    virtual ~TElementHost() = default;
    virtual TScrollPosition Scroll() { return {}; }
    // A widget for the new element, its settings applied.
    virtual void ElementCreated(TWatchModel& element) { (void)element; }
    // The record changed: settings applied again; an image whose file changed takes the
    // picture's natural size first.
    virtual void ElementChanged(TWatchModel& element, bool imageFileChanged) {
        (void)element, (void)imageFileChanged;
    }
    // The element goes: its widget, an input dialog open for it, its pending write and
    // its place in the selection go with it.
    virtual void ElementDeleting(TWatchModel& element) { (void)element; }
    virtual void MarkModified() {}
    virtual void RebuildRequests() {}          // the update cycle's planning
    virtual void RefreshLoggingSelection() {}  // logging and the chart's watch selection
};

// Copies the record into the element: every field but Found, rawValue,
// CopiedForRelatedReference, UnitParentID and UnitID. A new element (still at 0, 0)
// takes the record's position as its original one; a moved position is taken from the
// original one less the scroll position. A shared list ID links the shared list.
void SetRecord(TWatchModel& element, const TSetData& record, const TValueDescriptionLists& shared,
               TScrollPosition scroll);

// The element's record copied out; the record keeps its own Found, rawValue,
// CopiedForRelatedReference and unit IDs, and gets a copy of the element's list.
void GetRecord(const TWatchModel& element, TSetData& record);

// The text a value watch shows until its first value: one placeholder per byte in the
// watch's format (" 00", " 00000000", " 0" or " "), once for an array read as a number.
QString PlaceholderValue(const TSetData& record);

// Owns the elements of the two lists it fills; it lives shorter than the lists and the
// host it is given.
class TWatchElements {
public:
    TWatchElements(TWatchList& activeElements, TWatchList& passiveElements,
                   const TValueDescriptionLists& sharedLists, TUndoSink& undo, TElementHost& host)
        : active_(activeElements),
          passive_(passiveElements),
          shared_(sharedLists),
          undo_(undo),
          host_(host) {}
    ~TWatchElements();
    TWatchElements(const TWatchElements&) = delete;
    TWatchElements& operator=(const TWatchElements&) = delete;

    int GenerateWatchID() const { return orvane::GenerateWatchID(active_, passive_); }

    // The element of the record's type, or nothing for a type that is no watch type. It
    // goes to `listIndex` of its list (clamped), or to the end for -1.
    TWatchModel* CreateObject(const TSetData& record, int undoGroup, int listIndex = -1);
    bool UpdateObject(TWatchModel& element, const TSetData& newRecord, int undoGroup,
                      const QString& changedFields, const TSetData& oldRecord);
    bool DeleteObject(TWatchModel& element, int undoGroup);
    // Every element deleted without undo (a new or opened project).
    void Clear();

    // The element's place in its list (active or passive), -1 when it is in neither.
    int ListIndexOf(const TWatchModel& element) const;
    // The record changed outside UpdateObject (undo, the editor's geometry): the screen
    // applies it again.
    void SettingsChanged(TWatchModel& element) { host_.ElementChanged(element, false); }
    TScrollPosition Scroll() const { return host_.Scroll(); }
    const TValueDescriptionLists& SharedLists() const { return shared_; }
    TElementHost& Host() const { return host_; }

private:
    void Record(int group, const char* descriptionKey, TWatchModel& element,
                const QString& changed, const TSetData& record);

    TWatchList& active_;
    TWatchList& passive_;
    const TValueDescriptionLists& shared_;
    TUndoSink& undo_;
    TElementHost& host_;
    std::vector<std::unique_ptr<TWatchModel>> owned_;
};

}  // namespace orvane

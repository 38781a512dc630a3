// The undo manager: two lists of records, one group of records per user action, one
// record per element touched. Undo and redo work on whole groups and exchange the named
// fields between the element and the record's snapshot, so one record serves both ways.
//
// Records refer to their elements by handle, not by address: a deleted element keeps
// its handle, and undoing the deletion gives the new element the same handle (and the
// former place in its list), so older records still find it. A group is checked as a
// whole before any of it is applied.
#pragma once

#include "watches/WatchElements.h"

#include <QHash>
#include <QPoint>
#include <QSize>
#include <QString>
#include <QStringList>
#include <deque>
#include <functional>
#include <memory>
#include <vector>

namespace orvane {

struct TUndoRecord {
    int UndoGroup = 0;
    QString UndoDescription;
    int UndoObject = -1;  // the element's handle
    QString UndoChangedList;
    // The snapshot: place and size always (the place on the whole project screen), the
    // whole record unless only place and size changed (moves keep a long list small).
    QPoint ProjectPos;
    QSize Size;
    QString Reference;
    std::unique_ptr<TSetData> UndoObjectData;
    int ListIndex = -1;  // where a recreated element goes in its list
};

// True when the changed list names only "Left", "Top", "Width" and "Height".
bool PlaceAndSizeOnly(const QString& changed);

// Oldest first; groups are numbered from 0 and lie next to each other.
using TUndoList = std::deque<TUndoRecord>;

// What applying a record does: make its element again, delete it, or exchange fields.
enum class TUndoKind { Create, Remove, Exchange };
// "Created" and "Deleted" records create or delete, the other way round for redo.
TUndoKind KindOf(const QString& changed, bool undo);

// What the manager needs around it besides the elements.
class TUndoHost {
public:
    virtual ~TUndoHost() = default;
    virtual bool EditorMode() { return true; }
    // After a whole group was undone or redone: the project is modified, watches with
    // AddressLoaded false are resolved, requests rebuilt, the lists refreshed.
    virtual void GroupApplied(const std::vector<TWatchModel*>& touched) { (void)touched; }
    // Either list changed: histories, buttons and the undo window follow.
    virtual void HistoriesChanged() {}
};

class TUndo : public TUndoSink {
public:
    static constexpr int kMinimumDepth = 20;

    TUndo(TWatchElements& elements, TUndoHost& host) : elements_(elements), host_(host) {}

    int UndoDepth() const { return depth_; }
    // At least 20; a lowered depth trims the undo list at the next action.
    void SetUndoDepth(int depth);

    // The highest group of the "undo" or "redo" list (any case); -1 when it is empty,
    // for any other name and outside editor mode. Asking for "undo" starts a new action.
    int GetLastGroup(const QString& name);
    // The group number of a new action: GetLastGroup("Undo") + 1.
    int BeginGroup() { return GetLastGroup(QStringLiteral("Undo")) + 1; }

    // TUndoSink: records go into `group` (-1: nothing), the first record of an action
    // empties the redo list and trims the oldest groups once for the whole action.
    void AddUndoRecord(int group, const QString& description, TWatchModel& element,
                       const QString& changed, const TSetData& record) override;
    void ElementDeleted(TWatchModel& element) override;
    void ElementsCleared() override { DeleteAllGroups(); }

    // False when the group is not there or one of its elements is missing; then
    // nothing of it is applied.
    bool DoUndo(int group);
    bool DoRedo(int group);
    // Row i of a history takes i + 1 groups, newest first.
    void UndoGroups(int count);
    void RedoGroups(int count);
    void DeleteAllGroups();

    const TUndoList& UndoList() const { return undo_; }
    const TUndoList& RedoList() const { return redo_; }
    // One row per group, newest first: the description of the group's last record.
    QStringList History(bool redo) const;
    // The element a record refers to, nothing when it is gone.
    TWatchModel* Element(const TUndoRecord& record) const;

private:
    int HandleOf(TWatchModel& element);
    void StartAction(int group);
    void TrimTo(int keptGroups);
    bool Apply(TUndoList& from, TUndoList& to, int group, bool undo);
    bool Applicable(const TUndoList& list, int group, bool undo) const;
    void ApplyOne(TUndoRecord& record, TUndoKind kind, std::vector<TWatchModel*>& touched);
    TWatchModel* Recreate(TUndoRecord& record);
    void Remove(TUndoRecord& record);
    void MoveGroup(TUndoList& from, TUndoList& to, int group);
    TUndoRecord Snapshot(const TSetData& record, const QString& changed) const;

    TWatchElements& elements_;
    TUndoHost& host_;
    int depth_ = kMinimumDepth;
    TUndoList undo_;
    TUndoList redo_;
    std::vector<TWatchModel*> handles_;  // handle → live element (nullptr: deleted)
    QHash<const TWatchModel*, int> handleOf_;
    int openGroup_ = -1;    // the group number the running action passes
    int storedGroup_ = -1;  // the number its records are stored under after trimming
};

// The highest group number in a list, -1 when empty.
int LastGroupOf(const TUndoList& list);

}  // namespace orvane

namespace orvane {

// The undo window's rows for one list: row n holds the description of group n (the last
// record of the group wins, missing groups stay empty rows).
QStringList GroupRows(const TUndoList& list);
// Five rows per record in list order: "Array index: ", "Group: ", "Descr: ", "Ref: ",
// "List: ".
QStringList RecordRows(const TUndoList& list);

}  // namespace orvane

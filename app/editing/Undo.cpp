/*
 * Keeps two record lists, undo and redo, whose groups are numbered from 0 in list order, and moves
 * a whole group from one list to the other each time it is applied. AddUndoRecord snapshots an
 * element before a command changes it and opens a new action whenever the passed group differs
 * from the open one. Apply first simulates a group with Applicable, then recreates, deletes or
 * exchanges each record's element, last record first. Records reach elements through handles_ and
 * handleOf_, which Recreate refills.
 */
#include "editing/Undo.h"

#include "editing/UndoExchange.h"

#include <algorithm>

namespace orvane {

// Groups only grow along a list: records are appended under the next number, and taking
// a group out numbers the later ones down by one.
int LastGroupOf(const TUndoList& list) {
    return list.empty() ? -1 : list.back().UndoGroup;
}

void TUndo::SetUndoDepth(int depth) {
    depth_ = std::max(depth, kMinimumDepth);
}

int TUndo::GetLastGroup(const QString& name) {
    if (!host_.EditorMode())
        return -1;
    if (name.compare(QLatin1String("undo"), Qt::CaseInsensitive) == 0) {
        // Forgetting the open group makes the next AddUndoRecord start a new action even if the
        // caller passes the same number again.
        openGroup_ = -1;
        return LastGroupOf(undo_);
    }
    if (name.compare(QLatin1String("redo"), Qt::CaseInsensitive) == 0)
        return LastGroupOf(redo_);
    return -1;
}

int TUndo::HandleOf(TWatchModel& element) {
    const auto found = handleOf_.constFind(&element);
    if (found != handleOf_.constEnd())
        return found.value();
    // A new address gets the next index; slots are never reused before DeleteAllGroups empties the
    // table.
    const int handle = static_cast<int>(handles_.size());
    handles_.push_back(&element);
    handleOf_.insert(&element, handle);
    return handle;
}

TWatchModel* TUndo::Element(const TUndoRecord& record) const {
    if (record.UndoObject < 0 || record.UndoObject >= static_cast<int>(handles_.size()))
        return nullptr;
    return handles_[static_cast<std::size_t>(record.UndoObject)];
}

void TUndo::ElementDeleted(TWatchModel& element) {
    const auto found = handleOf_.constFind(&element);
    if (found == handleOf_.constEnd())
        return;
    // The slot is emptied, not removed, so later handles keep their indices and Recreate can fill
    // this one again.
    handles_[static_cast<std::size_t>(found.value())] = nullptr;
    handleOf_.erase(found);
}

// The oldest groups go until `keptGroups` remain; the others are numbered from 0 again.
void TUndo::TrimTo(int keptGroups) {
    // Example: with depth 20 and groups 0 to 19 kept, StartAction trims to 19, leaving room for
    // the new action: removed is 1, group 0 goes and groups 1 to 19 become 0 to 18.
    const int removed = LastGroupOf(undo_) + 1 - keptGroups;
    if (removed <= 0)
        return;
    while (!undo_.empty() && undo_.front().UndoGroup < removed) undo_.pop_front();
    for (TUndoRecord& record : undo_) record.UndoGroup -= removed;
}

// Once per action, whatever number of records it makes.
void TUndo::StartAction(int group) {
    redo_.clear();
    TrimTo(depth_ - 1);
    openGroup_ = group;
    // After trimming, the stored number can differ from the caller's: in the example above the
    // caller still passes 20 while its records are stored as 19, and openGroup_ stays 20, so no
    // second trim happens within the action.
    storedGroup_ = LastGroupOf(undo_) + 1;
}

bool PlaceAndSizeOnly(const QString& changed) {
    QString rest = changed.toLower();
    // "Left, Top" strips to nothing and counts as place only; "locked" or "log, chartyaxis" leave
    // letters behind and take a full snapshot.
    for (const char* name : {"left", "top", "width", "height", ",", " "}) rest.remove(QLatin1String(name));
    return rest.isEmpty() && !changed.isEmpty();
}

TUndoRecord TUndo::Snapshot(const TSetData& record, const QString& changed) const {
    TUndoRecord snapshot;
    const TScrollPosition scroll = elements_.Scroll();
    // The place is stored on the whole project screen by adding the current scroll, so an undo
    // after scrolling still finds the same spot.
    snapshot.ProjectPos = QPoint(record.Left + scroll.X, record.Top + scroll.Y);
    snapshot.Size = QSize(record.Width, record.Height);
    snapshot.Reference = record.Reference;
    if (PlaceAndSizeOnly(changed))
        return snapshot;
    snapshot.UndoObjectData = std::make_unique<TSetData>(record);
    snapshot.UndoObjectData->GeneralValueDescriptionList =
        TDescriptionListLink::Own(*record.GeneralValueDescriptionList);
    return snapshot;
}

void TUndo::AddUndoRecord(int group, const QString& description, TWatchModel& element,
                          const QString& changed, const TSetData& record) {
    // Nothing is recorded outside editor mode or for group -1.
    if (group == -1 || !host_.EditorMode())
        return;
    if (group != openGroup_)
        StartAction(group);
    TUndoRecord entry = Snapshot(record, changed);
    entry.UndoGroup = storedGroup_;
    entry.UndoDescription = description;
    entry.UndoObject = HandleOf(element);
    entry.UndoChangedList = changed;
    // KindOf with undo true gives Create only for a "Deleted" change list, so only records of
    // deletions keep the element's current index.
    if (KindOf(changed, true) == TUndoKind::Create)
        entry.ListIndex = elements_.ListIndexOf(element);  // where undoing the deletion puts it
    undo_.push_back(std::move(entry));
    host_.HistoriesChanged();
}

bool TUndo::DoUndo(int group) {
    return Apply(undo_, redo_, group, true);
}

bool TUndo::DoRedo(int group) {
    return Apply(redo_, undo_, group, false);
}

void TUndo::UndoGroups(int count) {
    // Each pass asks again for the last group, which is the next older one once the previous pass
    // has moved its group away; the loop stops at the first group that cannot be applied.
    for (int i = 0; i < count; ++i)
        if (!DoUndo(GetLastGroup(QStringLiteral("Undo"))))
            return;
}

void TUndo::RedoGroups(int count) {
    for (int i = 0; i < count; ++i)
        if (!DoRedo(GetLastGroup(QStringLiteral("Redo"))))
            return;
}

void TUndo::DeleteAllGroups() {
    undo_.clear();
    redo_.clear();
    handles_.clear();
    handleOf_.clear();
    openGroup_ = -1;
    host_.HistoriesChanged();
}

QStringList TUndo::History(bool redo) const {
    const TUndoList& list = redo ? redo_ : undo_;
    QStringList rows;
    int group = -1;
    for (auto it = list.rbegin(); it != list.rend(); ++it) {
        // Walking from the end, the first record seen of each group is its last one, so its
        // description makes the row and the rows come newest first.
        if (it->UndoGroup != group)
            rows << it->UndoDescription;
        group = it->UndoGroup;
    }
    return rows;
}

// Walks the group as Apply will (last record first) and follows which elements exist:
// a record that creates needs its element gone, every other one needs it there.
bool TUndo::Applicable(const TUndoList& list, int group, bool undo) const {
    QHash<int, bool> live;
    bool any = false;
    for (auto it = list.rbegin(); it != list.rend(); ++it) {
        if (it->UndoGroup != group)
            continue;
        any = true;
        const TUndoKind kind = KindOf(it->UndoChangedList, undo);
        // live holds the state that records of this group walked earlier have left; an unseen
        // handle starts from whether its element exists now.
        const bool exists = live.value(it->UndoObject, Element(*it) != nullptr);
        // Example: undoing a "Created" record needs its element present and marks it gone, so
        // another record of that handle further back which needs the element fails the whole
        // group.
        if ((kind == TUndoKind::Create) == exists)
            return false;
        live[it->UndoObject] = kind != TUndoKind::Remove;
    }
    return any;
}

bool TUndo::Apply(TUndoList& from, TUndoList& to, int group,
                  bool undo) {
    if (group < 0 || !host_.EditorMode() || !Applicable(from, group, undo))
        return false;
    // Closing the open action keeps records made after an undo or redo out of a group recorded
    // before it.
    openGroup_ = -1;
    std::vector<TWatchModel*> touched;
    for (auto it = from.rbegin(); it != from.rend(); ++it)
        if (it->UndoGroup == group)
            ApplyOne(*it, KindOf(it->UndoChangedList, undo), touched);
    MoveGroup(from, to, group);
    // Recreate returns nullptr when CreateObject fails; such entries are dropped before the host
    // sees the list.
    std::erase(touched, nullptr);
    host_.GroupApplied(touched);
    host_.HistoriesChanged();
    return true;
}

void TUndo::ApplyOne(TUndoRecord& record, TUndoKind kind, std::vector<TWatchModel*>& touched) {
    switch (kind) {
        case TUndoKind::Create:
            touched.push_back(Recreate(record));
            break;
        case TUndoKind::Remove:
            // Taken out of touched first, so the host is not handed an element that is deleted
            // just below.
            std::erase(touched, Element(record));
            Remove(record);
            break;
        case TUndoKind::Exchange:
            ExchangeNamedFields(record, *Element(record), elements_);
            touched.push_back(Element(record));
            break;
    }
}

// The element comes back at its former place in its list and under its old handle. A new
// element takes its record's position as one on the whole project screen.
TWatchModel* TUndo::Recreate(TUndoRecord& record) {
    // Recreating needs the full snapshot, which Remove stores before deleting and which a
    // "Deleted" record carries because that list never counts as place only.
    TSetData data = *record.UndoObjectData;
    data.Left = record.ProjectPos.x();
    data.Top = record.ProjectPos.y();
    TWatchModel* element = elements_.CreateObject(data, -1, record.ListIndex);
    if (element == nullptr)
        return nullptr;
    // The old handle goes to the new address, so records older and newer than this one resolve to
    // it.
    handles_[static_cast<std::size_t>(record.UndoObject)] = element;
    handleOf_.insert(element, record.UndoObject);
    const TScrollPosition scroll = elements_.Scroll();
    // Example: ProjectPos (500, 300) with scroll (200, 0) puts the element at (300, 300) on
    // screen; settings are reported again only when CreateObject placed it elsewhere.
    const QPoint onScreen = record.ProjectPos - QPoint(scroll.X, scroll.Y);
    TSetData& placed = element->DataRecord;
    if (placed.Left != onScreen.x() || placed.Top != onScreen.y()) {
        placed.Left = onScreen.x();
        placed.Top = onScreen.y();
        elements_.SettingsChanged(*element);
    }
    return element;
}

// The snapshot takes the element as it is now, for the way back.
void TUndo::Remove(TUndoRecord& record) {
    TWatchModel& element = *Element(record);
    TSetData now;
    GetRecord(element, now);
    // The snapshot is refreshed from the element as it is just before deletion, so a later redo of
    // the creation rebuilds this state.
    TUndoRecord fresh = Snapshot(now, QStringLiteral("Deleted"));
    record.UndoObjectData = std::move(fresh.UndoObjectData);
    record.ProjectPos = fresh.ProjectPos;
    record.Size = fresh.Size;
    record.Reference = fresh.Reference;
    record.ListIndex = elements_.ListIndexOf(element);
    elements_.DeleteObject(element, -1);
}

// From the end of `from` backwards: the group's records land in `to` in reverse order,
// under the next number there; later groups in `from` move down by one.
void TUndo::MoveGroup(TUndoList& from, TUndoList& to, int group) {
    const int target = LastGroupOf(to) + 1;
    const auto first = std::find_if(from.begin(), from.end(), [group](const TUndoRecord& r) { return r.UndoGroup == group; });
    const auto last = std::find_if(first, from.end(), [group](const TUndoRecord& r) { return r.UndoGroup != group; });
    // Copying backwards reverses the group in `to`; since Apply walks from the end, the other
    // direction replays the records in the opposite order.
    for (auto it = last; it != first;) {
        --it;
        it->UndoGroup = target;
        to.push_back(std::move(*it));
    }
    // Later groups close the gap so the numbers stay contiguous from 0.
    for (auto later = from.erase(first, last); later != from.end(); ++later) --later->UndoGroup;
}

TUndoKind KindOf(const QString& changed, bool undo) {
    const bool created = changed.contains(QLatin1String("created"), Qt::CaseInsensitive);
    // "created" wins when both words appear; a list naming neither is an exchange.
    const bool deleted = !created && changed.contains(QLatin1String("deleted"), Qt::CaseInsensitive);
    if (created)
        return undo ? TUndoKind::Remove : TUndoKind::Create;
    if (deleted)
        return undo ? TUndoKind::Create : TUndoKind::Remove;
    return TUndoKind::Exchange;
}

}  // namespace orvane

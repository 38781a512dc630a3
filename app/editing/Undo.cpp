#include "editing/Undo.h"

#include "editing/UndoExchange.h"

#include <algorithm>

namespace orvane {

int LastGroupOf(const std::vector<TUndoRecord>& list) {
    return list.empty() ? -1 : std::max_element(list.begin(), list.end(), [](const auto& a, const auto& b) {
                                   return a.UndoGroup < b.UndoGroup;
                               })->UndoGroup;
}

void TUndo::SetUndoDepth(int depth) {
    depth_ = std::max(depth, kMinimumDepth);
}

int TUndo::GetLastGroup(const QString& name) {
    if (!host_.EditorMode())
        return -1;
    if (name.compare(QLatin1String("undo"), Qt::CaseInsensitive) == 0) {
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
    handles_[static_cast<std::size_t>(found.value())] = nullptr;
    handleOf_.erase(found);
}

// The oldest groups go until `keptGroups` remain; the others are numbered from 0 again.
void TUndo::TrimTo(int keptGroups) {
    const int removed = LastGroupOf(undo_) + 1 - keptGroups;
    if (removed <= 0)
        return;
    std::erase_if(undo_, [removed](const TUndoRecord& r) { return r.UndoGroup < removed; });
    for (TUndoRecord& record : undo_) record.UndoGroup -= removed;
}

// Once per action, whatever number of records it makes.
void TUndo::StartAction(int group) {
    redo_.clear();
    TrimTo(depth_ - 1);
    openGroup_ = group;
    storedGroup_ = LastGroupOf(undo_) + 1;
}

TUndoRecord TUndo::Snapshot(const TSetData& record) const {
    TUndoRecord snapshot;
    snapshot.UndoObjectData = record;
    snapshot.UndoObjectData.GeneralValueDescriptionList =
        TDescriptionListLink::Own(*record.GeneralValueDescriptionList);
    const TScrollPosition scroll = elements_.Scroll();
    snapshot.ProjectPos = QPoint(record.Left + scroll.X, record.Top + scroll.Y);
    return snapshot;
}

void TUndo::AddUndoRecord(int group, const QString& description, TWatchModel& element,
                          const QString& changed, const TSetData& record) {
    if (group == -1 || !host_.EditorMode())
        return;
    if (group != openGroup_)
        StartAction(group);
    TUndoRecord entry = Snapshot(record);
    entry.UndoGroup = storedGroup_;
    entry.UndoDescription = description;
    entry.UndoObject = HandleOf(element);
    entry.UndoChangedList = changed;
    entry.ListIndex = elements_.ListIndexOf(element);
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
    const std::vector<TUndoRecord>& list = redo ? redo_ : undo_;
    QStringList rows;
    int group = -1;
    for (auto it = list.rbegin(); it != list.rend(); ++it) {
        if (it->UndoGroup != group)
            rows << it->UndoDescription;
        group = it->UndoGroup;
    }
    return rows;
}

// Walks the group as Apply will (last record first) and follows which elements exist:
// a record that creates needs its element gone, every other one needs it there.
bool TUndo::Applicable(const std::vector<TUndoRecord>& list, int group, bool undo) const {
    QHash<int, bool> live;
    bool any = false;
    for (auto it = list.rbegin(); it != list.rend(); ++it) {
        if (it->UndoGroup != group)
            continue;
        any = true;
        const TUndoKind kind = KindOf(it->UndoChangedList, undo);
        const bool exists = live.value(it->UndoObject, Element(*it) != nullptr);
        if ((kind == TUndoKind::Create) == exists)
            return false;
        live[it->UndoObject] = kind != TUndoKind::Remove;
    }
    return any;
}

bool TUndo::Apply(std::vector<TUndoRecord>& from, std::vector<TUndoRecord>& to, int group,
                  bool undo) {
    if (group < 0 || !host_.EditorMode() || !Applicable(from, group, undo))
        return false;
    openGroup_ = -1;
    std::vector<TWatchModel*> touched;
    for (auto it = from.rbegin(); it != from.rend(); ++it)
        if (it->UndoGroup == group)
            ApplyOne(*it, KindOf(it->UndoChangedList, undo), touched);
    MoveGroup(from, to, group);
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
            std::erase(touched, Element(record));
            Remove(record);
            break;
        case TUndoKind::Exchange:
            ExchangeNamedFields(record, *Element(record), elements_);
            touched.push_back(Element(record));
            break;
    }
}

// The element comes back at its former place in its list and under its old handle.
TWatchModel* TUndo::Recreate(TUndoRecord& record) {
    TSetData data = record.UndoObjectData;
    const TScrollPosition scroll = elements_.Scroll();
    data.Left = record.ProjectPos.x() - scroll.X;
    data.Top = record.ProjectPos.y() - scroll.Y;
    TWatchModel* element = elements_.CreateObject(data, -1, record.ListIndex);
    if (element != nullptr) {
        handles_[static_cast<std::size_t>(record.UndoObject)] = element;
        handleOf_.insert(element, record.UndoObject);
    }
    return element;
}

// The snapshot takes the element as it is now, for the way back.
void TUndo::Remove(TUndoRecord& record) {
    TWatchModel& element = *Element(record);
    TSetData now;
    GetRecord(element, now);
    TUndoRecord fresh = Snapshot(now);
    record.UndoObjectData = std::move(fresh.UndoObjectData);
    record.ProjectPos = fresh.ProjectPos;
    record.ListIndex = elements_.ListIndexOf(element);
    elements_.DeleteObject(element, -1);
}

// From the end of `from` backwards: the group's records land in `to` in reverse order,
// under the next number there; later groups in `from` move down by one.
void TUndo::MoveGroup(std::vector<TUndoRecord>& from, std::vector<TUndoRecord>& to, int group) {
    const int target = LastGroupOf(to) + 1;
    std::vector<TUndoRecord> kept;
    std::vector<TUndoRecord> moved;
    kept.reserve(from.size());
    for (TUndoRecord& record : from)
        (record.UndoGroup == group ? moved : kept).push_back(std::move(record));
    for (auto it = moved.rbegin(); it != moved.rend(); ++it) {
        it->UndoGroup = target;
        to.push_back(std::move(*it));
    }
    for (TUndoRecord& record : kept)
        if (record.UndoGroup > group)
            --record.UndoGroup;
    from = std::move(kept);
}

TUndoKind KindOf(const QString& changed, bool undo) {
    const bool created = changed.contains(QLatin1String("created"), Qt::CaseInsensitive);
    const bool deleted = !created && changed.contains(QLatin1String("deleted"), Qt::CaseInsensitive);
    if (created)
        return undo ? TUndoKind::Remove : TUndoKind::Create;
    if (deleted)
        return undo ? TUndoKind::Create : TUndoKind::Remove;
    return TUndoKind::Exchange;
}

}  // namespace orvane

// Value description lists translate raw or displayed values into texts and colours.
// Shared lists belong to the project (the main window keeps them sorted by ID); a watch
// whose ValueDescriptionId is -1 has a list of its own.
#pragma once

#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

namespace orvane {

class TValueDescriptionList {
public:
    int ID = -1;
    QString Description;
    bool UseDescriptionAsInputList = false;
    bool UseRawValueInsteadOutputValue = false;
    QStringList ValueList;
    QStringList ColorList;

    void Assign(const TValueDescriptionList& source) { *this = source; }
    // Empties the list: both flags false, both line lists cleared.
    void Clear();
};

using TValueDescriptionListPtr = std::shared_ptr<TValueDescriptionList>;

// The list a watch record uses. A shared list is referred to, never copied; a list of
// the record's own is copied with the record, so every copy owns its own lines.
class TDescriptionListLink {
public:
    TDescriptionListLink() : list_(std::make_shared<TValueDescriptionList>()) {}
    static TDescriptionListLink Shared(TValueDescriptionListPtr list);
    static TDescriptionListLink Own(const TValueDescriptionList& contents);

    TDescriptionListLink(const TDescriptionListLink& other);
    TDescriptionListLink& operator=(const TDescriptionListLink& other);
    TDescriptionListLink(TDescriptionListLink&&) noexcept = default;
    TDescriptionListLink& operator=(TDescriptionListLink&&) noexcept = default;

    bool IsShared() const { return shared_; }
    TValueDescriptionList& operator*() const { return *list_; }
    TValueDescriptionList* operator->() const { return list_.get(); }
    const TValueDescriptionListPtr& Pointer() const { return list_; }

private:
    TValueDescriptionListPtr list_;
    bool shared_ = false;
};

// The project's shared lists, in ascending ID order.
class TValueDescriptionLists {
public:
    // The shared list with that ID; when none (or ID -1) a new empty list with
    // found = false.
    TValueDescriptionListPtr GetGeneralValueDescriptionListFromID(int id, bool& found) const;
    // ID -1: false. Otherwise the list with that ID is returned through `list`, or the
    // given list is added when none has the ID; true.
    bool UpdateGeneralValueDescriptionList(int id, TValueDescriptionListPtr& list);
    bool GeneralValueDescriptionListIdExist(int id) const;

    const std::vector<TValueDescriptionListPtr>& Lists() const { return lists_; }
    void Clear() { lists_.clear(); }

private:
    std::vector<TValueDescriptionListPtr> lists_;
};

// Deletes, from the last line to the first, every line that is empty or "-=-" after
// trimming.
void CheckValueList(QStringList& lines);
void CheckColorList(QStringList& lines);

}  // namespace orvane

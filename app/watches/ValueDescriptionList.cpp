/*
 * Keeps value description lists: resetting one list, the link a watch record holds to a shared
 * list or to a list of its own, and the project's collection of shared lists in ascending ID
 * order. A link copies its list only when the list is not shared, so an edit to a shared list
 * reaches every watch that refers to it. ID -1 never names a shared list. The two line checks
 * strip blank and "-=-" lines.
 */
#include "watches/ValueDescriptionList.h"

#include <algorithm>

namespace orvane {

void TValueDescriptionList::Clear() {
    UseDescriptionAsInputList = false;
    UseRawValueInsteadOutputValue = false;
    ValueList.clear();
    ColorList.clear();
}

TDescriptionListLink TDescriptionListLink::Shared(TValueDescriptionListPtr list) {
    TDescriptionListLink link;
    // A null pointer still gives a usable shared link to a fresh empty list, so dereferencing a
    // link never meets null.
    link.list_ = list ? std::move(list) : std::make_shared<TValueDescriptionList>();
    link.shared_ = true;
    return link;
}

TDescriptionListLink TDescriptionListLink::Own(const TValueDescriptionList& contents) {
    // The default constructor has already made a fresh list for list_. shared_ stays false, so any
    // copy of this link copies the lines.
    TDescriptionListLink link;
    *link.list_ = contents;
    return link;
}

TDescriptionListLink::TDescriptionListLink(const TDescriptionListLink& other)
    : list_(other.shared_ ? other.list_ : std::make_shared<TValueDescriptionList>(*other.list_)),
      shared_(other.shared_) {}

TDescriptionListLink& TDescriptionListLink::operator=(const TDescriptionListLink& other) {
    if (this != &other)
        *this = TDescriptionListLink(other);
    return *this;
}

TValueDescriptionListPtr TValueDescriptionLists::GetGeneralValueDescriptionListFromID(
    int id, bool& found) const {
    found = false;
    if (id != -1) {
        for (const auto& list : lists_) {
            if (list->ID == id) {
                found = true;
                return list;
            }
        }
    }
    return std::make_shared<TValueDescriptionList>();
}

bool TValueDescriptionLists::UpdateGeneralValueDescriptionList(int id,
                                                               TValueDescriptionListPtr& list) {
    if (id == -1)
        return false;
    for (const auto& existing : lists_) {
        if (existing->ID == id) {
            list = existing;
            return true;
        }
    }
    if (!list)
        list = std::make_shared<TValueDescriptionList>();
    // An ID that is already present returned above, so the collection never holds two lists with
    // one ID. A list passed in has its previous ID overwritten.
    list->ID = id;
    // upper_bound keeps the order ascending: with IDs 2, 5 and 9, id 7 goes in before 9.
    const auto position = std::upper_bound(
        lists_.begin(), lists_.end(), id,
        [](int value, const TValueDescriptionListPtr& entry) { return value < entry->ID; });
    lists_.insert(position, list);
    return true;
}

bool TValueDescriptionLists::GeneralValueDescriptionListIdExist(int id) const {
    if (id == -1)
        return false;
    return std::any_of(lists_.begin(), lists_.end(),
                       [id](const TValueDescriptionListPtr& list) { return list->ID == id; });
}

namespace {

void RemoveMeaninglessLines(QStringList& lines) {
    // Walks backwards so that removeAt never shifts a line that has not been visited yet.
    for (qsizetype i = lines.size(); i-- > 0;) {
        const QStringView trimmed = QStringView(lines.at(i)).trimmed();
        if (trimmed.isEmpty() || trimmed == QLatin1String("-=-"))
            lines.removeAt(i);
    }
}

}  // namespace

void CheckValueList(QStringList& lines) {
    RemoveMeaninglessLines(lines);
}

void CheckColorList(QStringList& lines) {
    RemoveMeaninglessLines(lines);
}

}  // namespace orvane

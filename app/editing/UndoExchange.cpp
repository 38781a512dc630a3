/*
 * Applies one undo record to its element by swapping: the named fields and the place go from the
 * record into the element, and the element's former values go into the record, so the same record
 * serves the next undo or redo. Place-only records exchange just place, size and reference. Others
 * also copy the named fields and description list settings, and clear AddressLoaded when address
 * fields changed.
 */
#include "editing/UndoExchange.h"

#include <QRect>

namespace orvane {
namespace {

// Case-insensitive substring test on the change list.
bool Names(const QString& changed, const char* name) {
    return changed.contains(QLatin1String(name), Qt::CaseInsensitive);
}

// "ListID" brings back the shared list of that ID, or the snapshot's own lines when the
// project has no such list; the other names change the element's list in place.
void ExchangeLists(TSetData& target, const TSetData& snapshot, const QString& changed,
                   const TValueDescriptionLists& shared) {
    const TValueDescriptionList& from = *snapshot.GeneralValueDescriptionList;
    if (Names(changed, "ListID")) {
        target.ValueDescriptionId = snapshot.ValueDescriptionId;
        bool found = false;
        TValueDescriptionListPtr list =
            shared.GetGeneralValueDescriptionListFromID(snapshot.ValueDescriptionId, found);
        // Without a shared list of that ID the element gets its own copy of the snapshot's lines,
        // while still carrying the snapshot's ID.
        target.GeneralValueDescriptionList =
            found ? TDescriptionListLink::Shared(list) : TDescriptionListLink::Own(from);
        return;
    }
    TValueDescriptionList& to = *target.GeneralValueDescriptionList;
    if (Names(changed, "UseDescriptionAsInputList"))
        to.UseDescriptionAsInputList = from.UseDescriptionAsInputList;
    if (Names(changed, "UseRawValueInsteadOutputValue"))
        to.UseRawValueInsteadOutputValue = from.UseRawValueInsteadOutputValue;
    if (Names(changed, "ListDescription"))
        to.Description = from.Description;
    if (Names(changed, "ValueList"))
        to.ValueList = from.ValueList;
    if (Names(changed, "ColorList"))
        to.ColorList = from.ColorList;
}

}  // namespace

bool LocationChanged(const TSetData& before, const TSetData& after) {
    return before.BusAddress != after.BusAddress || before.Reference != after.Reference ||
           before.Address != after.Address || before.AddressType != after.AddressType ||
           before.WatchType != after.WatchType || before.XRamTable != after.XRamTable;
}

// Positions are kept on the whole project screen: scrolling in between does not move the
// element elsewhere.
QRect PlaceOf(const TSetData& record) {
    return {record.Left, record.Top, record.Width, record.Height};
}

// `before` is the element's place and size before this exchange, `reference` its reference.
void ExchangePlaceAndSize(TUndoRecord& record, TSetData& target, QRect before, const QString& reference,
                          TScrollPosition scroll) {
    const QString& changed = record.UndoChangedList;
    const QPoint pos = record.ProjectPos;
    const QSize size = record.Size;
    // The record takes the element's former place in project coordinates whether or not each field
    // is named; example: with scroll (100, 0), a stored ProjectPos (400, 50) and "Left, Top" set
    // Left to 300 and Top to 50.
    record.ProjectPos = QPoint(before.x() + scroll.X, before.y() + scroll.Y);
    record.Size = before.size();
    record.Reference = reference;
    if (Names(changed, "Left"))
        target.Left = pos.x() - scroll.X;
    if (Names(changed, "Top"))
        target.Top = pos.y() - scroll.Y;
    if (Names(changed, "Width"))
        target.Width = size.width();
    if (Names(changed, "Height"))
        target.Height = size.height();
}

void ExchangeNamedFields(TUndoRecord& record, TWatchModel& element, TWatchElements& elements) {
    const TScrollPosition scroll = elements.Scroll();
    TSetData& target = element.DataRecord;
    if (!record.UndoObjectData) {
        // Place-only records carry no snapshot, so only place, size and reference are exchanged.
        ExchangePlaceAndSize(record, target, PlaceOf(target), target.Reference, scroll);
        elements.SettingsChanged(element);
        return;
    }
    auto current = std::make_unique<TSetData>();
    // The current values are read before CopyNamedFields overwrites them; they supply the place
    // saved back and become the record's new snapshot.
    GetRecord(element, *current);
    const QString& changed = record.UndoChangedList;
    const TSetData& snapshot = *record.UndoObjectData;
    CopyNamedFields(target, snapshot, changed);
    ExchangeLists(target, snapshot, changed, elements.SharedLists());
    ExchangePlaceAndSize(record, target, PlaceOf(*current), current->Reference, scroll);
    // A changed device, reference, address, address type, watch type or XRamTable clears
    // AddressLoaded, so the element's address is resolved again.
    if (LocationChanged(*current, target))
        element.AddressLoaded = false;
    elements.SettingsChanged(element);
    record.UndoObjectData = std::move(current);
}

}  // namespace orvane

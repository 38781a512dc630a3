#include "editing/UndoExchange.h"

namespace orvane {
namespace {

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

void ExchangeNamedFields(TUndoRecord& record, TWatchModel& element, TWatchElements& elements) {
    const TScrollPosition scroll = elements.Scroll();
    TSetData current;
    GetRecord(element, current);
    const QPoint currentPos(current.Left + scroll.X, current.Top + scroll.Y);
    const QString& changed = record.UndoChangedList;
    TSetData& target = element.DataRecord;
    CopyNamedFields(target, record.UndoObjectData, changed);
    // Positions are kept on the whole project screen: scrolling in between does not move
    // the element elsewhere.
    if (Names(changed, "Left"))
        target.Left = record.ProjectPos.x() - scroll.X;
    if (Names(changed, "Top"))
        target.Top = record.ProjectPos.y() - scroll.Y;
    ExchangeLists(target, record.UndoObjectData, changed, elements.SharedLists());
    if (LocationChanged(current, target))
        element.AddressLoaded = false;
    elements.SettingsChanged(element);
    record.UndoObjectData = std::move(current);
    record.ProjectPos = currentPos;
}

}  // namespace orvane

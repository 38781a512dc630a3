/*
 * Builds the port box's items from what the bus library reports for each port index, and keeps the
 * selection inside them. Refresh fills the list through ItemFor. The lookups go through
 * PortNameAt, which parses with PortNames and treats the placeholder as naming no port.
 */
#include "bus/PortList.h"

#include "bus/ComPortDevice.h"
#include "bus/PortNames.h"

#include <array>

namespace orvane {

namespace {

// The shown text is the description cut to 64 characters and ended before the first " device", so
// "A1B2: RL-Bus-to-USB device 0" shows as "A1B2: RL-Bus-to-USB". Below index 32 the tooltip is the
// full description; from 32 on it is the device behind COM(index % 32), so index 35 gives COM3.
TPortItem ItemFor(std::uint32_t index, const QString& description) {
    const QString shown =
        description.left(TPortList::kDescriptionLimit).section(QStringLiteral(" device"), 0, 0);
    if (index < static_cast<std::uint32_t>(kFirstComIndex))
        return {shown, description};
    return {shown, ComPortDevice(static_cast<int>(index % kComPortCount))};
}

}  // namespace

bool TPortList::Refresh(TBusLibrary& library) {
    QList<TPortItem> found;
    for (std::uint32_t index = 0; index < kScannedIndices; ++index) {
        std::array<char, kPortTextSize> text{};
        // A zero answer means no port at this index, so the index is skipped.
        if (library.phcPortAvailable(index, text.data()) == 0)
            continue;
        // Forces a terminator even if the library filled the whole buffer.
        text.back() = '\0';
        found.append(ItemFor(index, QString::fromLatin1(text.data())));
    }
    // An empty scan leaves only the placeholder, so Count() never drops to 0 and item 0 always
    // exists.
    items_ = found.isEmpty() ? QList<TPortItem>{{kNoPortsFound, {}}} : found;
    itemIndex_ = 0;
    return !found.isEmpty();
}

void TPortList::Select(int index) {
    if (index >= 0 && index < Count())
        itemIndex_ = index;
}

QString TPortList::CurrentText() const {
    return itemIndex_ >= 0 && itemIndex_ < Count() ? items_[itemIndex_].Text : QString();
}

QString TPortList::PortNameAt(int index) const {
    if (index < 0 || index >= Count() || items_[index].Text == kNoPortsFound)
        return {};
    return PortNameOf(items_[index].Text);
}

bool TPortList::ShowsNoPortsFound() const {
    return CurrentText().toLower() == kNoPortsFound.toLower();
}

int TPortList::GetComPortIndex(const QString& name) const {
    for (int index = 0; index < Count(); ++index) {
        const QString portName = PortNameAt(index);
        if (!portName.isEmpty() && SamePort(portName, name))
            return index;
    }
    // Falls back to item 0, the same item Refresh selects.
    return 0;
}

}  // namespace orvane

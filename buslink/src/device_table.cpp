/*
 * Keeps each station's identity state and picks the next identity question. Whether a half is
 * wanted depends on its known value, refusals and a pending recheck. Questions to one station are
 * spaced a second apart, and the two halves alternate. Clearing returns entries to unknown, but
 * the PC's own entry always gets its fixed identity back.
 */
#include "device_table.h"

namespace buslink {

uint8_t DeviceTable::writeSize(uint8_t station, uint8_t type) const {
    const uint8_t size = entries_[station].writeSize[type].load();
    // An entry never written holds 0 and reads as 255; after a clear forget stores 1, so the
    // station gets one-byte writes.
    return size != 0 ? size : 255;
}

void DeviceTable::markRecheck(uint8_t station) {
    // Only a known, unrefused checksum is rechecked; a checksum of 0 is wanted anyway.
    if (checksum(station) != 0 && !refused(station, Half::Checksum)) {
        entries_[station].recheck.store(true);
    }
}

bool DeviceTable::wanted(uint8_t station, Half half) const {
    // A pending recheck makes a known checksum wanted again, whereas a group is known as soon as
    // it is nonzero.
    const bool known = half == Half::Checksum ? checksum(station) != 0 && !recheckPending(station)
                                              : group(station) != 0;
    return !known && !refused(station, half);
}

bool DeviceTable::questionDue(uint8_t station, Millis now) const {
    const Millis last = entries_[station].lastQuestion.load();
    // Zero means never asked, so the first question goes at once; asked at 5000, the next is due
    // from 6000.
    return last == 0 || now >= last + kQuestionSpacing;
}

std::optional<DeviceTable::Half> DeviceTable::nextQuestion(uint8_t station, Millis now) const {
    if (!questionDue(station, now)) {
        return std::nullopt;
    }
    const bool checksumWanted = wanted(station, Half::Checksum);
    const bool groupWanted = wanted(station, Half::Group);
    if (checksumWanted && groupWanted) {
        const bool checksumLast =
            entries_[station].lastAsked.load() == static_cast<uint8_t>(Half::Checksum);
        return checksumLast ? Half::Group : Half::Checksum;
    }
    if (checksumWanted) {
        return Half::Checksum;
    }
    if (groupWanted) {
        return Half::Group;
    }
    return std::nullopt;
}

void DeviceTable::setAsked(uint8_t station, Half half, Millis at) {
    entries_[station].lastQuestion.store(at);
    entries_[station].lastAsked.store(static_cast<uint8_t>(half));
}

void DeviceTable::forget(Entry& entry) {
    entry.group.store(0);
    entry.checksum.store(0);
    entry.refused.store(0);
    entry.lastQuestion.store(0);
    entry.lastAsked.store(0);
    entry.recheck.store(false);
    for (auto& size : entry.writeSize) {
        size.store(1);
    }
}

void DeviceTable::restoreOwn(uint8_t ownAddress) {
    // Runs after every clear, so clearing the own address still leaves the PC's identity in place.
    entries_[ownAddress].checksum.store(kOwnChecksum);
    entries_[ownAddress].group.store(kOwnGroup);
}

void DeviceTable::clear(uint8_t station, uint8_t ownAddress) {
    forget(entries_[station]);
    restoreOwn(ownAddress);
}

void DeviceTable::clearAll(uint8_t ownAddress) {
    for (auto& entry : entries_) {
        forget(entry);
    }
    restoreOwn(ownAddress);
}

}  // namespace buslink

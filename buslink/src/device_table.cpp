#include "device_table.h"

namespace buslink {

uint8_t DeviceTable::writeSize(uint8_t station, uint8_t type) const {
    const uint8_t size = entries_[station].writeSize[type].load();
    return size != 0 ? size : 255;
}

void DeviceTable::forget(Entry& entry) {
    entry.group.store(0);
    entry.checksum.store(0);
    for (auto& size : entry.writeSize) {
        size.store(1);
    }
}

void DeviceTable::restoreOwn(uint8_t ownAddress) {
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

// The global device list: one device name and list file per bus address for every
// project of an installation, kept in "devicelist.ini" in the data folder.
#pragma once

#include "devices/DeviceTable.h"

#include <QString>
#include <array>

namespace orvane {

struct TGlobalDeviceRecord {
    QString DeviceName;
    QString ListFile;
};

struct TGlobalDeviceList {
    std::array<TGlobalDeviceRecord, kDeviceCount> Entries{};
    bool GlobalDeviceListChanged = false;

    TGlobalDeviceRecord& operator[](int busAddress) {
        return Entries.at(static_cast<std::size_t>(busAddress));
    }
    const TGlobalDeviceRecord& operator[](int busAddress) const {
        return Entries.at(static_cast<std::size_t>(busAddress));
    }
    // An address is listed when its entry has a device name.
    bool Listed(int busAddress) const { return !(*this)[busAddress].DeviceName.isEmpty(); }
};

}  // namespace orvane

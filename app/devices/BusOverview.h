// The bus overview ("Device List", the small list above the status bar): which devices
// are on the bus, with their firmware checksums and list files.
#pragma once

#include "devices/DeviceTable.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <vector>

namespace orvane {

// What the overview shows of the bus session.
class TBusOverviewSource {
public:
    virtual ~TBusOverviewSource() = default;
    virtual std::uint32_t DeviceChecksum(int busAddress) = 0;  // 0: not on the bus
    virtual int OwnBusAddress() = 0;                           // the PC's address
    virtual int TokenHolder() = 0;                             // -1: none known
    virtual QString ProgramVersion() = 0;
};

struct TBusOverviewRow {
    QString BusAddress;  // "[T]" appended while the device holds the token
    QString DeviceName;
    QString Checksum;  // "0000 ABCD"; the program's version on the PC's row
    QString ListFile;
    bool Italic = false;  // a device the lists do not name
    bool Red = false;     // a listed device that reports no checksum
};

struct TBusOverview {
    std::vector<TBusOverviewRow> Rows;
    bool ShowListFileColumn = false;  // once any checksum is shown
};

// Column headers; the fourth only while the list-file column is shown.
QStringList BusOverviewHeaders(bool showListFileColumn);

// Rows for bus addresses 0-254 in order: named devices, the PC itself, and stations
// the bus reports with a checksum although no list names them ("(auto discovered
// device)"). Other addresses give no row.
TBusOverview BuildBusOverview(const TDeviceTable& devices, TBusOverviewSource& source);

}  // namespace orvane

// What a data log describes: the logged watches (the log legend) and the devices on the
// bus when the file was created.
#pragma once

#include <QList>
#include <QString>
#include <cstdint>

namespace orvane {

// One logged watch as the file's legend and the chart's series list know it.
struct TLogRecord {
    QString Reference;
    QString Description;
    QString WatchType;
    int BusAddress = 0;
    int Address = 0;
    int AddressType = 0;
    int Format = 0;
    int ChartYAxis = 1;
    bool operator==(const TLogRecord&) const = default;
};

// A device that answered with a firmware checksum.
struct TLogDevice {
    int Address = 0;
    QString Name;  // empty: an auto discovered device
    std::uint32_t Checksum = 0;
    bool ThisPc = false;
};

}  // namespace orvane

/*
 * Turns the device table and the bus session's answers into rows for the bus overview. Each
 * address below ksBusAddrInternal - 1 gives at most one row, and the PC's row carries the program
 * version instead of a checksum.
 */
#include "devices/BusOverview.h"

namespace orvane {

namespace {

QString ChecksumText(std::uint32_t checksum) {
    // Split into two groups of four digits: 0xABCD gives "0000 ABCD".
    const QString hex = QString::number(checksum, 16).toUpper().rightJustified(8, QLatin1Char('0'));
    return hex.left(4) + QLatin1Char(' ') + hex.right(4);
}

QString AddressText(int busAddress, int tokenHolder) {
    return QString::number(busAddress) +
           (busAddress == tokenHolder ? QStringLiteral("[T]") : QString());
}

}  // namespace

QStringList BusOverviewHeaders(bool showListFileColumn) {
    QStringList headers{QStringLiteral("Bus address"), QStringLiteral("Device name"),
                        QStringLiteral("Checksum           x")};
    if (showListFileColumn)
        headers << QStringLiteral("Listfile");
    return headers;
}

TBusOverview BuildBusOverview(const TDeviceTable& devices, TBusOverviewSource& source) {
    TBusOverview overview;
    const int ownAddress = source.OwnBusAddress();
    const int tokenHolder = source.TokenHolder();
    for (int n = 0; n < ksBusAddrInternal - 1; ++n) {
        const TDeviceRecord& device = devices[n];
        const std::uint32_t checksum = source.DeviceChecksum(n);
        TBusOverviewRow row;
        row.BusAddress = AddressText(n, tokenHolder);
        if (!device.DeviceName.isEmpty()) {
            row.DeviceName = device.DeviceName;
        } else if (n == ownAddress) {
            row.DeviceName = QStringLiteral("This PC");
            row.Checksum = source.ProgramVersion();
            overview.Rows.push_back(std::move(row));
            continue;
        } else if (checksum != 0) {
            row.DeviceName = QStringLiteral("(auto discovered device)");
            row.Italic = true;
        } else {
            // An unnamed address that reports no checksum gives no row.
            continue;
        }
        if (checksum != 0) {
            row.Checksum = ChecksumText(checksum);
            row.ListFile = device.MyListFile.MyFile.Path;
            // One checksum anywhere is enough to show the fourth column for all rows.
            overview.ShowListFileColumn = true;
        } else {
            // A named device with checksum 0 is flagged red.
            row.Red = true;
        }
        overview.Rows.push_back(std::move(row));
    }
    return overview;
}

}  // namespace orvane

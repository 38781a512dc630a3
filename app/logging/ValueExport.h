// The export of device checksums and watch values to a CSV file ("Export all parameters
// descriptions with values on a screen to csv").
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <cstdint>

namespace orvane {

struct TExportDevice {
    QString Name;
    std::uint32_t Checksum = 0;  // 0: not known
};

struct TExportWatch {
    QString Description;
    QString ValueText;     // the last value text the watch showed
    QString ShownText;     // the complete text on screen
    QString ShownCaption;  // the caption part of it as shown (empty in the vertical view)
};

// The value field: the value text, with " (" + what the screen showed + ")" when that
// differs; purely numeric texts get the decimal comma.
QString ExportValueText(const TExportWatch& watch);

// The file: "Device;Checksum", the devices, an empty row, "Watch Name;Value", the
// watches; CR LF, Windows-1252, fields quoted where they need it.
QByteArray ExportFileBytes(const QList<TExportDevice>& devices, const QList<TExportWatch>& watches);

}  // namespace orvane

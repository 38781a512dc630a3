// The text of a list file: its checksum line, its memory-geometry labels, the EEPROM
// mirror-table markers and the three symbol tables.
#pragma once

#include "devices/DeviceRecord.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>

namespace orvane {

// The checksum after "PROCESSOR CHECKSUM = " (or "PROCESSOR-CHECKSUM = "), letter case
// ignored: its four characters read as hexadecimal text; a text that is not hexadecimal
// gives all bits set. Empty when the file has no checksum line.
std::optional<std::uint32_t> ChecksumFromText(QStringView text);

struct TListFileParse {
    bool RlTagsSeen =
        false;  // a RAM symbol of the reload tags: the XRAM write size must be 4 or more
};

// Fills the geometry fields (all first reset to -1) and the three symbol tables of
// `device` from the lines of a list file. Of two lines that define one symbol the lower
// one comes first in its table; of two that carry one geometry label the upper one wins.
TListFileParse ParseListFileLines(const QStringList& lines, TDeviceRecord& device);

// A symbol table line, "Label" and its separator removed and its label value cut off,
// as NAME=VALUE: the name, "=", and the text after the kind marker without blanks.
QString SymbolEntry(QStringView line, QLatin1String kindMarker);

}  // namespace orvane

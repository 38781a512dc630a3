// The text of a list file: its checksum line, its memory-geometry labels, the EEPROM
// mirror-table markers and the three symbol tables. Every marker of the format is ASCII,
// so the reader works on the file's bytes and decodes only the symbol entries it keeps.
#pragma once

#include "devices/DeviceRecord.h"
#include "platform/TextFile.h"

#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>
#include <string_view>

namespace orvane {

// The checksum after "PROCESSOR CHECKSUM = " (or "PROCESSOR-CHECKSUM = "), letter case
// ignored: its four characters read as hexadecimal text; a text that is not hexadecimal
// gives all bits set. Empty when the file has no checksum line.
std::optional<std::uint32_t> ChecksumFromBytes(QByteArrayView bytes);

// Every memory-geometry field and EEPROM mirror-table field back to -1 (not given).
void ResetListFileGeometry(TDeviceRecord& device);

struct TListFileParse {
    bool RlTagsSeen =
        false;  // a RAM symbol of the reload tags: the XRAM write size must be 4 or more
};

// Fills the geometry fields (all first reset to -1) and the three symbol tables of
// `device` from the bytes of a list file (without a byte-order mark). Of two lines that
// define one symbol the lower one comes first in its table; of two that carry one
// geometry label the upper one wins.
TListFileParse ParseListFileBytes(QByteArrayView bytes, TTextEncoding encoding,
                                  TDeviceRecord& device);

// The same for lines already read as text.
TListFileParse ParseListFileLines(const QStringList& lines, TDeviceRecord& device);

// A symbol table line, "Label" and its separator removed and its label value cut off,
// as NAME=VALUE: the name, "=", and the text after the kind marker without blanks.
std::string SymbolEntry(std::string_view line, std::string_view kindMarker);

}  // namespace orvane

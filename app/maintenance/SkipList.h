// The two skip lists of a parameter-set write: "SkipParamaterWriteList" names EEPROM
// ranges that are never written, "SkipParamaterCheckList" ranges whose differences after
// writing are not errors. An entry reads FIRST_BUS[:LAST_BUS]=FIRST_NAME[:LAST_NAME] with
// decimal bus addresses and EEPROM symbols of the device's list file.
//
// A write-skip entry that concerns the device but cannot be resolved protects nothing, so
// it stops the write in every mode rather than letting a renamed symbol lift a protection
// without a word. A check-skip entry only relaxes the verification: outside the editor an
// unresolvable one is ignored.
#pragma once

#include "devices/DeviceTable.h"

#include <QString>
#include <QStringList>
#include <vector>

namespace orvane {

struct TSkipEntry {
    bool BusReadable = false;  // both bus addresses are decimal numbers
    int FirstBus = -1;
    int LastBus = -1;
    QString FirstName;
    QString LastName;
};

// Cut at the first "=" and the first ":" of each side; every part also ends at a tab or a
// line feed, and surrounding blanks do not count.
TSkipEntry ParseSkipEntry(QStringView text);

enum class TSkipListKind { Write, Check };

struct TSkipMap {
    bool Ok = true;
    QString ErrorText;       // the message to show when not Ok
    std::vector<bool> Skip;  // one per image byte
};

// The map of `entries` for bus address `bus` over `length` bytes.
TSkipMap BuildSkipMap(const QStringList& entries, TSkipListKind kind, int bus, int length,
                      const TDeviceTable& devices, bool editorMode);

}  // namespace orvane

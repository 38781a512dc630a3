// The history list of a project: EEPROM ranges reset to one byte value by "Clear history"
// on controllers without the clear-history command. An entry reads
// ADDRESS = COUNT, VALUE (hexadecimal address and value, decimal count). The whole list is
// checked before anything is written, and the window applies the same rules.
#pragma once

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace orvane {

inline constexpr int kMaxHistoryCount = 4096;

struct THistoryEntry {
    int Address = 0;
    int Count = 0;
    int Value = 0;
    bool operator==(const THistoryEntry&) const = default;
};

// The three numbers of an entry (" = " and ", " both separate); nothing when one is not a
// number of its kind.
std::optional<THistoryEntry> ParseHistoryEntry(const QString& text);

// The stored line: ADDRESS + " = " + COUNT (a one-digit count after a blank) + ", " + VALUE.
QString HistoryEntryLine(const THistoryEntry& entry);

struct THistoryCheck {
    bool Ok = false;
    QString ErrorText;
    std::vector<THistoryEntry> Entries;
};

// Every entry readable, COUNT 1-4096, VALUE 00-FF, ADDRESS + COUNT within the device's
// `deviceBytes` of EEPROM.
THistoryCheck CheckHistoryList(const QStringList& list, int deviceBytes);
// The same rules for one entry; the error text, empty when it is fine.
QString HistoryEntryError(const std::optional<THistoryEntry>& entry, const QString& text,
                          int deviceBytes);

}  // namespace orvane

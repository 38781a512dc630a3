// The history window's model: the memo lines (ADDRESS, COUNT, VALUE), the selected line,
// the level, and the rules for Add, Replace, Delete and Save. Lines are checked as the
// clear-history procedure checks its entries; Save stores the list only when every line
// is valid.
#pragma once

#include "maintenance/HistoryList.h"
#include "project/ProjectRecords.h"

namespace orvane {

// A memo line: the address in 4 hexadecimal digits (more when larger), the count padded
// to two characters, the value in 2 hexadecimal digits.
QString HistoryMemoLine(const THistoryEntry& entry);

struct THistoryFields {
    QString Address;
    QString Count;
    QString Value;
};

class THistoryEditor {
public:
    // The largest EEPROM the window checks against (the window knows no device).
    static constexpr int kDeviceBytes = 65535;

    explicit THistoryEditor(const THistorySettings& settings);

    const QStringList& Lines() const { return lines_; }
    int LineNumber() const { return lineNumber_; }
    int Level = 3;

    // Selects a line; its fields, empty when it cannot be read.
    THistoryFields Select(int line);
    // Each gives the error text, empty when done.
    QString Add(const THistoryFields& fields);
    QString Replace(const THistoryFields& fields);
    void Delete();
    // The list and the level into `settings`; an invalid line changes nothing.
    QString Save(THistorySettings& settings) const;

private:
    std::optional<QString> NewLine(const THistoryFields& fields, QString& error) const;

    QStringList lines_;
    int lineNumber_ = -1;
};

}  // namespace orvane

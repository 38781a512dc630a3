// Reads a data log back: its legend (the logged watches) and its data lines. Fields are
// split honouring quotes, numbers read from the bytes with "." or ",", and a field that
// starts with a number but carries a unit gives that number. A bad field costs only its
// own point; an empty field is a gap; a line whose time is earlier than the last
// accepted line is skipped. Problem lines are counted, the first 100 kept.
#pragma once

#include "logging/LogRecord.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <atomic>
#include <functional>
#include <string_view>
#include <vector>

namespace orvane {

// One value of a line: `Valid` false when the field could not be read (no point), a NaN
// `Value` for an empty field (a gap).
struct TLogCell {
    double Value = 0;
    bool Valid = false;
};

class TLogRowSink {
public:
    virtual ~TLogRowSink() = default;
    // `time` in seconds since 1970; one cell per legend record, in file order.
    virtual void AddRow(double time, const std::vector<TLogCell>& cells) = 0;
};

struct TLogReadResult {
    static constexpr int kKeptProblems = 100;
    QList<TLogRecord> Records;
    qint64 Rows = 0;           // lines that gave points
    qint64 ProblemCount = 0;
    QStringList Problems;      // "Line: " + number + " -> " + the line, the first 100
    double FirstTime = 0, LastTime = 0;
    bool HasData = false;      // the "[LogData]" line was found
    bool Cancelled = false;
};

struct TLogReadControl {
    const std::atomic<bool>* Cancel = nullptr;
    // Called now and then with the share of the bytes read (0-1).
    std::function<void(double share)> Progress;
};

// The legend records of a file's bytes (the lines before "[LogData]").
QList<TLogRecord> ReadLogLegend(std::string_view bytes);

// Reads legend and data; rows go to `sink` as they are read. Cancelling keeps what was
// read.
TLogReadResult ReadLogFile(std::string_view bytes, TLogRowSink& sink, const TLogReadControl& control = {});

// The series title of a record: bus address, " - ", description.
QString LogSeriesTitle(const TLogRecord& record);

}  // namespace orvane

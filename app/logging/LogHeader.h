// The text of a data log: the header that describes the recording, the column line and
// the data lines. Lines are joined with CR LF and stored in Windows-1252.
#pragma once

#include "logging/LogRecord.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

namespace orvane {

struct TLogHeaderInfo {
    QDateTime Created;
    bool IntervalOn = false;
    int IntervalSeconds = 10;
    QString Comment;
    QString Version;             // "%d.%d.%d.%d"
    QList<TLogDevice> Devices;   // in address order
    QList<TLogRecord> Watches;   // in file column order
};

// Lines 1 to 19: from "sep=;" to the column line.
QStringList LogHeaderLines(const TLogHeaderInfo& info);

// "date";"time" and one quoted description per column.
QString LogColumnLine(const QList<TLogRecord>& watches);

// "dd/mm/yyyy";"hh:mm:ss.zzz" and the quoted fields; the milliseconds always have three
// digits, so ".050" is 50 ms to every reader.
QString LogDataLine(const QDateTime& time, const QStringList& fields);

// Lines with CR LF after each, in Windows-1252.
QByteArray LogBytes(const QStringList& lines);

// The file's "Comments:" line replaced; empty when the text has none.
QByteArray WithLogComment(const QByteArray& file, const QString& comment);

}  // namespace orvane

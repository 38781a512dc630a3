// The rows the error-log viewer shows of an error-log CSV file: the lines after the header
// line (the first whose lower-case form holds "timestamp"), at most kMaxRows of them, each
// cut into its time stamp and error number. The separator is a blank unless a line holding
// "sep=" came first: its last character is the separator then. Only as much of the file is
// read as the rows need, and the lines before the header are passed over a block at a time.
#pragma once

#include <QByteArray>
#include <QString>
#include <functional>
#include <vector>

namespace orvane {

struct TErrorLogRow {
    QString TimeStamp;
    QString ErrorNumber;
};

inline constexpr int kMaxErrorLogRows = 300;

// Rows of the lines `nextLine` gives (false when there are no more); a line comes without
// its line end.
std::vector<TErrorLogRow> ErrorLogRows(const std::function<bool(QByteArray& line)>& nextLine);
// Rows of text given in blocks (an empty block ends it).
inline constexpr qint64 kErrorLogBlockBytes = 1 << 20;
std::vector<TErrorLogRow> ErrorLogRowsOfBlocks(const std::function<QByteArray()>& nextBlock);
// Rows of a file; none when it does not exist or cannot be read.
std::vector<TErrorLogRow> LoadErrorLogRows(const QString& path);
// Rows of text held in memory (the fuzz target and tests).
std::vector<TErrorLogRow> ErrorLogRowsOfText(const QByteArray& text);

}  // namespace orvane

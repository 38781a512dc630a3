#include "maintenance/ErrorLogFile.h"

#include <QByteArrayMatcher>
#include <QFile>
#include <algorithm>
#include <utility>

namespace orvane {

namespace {

// The text of a field: up to the separator, a tab, a line feed or the end.
QString Field(const QString& line, qsizetype& from, QChar separator) {
    qsizetype end = from;
    while (end < line.size() && line[end] != separator && line[end] != u'\t' && line[end] != u'\n')
        ++end;
    const QString text = line.mid(from, end - from);
    from = end + 1;
    return text;
}

TErrorLogRow Row(const QString& line, QChar separator) {
    qsizetype from = 0;
    TErrorLogRow row;
    row.TimeStamp = Field(line, from, separator);
    if (from <= line.size())
        row.ErrorNumber = Field(line, from, separator);
    return row;
}

// The lines of a file read in blocks. Until the header line has been given, only lines
// that hold a marker ("sep=" or "timestamp", any case) are given: the others change
// nothing, and are passed over a block at a time in a lower-case copy.
class TErrorLogLines {
public:
    explicit TErrorLogLines(const std::function<QByteArray()>& nextBlock) : nextBlock_(nextBlock) {}

    bool Next(QByteArray& line) {
        if (!headerGiven_ && !SkipToMarker())
            return false;
        qsizetype end = buffer_.indexOf('\n', pos_);
        while (end < 0 && Fill())
            end = buffer_.indexOf('\n', pos_);
        if (pos_ >= buffer_.size())
            return false;
        const qsizetype next = end < 0 ? buffer_.size() : end + 1;
        line = buffer_.mid(pos_, next - pos_);
        const QByteArray lower = lower_.mid(pos_, next - pos_);
        headerGiven_ = headerGiven_ || lower.contains("timestamp");
        separatorGiven_ = separatorGiven_ || lower.contains("sep=");
        pos_ = next;
        return true;
    }

private:
    // Moves to the start of the next line that holds a marker; false at the end.
    bool SkipToMarker() {
        for (;;) {
            // Only the first separator line counts.
            qsizetype at = separatorGiven_ ? -1 : separator_.indexIn(lower_, pos_);
            const qsizetype header = header_.indexIn(lower_, pos_);
            if (at < 0 || (header >= 0 && header < at))
                at = header;
            if (at >= 0) {
                pos_ = std::max(pos_, lower_.lastIndexOf('\n', at) + 1);
                return true;
            }
            // A marker may begin in the last, unfinished line: keep it.
            pos_ = std::max(pos_, lower_.lastIndexOf('\n') + 1);
            if (!Fill())
                return false;
        }
    }

    bool Fill() {
        const QByteArray block = nextBlock_();
        if (block.isEmpty())
            return false;
        // In place: the arrays keep their room from block to block.
        buffer_.remove(0, pos_);
        lower_.remove(0, pos_);
        pos_ = 0;
        buffer_.append(block);
        const qsizetype old = lower_.size();
        lower_.resize(buffer_.size());
        std::transform(block.begin(), block.end(), lower_.begin() + old,
                       [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; });
        return true;
    }

    const std::function<QByteArray()>& nextBlock_;
    QByteArray buffer_;
    QByteArray lower_;
    qsizetype pos_ = 0;
    bool headerGiven_ = false;
    bool separatorGiven_ = false;
    const QByteArrayMatcher header_{QByteArrayLiteral("timestamp")};
    const QByteArrayMatcher separator_{QByteArrayLiteral("sep=")};
};

}  // namespace

std::vector<TErrorLogRow> ErrorLogRows(const std::function<bool(QByteArray& line)>& nextLine) {
    std::vector<TErrorLogRow> rows;
    QChar separator = u' ';
    bool separatorFound = false;
    bool inData = false;
    QByteArray bytes;
    while (int(rows.size()) < kMaxErrorLogRows && nextLine(bytes)) {
        while (bytes.endsWith('\n') || bytes.endsWith('\r')) bytes.chop(1);
        // The markers are ASCII: the bytes are searched, and only shown lines decoded, so
        // that a long file without a header line is read at disk speed.
        const QByteArray lower = bytes.toLower();
        if (!separatorFound && lower.contains("sep=") && !bytes.isEmpty()) {
            separator = QString::fromUtf8(bytes).back();
            separatorFound = true;
        }
        if (inData) {
            if (!bytes.isEmpty())
                rows.push_back(Row(QString::fromUtf8(bytes), separator));
        } else if (lower.contains("timestamp")) {
            inData = true;
        }
    }
    return rows;
}

std::vector<TErrorLogRow> ErrorLogRowsOfBlocks(const std::function<QByteArray()>& nextBlock) {
    TErrorLogLines lines(nextBlock);
    return ErrorLogRows([&lines](QByteArray& line) { return lines.Next(line); });
}

std::vector<TErrorLogRow> LoadErrorLogRows(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return ErrorLogRowsOfBlocks([&file] { return file.read(kErrorLogBlockBytes); });
}

std::vector<TErrorLogRow> ErrorLogRowsOfText(const QByteArray& text) {
    bool given = false;
    return ErrorLogRowsOfBlocks([&] { return std::exchange(given, true) ? QByteArray() : text; });
}

}  // namespace orvane

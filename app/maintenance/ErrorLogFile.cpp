#include "maintenance/ErrorLogFile.h"

#include <QFile>
#include <algorithm>
#include <cstring>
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

// Finds an ASCII word in any case without a lower-case copy of the text: candidates are
// the places of the word's last character in either case (memchr runs at memory speed),
// and each is compared backwards from there.
class TFoldedMatcher {
public:
    explicit TFoldedMatcher(QByteArrayView lowerWord)
        : word_(lowerWord), lower_(word_.back()), upper_(Upper(word_.back())) {}

    // The index of the first occurrence in text[from, to), or -1.
    qsizetype IndexIn(const QByteArray& text, qsizetype from, qsizetype to) const {
        const char* data = text.constData();
        const char* end = data + to;
        const char* nextLower = nullptr;
        const char* nextUpper = lower_ == upper_ ? end : nullptr;
        for (const char* at = data + from + word_.size() - 1; at < end;) {
            if (!nextLower || nextLower < at)
                nextLower = Find(at, end, lower_);
            if (!nextUpper || nextUpper < at)
                nextUpper = Find(at, end, upper_);
            const char* anchor = std::min(nextLower, nextUpper);
            if (anchor == end)
                return -1;
            const char* start = anchor - (word_.size() - 1);
            if (Matches(start))
                return start - data;
            at = anchor + 1;
        }
        return -1;
    }
    bool In(const QByteArray& text, qsizetype from, qsizetype to) const { return IndexIn(text, from, to) >= 0; }

private:
    static char Lower(char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; }
    static char Upper(char c) { return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c; }
    static const char* Find(const char* from, const char* end, char c) {
        const void* found = std::memchr(from, c, std::size_t(end - from));
        return found ? static_cast<const char*>(found) : end;
    }
    bool Matches(const char* start) const {
        for (qsizetype i = 0; i < word_.size(); ++i)
            if (Lower(start[i]) != word_[i])
                return false;
        return true;
    }
    QByteArrayView word_;
    char lower_;
    char upper_;
};

// The lines of a file read in blocks. Until the header line has been given, only lines
// that hold a marker ("sep=" or "timestamp", any case) are given: the others change
// nothing, and are passed over a block at a time.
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
        headerGiven_ = headerGiven_ || header_.In(buffer_, pos_, next);
        separatorGiven_ = separatorGiven_ || separator_.In(buffer_, pos_, next);
        pos_ = next;
        return true;
    }

private:
    // Moves to the start of the next line that holds a marker; false at the end.
    bool SkipToMarker() {
        for (;;) {
            const qsizetype header = header_.IndexIn(buffer_, pos_, buffer_.size());
            // Only the first separator line counts; it matters only before the header.
            const qsizetype to = header < 0 ? buffer_.size() : header;
            qsizetype at = separatorGiven_ ? -1 : separator_.IndexIn(buffer_, pos_, to);
            if (at < 0)
                at = header;
            if (at >= 0) {
                pos_ = std::max(pos_, buffer_.lastIndexOf('\n', at) + 1);
                return true;
            }
            // A marker may begin in the last, unfinished line: keep it.
            pos_ = std::max(pos_, buffer_.lastIndexOf('\n') + 1);
            if (!Fill())
                return false;
        }
    }

    bool Fill() {
        const QByteArray block = nextBlock_();
        if (block.isEmpty())
            return false;
        if (pos_ >= buffer_.size()) {
            buffer_ = block;  // nothing left over: the block itself, not a copy
        } else {
            buffer_.remove(0, pos_);
            buffer_.append(block);
        }
        pos_ = 0;
        return true;
    }

    const std::function<QByteArray()>& nextBlock_;
    QByteArray buffer_;
    qsizetype pos_ = 0;
    bool headerGiven_ = false;
    bool separatorGiven_ = false;
    const TFoldedMatcher header_{"timestamp"};
    const TFoldedMatcher separator_{"sep="};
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

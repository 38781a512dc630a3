#include "maintenance/ErrorLogFile.h"

#include <QFile>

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

std::vector<TErrorLogRow> LoadErrorLogRows(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return ErrorLogRows([&file](QByteArray& line) {
        if (file.atEnd())
            return false;
        line = file.readLine();
        return true;
    });
}

std::vector<TErrorLogRow> ErrorLogRowsOfText(const QByteArray& text) {
    qsizetype from = 0;
    return ErrorLogRows([&](QByteArray& line) {
        if (from >= text.size())
            return false;
        qsizetype end = text.indexOf('\n', from);
        if (end < 0)
            end = text.size();
        line = text.mid(from, end - from);
        from = end + 1;
        return true;
    });
}

}  // namespace orvane

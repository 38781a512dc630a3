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
        const QString line = QString::fromUtf8(bytes);
        const QString lower = line.toLower();
        if (!separatorFound && lower.contains(QStringLiteral("sep=")) && !line.isEmpty()) {
            separator = line.back();
            separatorFound = true;
        }
        if (inData) {
            if (!line.isEmpty())
                rows.push_back(Row(line, separator));
        } else if (lower.contains(QStringLiteral("timestamp"))) {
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

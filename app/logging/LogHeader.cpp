/*
 * Builds the text of a data log: the header of settings, bus devices and watch legend, then the
 * column line and the timestamped data lines, every field passed through LogQuoted and joined by
 * ';'. LogBytes turns lines into Windows-1252 bytes with CR LF after each. WithLogComment rewrites
 * only the comment line in an existing file's bytes. The watches section written here is what
 * ReadLogLegend parses back: it skips the title line after the section name and reads each
 * following line as a record.
 */
#include "logging/LogHeader.h"

#include "logging/LogCsv.h"
#include "platform/NumberFormat.h"
#include "platform/TextFile.h"

namespace orvane {

namespace {

const QString kSeparator = QStringLiteral(";");

QString Pair(const QString& key, const QString& value) {
    return LogQuoted(key) + kSeparator + LogQuoted(value);
}

QString CommentLine(const QString& comment) {
    return Pair(QStringLiteral("Comments:"), comment);
}

// The PC's own entry shows '-' instead of a checksum. Other devices show eight upper-case hex
// digits, so 0x1A2B gives "00001A2B".
QString DeviceLine(const TLogDevice& device) {
    const QString address = QString::number(device.Address);
    if (device.ThisPc)
        return LogQuoted(u"This PC") + kSeparator + LogQuoted(address) + kSeparator + LogQuoted(u"-");
    const QString name = device.Name.isEmpty() ? QStringLiteral("auto discovered device") : device.Name;
    const QString checksum = QStringLiteral("%1").arg(device.Checksum, 8, 16, QLatin1Char('0')).toUpper();
    return LogQuoted(name) + kSeparator + LogQuoted(address) + kSeparator + LogQuoted(checksum);
}

// Every field, the last one included, is followed by ';', so a watch line ends with a separator.
QString WatchLine(const TLogRecord& watch) {
    const QStringList fields{watch.Reference,
                             watch.Description,
                             watch.WatchType,
                             QString::number(watch.BusAddress),
                             QString::number(watch.Address),
                             QString::number(watch.AddressType),
                             QString::number(watch.Format),
                             QString::number(watch.ChartYAxis)};
    QString line;
    for (const QString& field : fields)
        line += LogQuoted(field) + kSeparator;
    return line;
}

// When the interval is on, the value is the seconds with a unit: 10 gives "10 seconds".
QString IntervalLine(const TLogHeaderInfo& info) {
    if (!info.IntervalOn)
        return Pair(QStringLiteral("Interval limit:"), QStringLiteral("Disabled"));
    return Pair(QStringLiteral("Interval  limit:"), QString::number(info.IntervalSeconds) + QStringLiteral(" seconds"));
}

}  // namespace

QStringList LogHeaderLines(const TLogHeaderInfo& info) {
    QStringList lines{QStringLiteral("sep=;"),
                      QString(),
                      LogQuoted(u"[Log Settings]"),
                      Pair(QStringLiteral("Date:"), DateToText(info.Created.date())),
                      Pair(QStringLiteral("Time:"), TimeToText(info.Created.time())),
                      IntervalLine(info),
                      CommentLine(info.Comment),
                      Pair(QStringLiteral("Version"), info.Version),
                      QString(),
                      LogQuoted(u"[LogLegend bus]"),
                      LogQuoted(u"DeviceName") + kSeparator + LogQuoted(u"BusAddress") + kSeparator +
                          LogQuoted(u"Checksum")};
    for (const TLogDevice& device : info.Devices)
        lines << DeviceLine(device);
    lines << QString() << LogQuoted(u"[LogLegend watches]");
    // The separator goes only between titles, so this line neither starts nor ends with ';'.
    QString titles;
    for (const char* title : {"Reference", "Description", "WatchType", "BusAddress", "Address",
                              "AddressType", "Format", "ChartYAxis"}) {
        titles += (titles.isEmpty() ? QString() : kSeparator) + LogQuoted(QString::fromLatin1(title));
    }
    lines << titles;
    for (const TLogRecord& watch : info.Watches)
        lines << WatchLine(watch);
    // The "[LogData]" marker is written unquoted after two blank lines. The reader finds it
    // without regard to letter case.
    lines << QString() << QString() << QStringLiteral("[LogData]") << LogColumnLine(info.Watches);
    return lines;
}

QString LogColumnLine(const QList<TLogRecord>& watches) {
    QString line = LogQuoted(u"date") + kSeparator + LogQuoted(u"time");
    for (const TLogRecord& watch : watches)
        line += kSeparator + LogQuoted(watch.Description);
    return line;
}

QString LogDataLine(const QDateTime& time, const QStringList& fields) {
    // Milliseconds are padded to three digits, so 50 ms is written ".050". A reader that treats
    // the digits as a fraction and the log reader, which counts them as whole milliseconds, then
    // agree.
    const QString clock = TimeToText(time.time()) + QLatin1Char('.') +
                          QStringLiteral("%1").arg(time.time().msec(), 3, 10, QLatin1Char('0'));
    QString line = LogQuoted(DateToText(time.date())) + kSeparator + LogQuoted(clock);
    for (const QString& field : fields)
        line += kSeparator + LogQuoted(field);
    return line;
}

QByteArray LogBytes(const QStringList& lines) {
    QByteArray bytes;
    for (const QString& line : lines) {
        bytes += EncodeWindows1252(line);
        bytes += "\r\n";
    }
    return bytes;
}

// The key is searched with CR LF in front, so only a line that starts with it matches. The result
// is empty when the key or the end of its line is missing.
QByteArray WithLogComment(const QByteArray& file, const QString& comment) {
    const QByteArray key = "\"Comments:\";";
    const qsizetype start = file.indexOf("\r\n" + key);
    if (start < 0)
        return {};
    const qsizetype lineStart = start + 2;
    const qsizetype lineEnd = file.indexOf("\r\n", lineStart);
    if (lineEnd < 0)
        return {};
    // Keeps the bytes up to and including the CR LF before the line, and everything from the
    // line's own CR LF on, so all other lines stay byte-for-byte the same.
    QByteArray result = file.left(lineStart);
    result += EncodeWindows1252(CommentLine(comment));
    result += file.mid(lineEnd);
    return result;
}

}  // namespace orvane

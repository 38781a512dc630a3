/*
 * Builds the CSV text of the watch command: CsvField quotes one field, WatchHeaderLine names each
 * watch and WatchValueLine writes the time and the values. Both line builders walk the same list
 * in the same order, so column n of every line belongs to the same watch as long as the list is
 * unchanged.
 */
#include "cli/WatchLines.h"

#include "polling/WatchStatus.h"

namespace orvane::cli {

QString CsvField(const QString& text) {
    if (!text.contains(QLatin1Char(',')) && !text.contains(QLatin1Char('"')) &&
        !text.contains(QLatin1Char('\n')) && !text.contains(QLatin1Char('\r')))
        return text;
    QString quoted = text;
    quoted.replace(QStringLiteral("\""), QStringLiteral("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

QString WatchHeaderLine(const TWatchList& watches) {
    QString line = QStringLiteral("time");
    for (const TWatchModel* watch : watches) {
        const TSetData& record = watch->DataRecord;
        // The description names the column; an empty description falls back to the reference.
        line += QLatin1Char(',') + CsvField(record.Description.isEmpty() ? record.Reference
                                                                         : record.Description);
    }
    return line;
}

QString WatchValueLine(const QDateTime& time, TWatchList& watches) {
    QString line = time.toUTC().toString(Qt::ISODateWithMs);
    for (TWatchModel* watch : watches) {
        line += QLatin1Char(',');
        if (watch->Status == WatchStatus::Good)
            line += CsvField(watch->ActualValue.trimmed());
        watch->Status = WatchStatus::None;
    }
    return line;
}

}  // namespace orvane::cli

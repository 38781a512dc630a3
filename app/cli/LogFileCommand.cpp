/*
 * Summarizes a data log file or converts it to CSV. LogFileCommand reads the whole file into
 * memory and passes it as a string_view to ReadLogFile with a row sink. TCsvRows writes each row
 * as a CSV line; TNoRows drops rows when only the summary is wanted. In CSV mode the legend from
 * ReadLogLegend is written first as the header. Both modes exit with bad input when the file
 * cannot be opened or holds no data.
 */
#include "cli/LogFileCommand.h"

#include "cli/CliCommands.h"
#include "logging/LogReader.h"

#include <QDateTime>
#include <QFile>
#include <cmath>

namespace orvane::cli {

namespace {

std::string IsoTime(double seconds) {
    // Seconds become whole milliseconds by llround: 1.2345 s gives 1234.5, which rounds away from
    // zero to 1235 ms.
    return QDateTime::fromMSecsSinceEpoch(std::llround(seconds * 1000)).toString(Qt::ISODateWithMs).toStdString();
}

class TCsvRows : public TLogRowSink {
public:
    explicit TCsvRows(std::ostream& out) : out_(out) {}
    void AddRow(double time, const std::vector<TLogCell>& cells) override {
        out_ << IsoTime(time);
        for (const TLogCell& cell : cells) {
            out_ << ',';
            // An invalid or NaN cell leaves an empty field but keeps its comma, so every line has
            // the same columns as the header.
            if (cell.Valid && !std::isnan(cell.Value))
                out_ << cell.Value;
        }
        out_ << '\n';
    }

private:
    std::ostream& out_;
};

class TNoRows : public TLogRowSink {
public:
    void AddRow(double, const std::vector<TLogCell>&) override {}
};

std::string CsvTitle(const TLogRecord& record) {
    QString title = LogSeriesTitle(record);
    // A title holding a comma or quote is quoted with inner quotes doubled: a"b becomes "a""b".
    if (title.contains(QLatin1Char(',')) || title.contains(QLatin1Char('"')))
        title = QLatin1Char('"') + title.replace(QLatin1Char('"'), QStringLiteral("\"\"")) + QLatin1Char('"');
    return title.toStdString();
}

}  // namespace

int LogFileCommand(const QString& path, bool csv, std::ostream& out, std::ostream& err) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        err << "orvane-cli: cannot read " << path.toStdString() << '\n';
        return kExitBadInput;
    }
    const QByteArray bytes = file.readAll();
    // The view points into `bytes`, which lives until the function returns.
    const std::string_view view(bytes.constData(), static_cast<std::size_t>(bytes.size()));
    if (csv) {
        out << "time";
        for (const TLogRecord& record : ReadLogLegend(view))
            out << ',' << CsvTitle(record);
        out << '\n';
        TCsvRows rows(out);
        // Rows are streamed as they are read; a file without data still prints the header but
        // exits with bad input.
        return ReadLogFile(view, rows).HasData ? kExitOk : kExitBadInput;
    }
    TNoRows rows;
    const TLogReadResult result = ReadLogFile(view, rows);
    for (const TLogRecord& record : result.Records) {
        out << LogSeriesTitle(record).toStdString() << "  [" << record.WatchType.toStdString() << ", axis "
            << record.ChartYAxis << "]\n";
    }
    out << "rows: " << result.Rows << '\n';
    // The time span is printed only when there is at least one row.
    if (result.Rows > 0)
        out << "from: " << IsoTime(result.FirstTime) << "\nto:   " << IsoTime(result.LastTime) << '\n';
    out << "problem lines: " << result.ProblemCount << '\n';
    for (const QString& line : result.Problems)
        out << "  " << line.toStdString() << '\n';
    if (!result.HasData) {
        err << "orvane-cli: no [LogData] line in " << path.toStdString() << '\n';
        return kExitBadInput;
    }
    return kExitOk;
}

}  // namespace orvane::cli

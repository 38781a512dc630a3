/*
 * Parses a data log's bytes in two walks. ReadLogLegend reads the header lines up to "[LogData]"
 * and collects the watch records. ReadLogFile then walks again to that marker, skips the column
 * line, and passes each non-blank data line to TDataReader. TDataReader splits the line, reads its
 * time and cells, hands the row to the sink in one reused cell vector, and notes problem lines in
 * the shared result. Cancellation and progress are checked every 65536 lines.
 */
#include "logging/LogReader.h"

#include "logging/LogCsv.h"
#include "logging/LogNumbers.h"
#include "platform/TextFile.h"

#include <cctype>
#include <cmath>
#include <limits>

namespace orvane {

namespace {

constexpr std::int64_t kProgressEvery = 1 << 16;  // lines

// Walks the lines of a file's bytes; CR LF, LF and a missing last end all work.
class TLineWalker {
public:
    explicit TLineWalker(std::string_view bytes) : bytes_(bytes) {}
    // Returns the next line without its LF or a trailing CR. A last line with no LF still comes
    // out, and the position then passes the end so the next call returns false.
    bool Next(std::string_view& line) {
        if (pos_ >= bytes_.size())
            return false;
        const std::size_t end = bytes_.find('\n', pos_);
        const std::size_t stop = end == std::string_view::npos ? bytes_.size() : end;
        line = bytes_.substr(pos_, stop - pos_);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        pos_ = stop + 1;
        ++number_;
        return true;
    }
    std::int64_t Number() const { return number_; }
    double Share() const { return bytes_.empty() ? 1.0 : static_cast<double>(pos_) / bytes_.size(); }

private:
    std::string_view bytes_;
    std::size_t pos_ = 0;
    std::int64_t number_ = 0;
};

// Lowers only the line's bytes and compares each window with the needle as given, so callers must
// pass the needle in lower case.
bool ContainsNoCase(std::string_view line, std::string_view lowerNeedle) {
    if (line.size() < lowerNeedle.size())
        return false;
    for (std::size_t i = 0; i + lowerNeedle.size() <= line.size(); ++i) {
        std::size_t k = 0;
        while (k < lowerNeedle.size() && static_cast<char>(std::tolower(static_cast<unsigned char>(line[i + k]))) == lowerNeedle[k])
            ++k;
        if (k == lowerNeedle.size())
            return true;
    }
    return false;
}

QString FieldText(std::string_view field) {
    return DecodeWindows1252(QByteArrayView(field.data(), static_cast<qsizetype>(field.size()))).trimmed();
}

int FieldInt(std::string_view field) {
    return static_cast<int>(WholeNumber(field).value_or(0));
}

// Fields after the eighth are ignored. Missing fields stay empty views, so a short line gives
// empty texts and zero numbers; an unreadable number also becomes 0.
TLogRecord RecordOf(const std::vector<std::string_view>& fields) {
    std::string_view f[8];
    for (std::size_t i = 0; i < 8 && i < fields.size(); ++i)
        f[i] = fields[i];
    return {FieldText(f[0]), FieldText(f[1]), FieldText(f[2]), FieldInt(f[3]),
            FieldInt(f[4]),  FieldInt(f[5]),  FieldInt(f[6]),  FieldInt(f[7])};
}

class TDataReader {
public:
    // One cell per legend record, sized once and reused for every row, so each vector passed to
    // the sink is as long as Records.
    TDataReader(TLogReadResult& result, TLogRowSink& sink) : result_(result), sink_(sink) {
        cells_.resize(static_cast<std::size_t>(result.Records.size()));
    }
    void Line(std::string_view line, std::int64_t number);

private:
    bool ReadCells(const std::vector<std::string_view>& fields);
    void Problem(std::string_view line, std::int64_t number);

    TLogReadResult& result_;
    TLogRowSink& sink_;
    TFieldSplitter splitter_;
    TLogTimeReader times_;
    std::vector<TLogCell> cells_;
    // Starts at minus infinity so that any readable first time passes the order check.
    double lastTime_ = -std::numeric_limits<double>::infinity();
};

void TDataReader::Line(std::string_view line, std::int64_t number) {
    const std::vector<std::string_view>& fields = splitter_.Split(line);
    const std::optional<double> time = fields.size() >= 2 ? times_.Read(fields[0], fields[1]) : std::nullopt;
    // A line with no readable time, or with a time earlier than the last accepted one, is a
    // problem and adds no row. An equal time is accepted.
    if (!time || *time < lastTime_) {
        Problem(line, number);
        return;
    }
    lastTime_ = *time;
    const bool whole = ReadCells(fields);
    sink_.AddRow(*time, cells_);
    // The post-increment makes only the first accepted row set FirstTime.
    if (result_.Rows++ == 0)
        result_.FirstTime = *time;
    result_.LastTime = *time;
    // A row with missing or unreadable cells still goes to the sink, and its line is also counted
    // as a problem.
    if (!whole)
        Problem(line, number);
}

bool TDataReader::ReadCells(const std::vector<std::string_view>& fields) {
    bool whole = true;
    for (std::size_t i = 0; i < cells_.size(); ++i) {
        TLogCell& cell = cells_[i];
        // Cells past the line's last field are invalid and make the row incomplete. An empty field
        // becomes a NaN gap, which counts as valid and keeps the row whole.
        if (i + 2 >= fields.size()) {
            cell = {0, false};
            whole = false;
            continue;
        }
        const std::string_view field = TrimBlanks(fields[i + 2]);
        if (field.empty()) {
            cell = {std::numeric_limits<double>::quiet_NaN(), true};
            continue;
        }
        const std::optional<double> value = LeadingNumber(field);
        cell = {value.value_or(0), value.has_value()};
        whole = whole && value.has_value();
    }
    return whole;
}

void TDataReader::Problem(std::string_view line, std::int64_t number) {
    // Every problem is counted, but only the first kKeptProblems lines are kept as text.
    if (result_.ProblemCount++ < TLogReadResult::kKeptProblems) {
        result_.Problems << QStringLiteral("Line: ") + QString::number(number) + QStringLiteral(" -> ") +
                                DecodeWindows1252(QByteArrayView(line.data(), static_cast<qsizetype>(line.size())));
    }
}

}  // namespace

QString LogSeriesTitle(const TLogRecord& record) {
    return (QString::number(record.BusAddress) + QStringLiteral(" - ") + record.Description).trimmed();
}

QList<TLogRecord> ReadLogLegend(std::string_view bytes) {
    QList<TLogRecord> records;
    TLineWalker lines(bytes);
    TFieldSplitter splitter;
    std::string_view line;
    bool inWatches = false;
    bool titlesSkipped = false;
    // The walk stops at "[LogData]" in any letter case. Lines are skipped until the watches
    // section name, and the first non-blank line after it is taken as the title line and skipped
    // as well.
    while (lines.Next(line) && !ContainsNoCase(line, "[logdata]")) {
        if (TrimBlanks(line).empty())
            continue;
        if (!inWatches) {
            inWatches = ContainsNoCase(line, "[loglegend watches]");
        } else if (!titlesSkipped) {
            titlesSkipped = true;
        } else {
            records << RecordOf(splitter.Split(line));
        }
    }
    return records;
}

TLogReadResult ReadLogFile(std::string_view bytes, TLogRowSink& sink, const TLogReadControl& control) {
    TLogReadResult result;
    result.Records = ReadLogLegend(bytes);
    TLineWalker lines(bytes);
    std::string_view line;
    // A second walk from the start finds the data marker, since ReadLogLegend keeps no position.
    while (!result.HasData && lines.Next(line))
        result.HasData = ContainsNoCase(line, "[logdata]");
    // When the marker is the last line there is no column line, and the result has HasData true
    // but no rows.
    if (!result.HasData || !lines.Next(line))  // the column line
        return result;
    TDataReader reader(result, sink);
    while (lines.Next(line)) {
        // Numbers count every file line, blank ones included. A cancel keeps the rows already sent
        // to the sink.
        if (lines.Number() % kProgressEvery == 0) {
            if (control.Cancel && control.Cancel->load(std::memory_order_relaxed)) {
                result.Cancelled = true;
                break;
            }
            if (control.Progress)
                control.Progress(lines.Share());
        }
        if (!TrimBlanks(line).empty())
            reader.Line(line, lines.Number());
    }
    // Progress is reported as 1 at the end, also after a cancel.
    if (control.Progress)
        control.Progress(1.0);
    return result;
}

}  // namespace orvane
